// How each kind of object is drawn on the canvas, in pixels of the scene:
// pictures, filled shapes, labels, read-outs and NEXT. Where the text goes
// (its face and size, its lines, a read-out's baseline) is the binding's
// answer; here it is only drawn.

// Names of CSS's generic families, written without quotes.
const GENERIC = new Set(['serif', 'sans-serif', 'monospace', 'cursive', 'fantasy', 'system-ui']);

// The CSS font of a face the binding gives ({ families, pixels, bold, italic }).
export function cssFont(face) {
    const families = face.families.map((f) => (GENERIC.has(f) ? f : `"${f}"`)).join(', ');
    return `${face.italic ? 'italic ' : ''}${face.bold ? 'bold ' : ''}${face.pixels}px ${families}`;
}

// `ctx`: the canvas; `M`: the game's module; `pictures`: where pictures come
// from; `scale`: device pixels to a pixel of the scene.
export class Widgets {
    constructor(ctx, M, pictures) {
        this.ctx = ctx;
        this.M = M;
        this.pictures = pictures;
        this.scale = 1;
    }

    // One object: its look, its words (a caption or a read-out's text), its
    // place, and whether the mouse holds it down.
    paint(look, words, r, down) {
        switch (look.kind) {
            case 'Sprite':
            case 'PicturePanel':
                return this.picture(look, r);
            case 'Shape':
                this.ctx.fillStyle = look.foreColor;
                return this.ctx.fillRect(r.x, r.y, r.w, r.h);
            case 'Label':
                return this.label(look, words, r);
            case 'TextBox':
                return this.readOut(look, words, r);
            case 'Button':
                return this.button(look, words, r, down);
        }
    }

    // A picture from the object's top-left corner, unscaled, cut off at its
    // edges; transparent pixels leave what lies behind.
    picture(look, r) {
        const p = this.pictures.get(look.picture);
        if (!p) return;
        const w = Math.min(r.w, p.w);
        const h = Math.min(r.h, p.h);
        if (w > 0 && h > 0) this.ctx.drawImage(p.img, 0, 0, w, h, r.x, r.y, w, h);
    }

    // Text from the top of its rectangle, broken between words, cut off at
    // its edges.
    label(look, caption, r) {
        const ctx = this.ctx;
        if (!look.transparentBack) {
            ctx.fillStyle = look.backColor;
            ctx.fillRect(r.x, r.y, r.w, r.h);
        }
        ctx.save();
        clip(ctx, r);
        ctx.font = cssFont(look.face);
        ctx.fillStyle = look.foreColor;
        ctx.textBaseline = 'alphabetic';
        const m = ctx.measureText('Hg');
        const ascent = m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent;
        const height = ascent + (m.fontBoundingBoxDescent ?? m.actualBoundingBoxDescent);
        const lines = this.M.wrapLines(caption, r.w, (t) => ctx.measureText(t).width);
        lines.forEach((line, n) => {
            const w = ctx.measureText(line).width;
            const x = look.align === 'Center' ? r.x + (r.w - w) / 2 : r.x;
            ctx.fillText(line, x, r.y + ascent + n * height);
        });
        ctx.restore();
    }

    // A read-out: a sunken field with its digits in the middle.
    readOut(look, text, r) {
        const ctx = this.ctx;
        ctx.fillStyle = look.backColor;
        ctx.fillRect(r.x, r.y, r.w, r.h);
        // The sunken frame: a grey edge, darker along the top.
        ctx.fillStyle = '#8c8c8c';
        ctx.fillRect(r.x, r.y, r.w, 1);
        ctx.fillRect(r.x, r.y, 1, r.h);
        ctx.fillRect(r.x + r.w - 1, r.y, 1, r.h);
        ctx.fillRect(r.x, r.y + r.h - 1, r.w, 1);
        ctx.fillStyle = '#d8d8d8';
        ctx.fillRect(r.x + 1, r.y + 1, r.w - 2, 1);
        ctx.save();
        ctx.font = cssFont(look.face);
        const l = this.M.layOutTextBox(r.x, r.y, r.w, r.h, ctx.measureText('H').actualBoundingBoxAscent, this.scale);
        clip(ctx, { x: l.left - 1, y: l.top, w: l.width + 2, h: l.height });
        ctx.fillStyle = look.foreColor;
        ctx.textBaseline = 'alphabetic';
        const w = ctx.measureText(text).width;
        const x = look.align === 'Center' ? l.left + (l.width - w) / 2 : l.left;
        ctx.fillText(text, x, l.baseline);
        ctx.restore();
    }

    // NEXT: a raised button, sunken while the mouse holds it.
    button(look, caption, r, down) {
        const ctx = this.ctx;
        ctx.save();
        clip(ctx, r);
        ctx.fillStyle = look.backColor;
        ctx.fillRect(r.x, r.y, r.w, r.h);
        if (down) {
            ctx.fillStyle = 'rgba(0,0,0,0.08)';
            ctx.fillRect(r.x + 1, r.y + 1, r.w - 2, r.h - 2);
        }
        ctx.strokeStyle = '#8a8a8a';
        ctx.lineWidth = 1;
        ctx.strokeRect(r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
        ctx.strokeStyle = down ? '#b0b0b0' : '#ffffff';
        ctx.beginPath();
        ctx.moveTo(r.x + 1.5, r.y + r.h - 1.5);
        ctx.lineTo(r.x + 1.5, r.y + 1.5);
        ctx.lineTo(r.x + r.w - 1.5, r.y + 1.5);
        ctx.stroke();
        ctx.font = cssFont(look.face);
        ctx.fillStyle = look.foreColor;
        ctx.textBaseline = 'middle';
        const w = ctx.measureText(caption).width;
        const shift = down ? 1 : 0;
        ctx.fillText(caption, r.x + (r.w - w) / 2 + shift, r.y + r.h / 2 + shift);
        ctx.restore();
    }
}

function clip(ctx, r) {
    ctx.beginPath();
    ctx.rect(r.x, r.y, r.w, r.h);
    ctx.clip();
}
