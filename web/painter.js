// The drawing area: the scene painted on a canvas back to front at 15 twips to
// a pixel, the pictures as exact blocks at every zoom and device pixel ratio,
// the text by its font at the larger size.

export const TWIPS_PER_PIXEL = 15;

// The pixel rectangle of a rectangle in twips: the left and top edges round
// down, the size rounds up. Null for a rectangle that cannot be drawn (an
// empty one, or a position that is not a number).
export function pixelRect(left, top, width, height) {
    if (![left, top, width, height].every(Number.isFinite)) return null;
    const w = Math.ceil(width / TWIPS_PER_PIXEL);
    const h = Math.ceil(height / TWIPS_PER_PIXEL);
    if (w <= 0 || h <= 0) return null;
    return { x: Math.floor(left / TWIPS_PER_PIXEL), y: Math.floor(top / TWIPS_PER_PIXEL), w, h };
}

function contains(outer, inner) {
    return (
        inner.x >= outer.x &&
        inner.y >= outer.y &&
        inner.x + inner.w <= outer.x + outer.w &&
        inner.y + inner.h <= outer.y + outer.h
    );
}

function intersects(a, b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

export function colour(rgb) {
    return '#' + ((rgb >>> 0) & 0xffffff).toString(16).padStart(6, '0');
}

// The faces the game asks for, in the fonts the page ships: the serif names
// come out in Liberation Serif, as on a Debian desktop.
const SERIF = '"Brisko Serif", "Liberation Serif", serif';
const FACES = new Map([
    ['Times New Roman', SERIF],
    ['MS Serif', SERIF],
    ['MS Sans Serif', 'sans-serif'],
]);

// A CSS font for the game's font: point sizes are meant for a screen of 15
// twips (1/96 inch) to the pixel.
export function cssFont(font) {
    const points = Number.isFinite(font?.size) && font.size > 0 ? font.size : 8.25;
    const px = Math.min(Math.max(Math.round((points * 96) / 72), 1), 1000);
    const family = FACES.get(font?.name) ?? SERIF;
    return `${font?.italic ? 'italic ' : ''}${font?.bold ? 'bold ' : ''}${px}px ${family}`;
}

// Lines of `text` that fit `width`, broken between words (a word wider than
// the width stands on a line of its own); newlines break too.
export function wrapLines(text, width, measure) {
    const lines = [];
    for (const paragraph of String(text).split(/\r\n|\r|\n/)) {
        let line = '';
        for (const word of paragraph.split(' ')) {
            const tried = line === '' ? word : line + ' ' + word;
            if (line !== '' && measure(tried) > width) {
                lines.push(line);
                line = word;
            } else {
                line = tried;
            }
        }
        lines.push(line);
    }
    return lines;
}

// Where the pictures come from, each loaded once: an <img> decoded, and
// whether it hides what lies behind it (a picture without a transparent
// pixel).
export class Pictures {
    constructor(base, onLoad) {
        this.base = base;
        this.onLoad = onLoad;
        this.map = new Map();
    }

    // The picture if it is loaded, without asking for it.
    peek(name) {
        const p = this.map.get(name);
        return p && p.ready ? p : null;
    }

    // The picture if it is loaded; otherwise starts loading it and gives null.
    get(name) {
        if (!name) return null;
        let p = this.map.get(name);
        if (!p) p = this.load(name);
        return p.ready ? p : null;
    }

    load(name) {
        let p = this.map.get(name);
        if (p) return p;
        const img = new Image();
        p = { img, ready: false, missing: false, opaque: false, w: 0, h: 0 };
        p.promise = new Promise((resolve) => {
            img.onload = () => {
                img.decode()
                    .catch(() => {})
                    .then(() => {
                        p.w = img.naturalWidth;
                        p.h = img.naturalHeight;
                        p.opaque = isOpaque(name, img);
                        p.ready = true;
                        this.onLoad?.(name);
                        resolve(p);
                    });
            };
            img.onerror = () => {
                // A missing picture is not drawn.
                p.missing = true;
                console.warn(`brisko: the picture ${name} cannot be loaded`);
                resolve(p);
            };
        });
        img.src = this.base + encodeURIComponent(name);
        this.map.set(name, p);
        return p;
    }

    // Every picture asked for so far, loaded.
    all() {
        return Promise.all([...this.map.values()].map((p) => p.promise));
    }
}

// JPEG and BMP pictures have no transparency; a GIF may have a transparent
// colour: look at its pixels.
function isOpaque(name, img) {
    if (/\.(jpe?g|bmp)$/i.test(name)) return true;
    try {
        const c = document.createElement('canvas');
        c.width = img.naturalWidth;
        c.height = img.naturalHeight;
        const g = c.getContext('2d', { willReadFrequently: true });
        g.drawImage(img, 0, 0);
        const data = g.getImageData(0, 0, c.width, c.height).data;
        for (let i = 3; i < data.length; i += 4) if (data[i] !== 255) return false;
        return true;
    } catch {
        return false;
    }
}

export class Painter {
    // `game`: the binding's Game. `pictures`: where the pictures come from
    // (by default served from pictures/ beside the page).
    constructor(canvas, game, { pictures = new Pictures('pictures/'), background = 'frmBrisko.jpg' } = {}) {
        this.canvas = canvas;
        this.ctx = canvas.getContext('2d');
        this.game = game;
        this.background = background;
        this.n = game.objectCount();
        this.looks = [];
        for (let i = 0; i < this.n; ++i) this.looks.push(game.look(i));
        this.order = Array.from(game.backToFront()); // the drawing order never changes
        this.sceneW = 593;
        this.sceneH = 540;
        this.zoom = 1;
        this.dpr = 1;
        this.pressed = -1;
        this.painted = -1; // the scene version last painted
        this.seenKey = ''; // what the player saw at the last paint
        this.frame = 0;
        this.paints = 0;
        this.pictures = pictures;
        // A picture that arrives is drawn at the next frame.
        this.pictures.onLoad = () => this.invalidate();
        this.pictures.load(background);
    }

    // Starts loading every picture the scene can show.
    loadAllPictures() {
        for (const l of this.looks) if (l.picture) this.pictures.load(l.picture);
        return this.pictures.all();
    }

    setSceneSize(w, h) {
        this.sceneW = Math.max(1, w);
        this.sceneH = Math.max(1, h);
        this.fit();
    }

    setZoom(zoom, dpr = window.devicePixelRatio || 1) {
        // A whole zoom from 1 to 8: anything else (not a number, a canvas
        // larger than a browser draws) comes to the nearest that is.
        this.zoom = Number.isFinite(zoom) ? Math.min(Math.max(1, Math.floor(zoom)), 8) : 1;
        this.dpr = dpr > 0 ? dpr : 1;
        this.fit();
    }

    fit() {
        const cssW = this.sceneW * this.zoom;
        const cssH = this.sceneH * this.zoom;
        this.canvas.style.width = cssW + 'px';
        this.canvas.style.height = cssH + 'px';
        this.canvas.width = Math.round(cssW * this.dpr);
        this.canvas.height = Math.round(cssH * this.dpr);
        this.invalidate();
    }

    // The next paint draws everything again, even if the scene is the same.
    invalidate() {
        this.whole = true;
        this.painted = -1;
        this.seenKey = '';
        this.schedule();
    }

    // Every object's pixel rectangle, null for one not shown; read again only
    // when the scene has changed.
    rects() {
        const v = this.game.version();
        if (v === this.rectsVersion) return this.rectsCache;
        const g = this.game.geometry();
        const out = new Array(this.n);
        for (let i = 0; i < this.n; ++i) {
            const b = i * 5;
            out[i] = g[b + 4] ? pixelRect(g[b], g[b + 1], g[b + 2], g[b + 3]) : null;
        }
        this.rectsVersion = v;
        this.rectsCache = out;
        return out;
    }

    sceneRect() {
        return { x: 0, y: 0, w: this.sceneW, h: this.sceneH };
    }

    // Where a visible object hides what lies behind it: all of a shape, as
    // much of a picture without transparency as the picture reaches.
    opaqueArea(i, r) {
        if (!r) return null;
        const l = this.looks[i];
        if (l.kind === 'Shape') return r;
        if (l.kind !== 'Sprite' && l.kind !== 'PicturePanel') return null;
        // Only what is drawn is asked for: a picture not loaded yet hides
        // nothing until it comes.
        const p = this.pictures.peek(l.picture);
        if (!p || !p.opaque) return null;
        return { x: r.x, y: r.y, w: Math.min(r.w, p.w), h: Math.min(r.h, p.h) };
    }

    // The object that hides the whole drawing area, front-most first, as an
    // index into the drawing order; -1 when nothing does.
    coverAt(rects = this.rects()) {
        const scene = this.sceneRect();
        for (let k = this.order.length - 1; k >= 0; --k) {
            const i = this.order[k];
            const a = this.opaqueArea(i, rects[i]);
            if (a && contains(a, scene)) return k;
        }
        return -1;
    }

    fullyCovered() {
        return this.coverAt() >= 0;
    }

    // What the player can see of the scene, as a key: under a cover, only the
    // cover and what lies in front of it count; otherwise the scene's version.
    seen() {
        const rects = this.rects();
        const k = this.coverAt(rects);
        const focus = this.game.focus();
        if (k < 0) return `v${this.game.version()}|${focus}|${this.pressed}`;
        const parts = [`c${k}`, focus, this.pressed];
        for (let j = k; j < this.order.length; ++j) {
            const i = this.order[j];
            const r = rects[i];
            if (!r) continue;
            const kind = this.looks[i].kind;
            const words = kind === 'TextBox' ? this.game.text(i) : kind === 'Shape' ? '' : this.game.caption(i);
            parts.push(i, r.x, r.y, r.w, r.h, words);
        }
        return parts.join('|');
    }

    // Asks for a paint at the next frame when the player would see a change.
    // Says whether one was asked for.
    schedule() {
        if (this.frame) return true;
        const v = this.game.version();
        if (v === this.painted && this.seenKey !== '') return false;
        const key = this.seen();
        this.painted = v;
        if (key === this.seenKey) return false;
        this.frame = requestAnimationFrame(() => {
            this.frame = 0;
            this.paint();
        });
        return true;
    }

    setPressed(i) {
        if (i === this.pressed) return;
        this.pressed = i;
        this.schedule();
    }

    // The front-most visible object under a pixel of the scene that satisfies
    // `accept(index, look)`, or -1.
    objectAt(x, y, accept) {
        if (x < 0 || y < 0 || x >= this.sceneW || y >= this.sceneH) return -1;
        const rects = this.rects();
        for (let k = this.order.length - 1; k >= 0; --k) {
            const i = this.order[k];
            const r = rects[i];
            if (!r || !accept(i, this.looks[i])) continue;
            if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return i;
        }
        return -1;
    }

    // A point of the canvas (CSS pixels from its top-left corner) in pixels
    // of the scene.
    toScene(cssX, cssY) {
        return { x: Math.floor(cssX / this.zoom), y: Math.floor(cssY / this.zoom) };
    }

    // What each object shows, as a key per object: where it is, its words,
    // whether it holds the focus or the mouse. Pictures and colours never
    // change.
    drawn(rects) {
        const focus = this.game.focus();
        return rects.map((r, i) => {
            if (!r) return '';
            const kind = this.looks[i].kind;
            const words = kind === 'TextBox' ? this.game.text(i) : kind === 'Label' || kind === 'Button' ? this.game.caption(i) : '';
            return `${r.x},${r.y},${r.w},${r.h}|${words}|${i === focus}|${i === this.pressed}`;
        });
    }

    // Paints what changed since the last paint: the old and new places of
    // every object that moved, showed, hid or changed its words, each grown by
    // a pixel; everything after invalidate(), or where the scale does not fall
    // on whole device pixels.
    paint() {
        const ctx = this.ctx;
        const s = this.zoom * this.dpr;
        ++this.paints;
        this.seenKey = this.seen();
        this.painted = this.game.version();
        const rects = this.rects();
        const drawn = this.drawn(rects);
        const scene = this.sceneRect();
        let areas = [scene];
        if (this.last && !this.whole && Number.isInteger(s)) {
            areas = [];
            const grow = (r) => {
                if (!r) return;
                const g = { x: r.x - 1, y: r.y - 1, w: r.w + 2, h: r.h + 2 };
                if (intersects(g, scene)) areas.push(g);
            };
            drawn.forEach((key, i) => {
                if (key === this.last.drawn[i]) return;
                grow(this.last.rects[i]);
                grow(rects[i]);
            });
        }
        this.last = { rects, drawn };
        this.whole = false;
        if (areas.length === 0) return;
        ctx.setTransform(s, 0, 0, s, 0, 0);
        // Pixel art stays crisp at every scale: no smoothing of pictures.
        ctx.imageSmoothingEnabled = false;
        ctx.save();
        ctx.beginPath();
        for (const a of areas) ctx.rect(a.x, a.y, a.w, a.h);
        ctx.clip();
        ctx.beginPath();
        ctx.rect(0, 0, this.sceneW, this.sceneH);
        ctx.clip();
        ctx.fillStyle = '#ffffff';
        for (const a of areas) ctx.fillRect(a.x, a.y, a.w, a.h);
        const bg = this.pictures.get(this.background);
        if (bg) ctx.drawImage(bg.img, 0, 0);
        // Nothing behind the cover can be seen: painting starts there.
        const from = Math.max(this.coverAt(rects), 0);
        for (let k = from; k < this.order.length; ++k) {
            const i = this.order[k];
            const r = rects[i];
            if (!r || !intersects(r, scene) || !areas.some((a) => intersects(a, r))) continue;
            this.paintObject(i, r);
        }
        ctx.restore();
    }

    paintObject(i, r) {
        switch (this.looks[i].kind) {
            case 'Sprite':
            case 'PicturePanel':
                return this.paintSprite(i, r);
            case 'Shape':
                this.ctx.fillStyle = colour(this.looks[i].foreColor);
                return this.ctx.fillRect(r.x, r.y, r.w, r.h);
            case 'Label':
                return this.paintLabel(i, r);
            case 'TextBox':
                return this.paintTextBox(i, r);
            case 'Button':
                return this.paintButton(i, r);
        }
    }

    // A picture from the object's top-left corner, unscaled, cut off at its
    // edges; transparent pixels leave what lies behind.
    paintSprite(i, r) {
        const p = this.pictures.get(this.looks[i].picture);
        if (!p) return;
        const w = Math.min(r.w, p.w);
        const h = Math.min(r.h, p.h);
        if (w > 0 && h > 0) this.ctx.drawImage(p.img, 0, 0, w, h, r.x, r.y, w, h);
    }

    // Text in a rectangle, from its top, broken between words, cut off at
    // its edges.
    paintLabel(i, r) {
        const l = this.looks[i];
        const ctx = this.ctx;
        if (!l.transparentBack) {
            ctx.fillStyle = colour(l.backColor);
            ctx.fillRect(r.x, r.y, r.w, r.h);
        }
        ctx.save();
        ctx.beginPath();
        ctx.rect(r.x, r.y, r.w, r.h);
        ctx.clip();
        ctx.font = cssFont(l.font);
        ctx.fillStyle = colour(l.foreColor);
        ctx.textBaseline = 'alphabetic';
        const m = ctx.measureText('Hg');
        const ascent = m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent;
        const height = ascent + (m.fontBoundingBoxDescent ?? m.actualBoundingBoxDescent);
        const lines = wrapLines(this.game.caption(i), r.w, (t) => ctx.measureText(t).width);
        lines.forEach((line, n) => {
            const w = ctx.measureText(line).width;
            const x = l.align === 'Center' ? r.x + (r.w - w) / 2 : r.x;
            ctx.fillText(line, x, r.y + ascent + n * height);
        });
        ctx.restore();
    }

    // A read-out: a sunken white field with the digits in its middle.
    paintTextBox(i, r) {
        const l = this.looks[i];
        const ctx = this.ctx;
        ctx.fillStyle = colour(l.backColor);
        ctx.fillRect(r.x, r.y, r.w, r.h);
        // The sunken frame: a grey edge, darker along the top.
        ctx.fillStyle = '#8c8c8c';
        ctx.fillRect(r.x, r.y, r.w, 1);
        ctx.fillRect(r.x, r.y, 1, r.h);
        ctx.fillRect(r.x + r.w - 1, r.y, 1, r.h);
        ctx.fillRect(r.x, r.y + r.h - 1, r.w, 1);
        ctx.fillStyle = '#d8d8d8';
        ctx.fillRect(r.x + 1, r.y + 1, r.w - 2, 1);
        const margin = 3;
        ctx.save();
        ctx.beginPath();
        ctx.rect(r.x + margin, r.y + margin, r.w - 2 * margin, r.h - 2 * margin);
        ctx.clip();
        ctx.font = cssFont(l.font);
        ctx.fillStyle = colour(l.foreColor);
        ctx.textBaseline = 'alphabetic';
        // The band from the baseline up to the height of a capital is
        // centred, whatever room the font keeps below its baseline; the
        // baseline falls on a whole device pixel.
        const cap = ctx.measureText('H').actualBoundingBoxAscent;
        const inner = { x: r.x + margin + 1, y: r.y + margin, w: r.w - 2 * margin - 2, h: r.h - 2 * margin };
        const s = this.zoom * this.dpr;
        const baseline = Math.round((inner.y + (inner.h + cap) / 2) * s) / s;
        const text = this.game.text(i);
        const w = ctx.measureText(text).width;
        const x = l.align === 'Center' ? inner.x + (inner.w - w) / 2 : inner.x;
        ctx.fillText(text, x, baseline);
        ctx.restore();
    }

    // NEXT: a raised button, sunken while the mouse holds it.
    paintButton(i, r) {
        const l = this.looks[i];
        const ctx = this.ctx;
        const down = i === this.pressed;
        ctx.save();
        ctx.beginPath();
        ctx.rect(r.x, r.y, r.w, r.h);
        ctx.clip();
        ctx.fillStyle = colour(l.backColor);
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
        ctx.font = cssFont(l.font);
        ctx.fillStyle = colour(l.foreColor);
        ctx.textBaseline = 'middle';
        const text = this.game.caption(i);
        const w = ctx.measureText(text).width;
        const shift = down ? 1 : 0;
        ctx.fillText(text, r.x + (r.w - w) / 2 + shift, r.y + r.h / 2 + shift);
        ctx.restore();
    }
}
