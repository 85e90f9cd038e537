// The drawing area: the scene painted on a canvas at the whole zoom the fit
// rule draws it at (shell/view.h FitScene), the pictures as exact blocks, the
// text by its font at that size; where the scale is not whole, the browser
// scales that canvas down smoothly to its place. What to paint again, which objects and where are the
// binding's answers (the shell's view, the desktop's too): the places that
// changed where the player can see them, and the objects there back to front,
// without those hidden behind something opaque.
import { cssFont, Widgets } from './widgets.js';

export class Painter {
    // `game`: the binding's Game; `M`: its module; `pictures`: where the
    // pictures come from.
    constructor(canvas, game, M, pictures) {
        this.canvas = canvas;
        // Painted as soon as the game has run (not at the next animation
        // frame), so a canvas the browser may show without a frame of the
        // whole page (desynchronized) costs the page no frame of its own.
        this.ctx = canvas.getContext('2d', { desynchronized: true });
        this.game = game;
        this.M = M;
        this.pictures = pictures;
        this.widgets = new Widgets(this.ctx, M, pictures);
        this.known = new Array(game.objectCount()); // the objects' looks, read when first needed: they never change
        this.background = M.backgroundPicture();
        this.sceneW = 1;
        this.sceneH = 1;
        this.scale = 1; // device pixels to a pixel of the scene
        this.draw = 1; // the whole zoom the canvas holds the scene at
        this.dpr = 1;
        this.whole = true; // the next paint paints everything
        this.list = new Int32Array(256); // the game's paint list, copied out of its memory
        this.at = { x: 0, y: 0, w: 0, h: 0 }; // one object's place, as the widgets take it
        this.frame = 0;
        this.paints = 0;
        pictures.load(this.background);
        // A picture that arrives hides what lies behind it from now on, and
        // is drawn at the next frame.
        pictures.watch((name, p) => {
            game.pictureLoaded(name, p.w, p.h, p.opaque);
            this.invalidate();
        });
    }

    look(i) {
        return (this.known[i] ??= this.game.look(i));
    }

    // Every object's look.
    get looks() {
        return Array.from(this.known, (_, i) => this.look(i));
    }

    // Starts loading every picture the scene can show.
    loadAllPictures() {
        for (const l of this.looks) if (l.picture) this.pictures.load(l.picture);
        return this.pictures.all();
    }

    // Loads the pictures shown now. Those over the whole drawing area come
    // first: once one is known to hide what lies behind it (the title card),
    // nothing behind it is waited for, the background neither.
    async loadShownPictures() {
        const whole = [0, 0, this.sceneW, this.sceneH];
        const load = (objects) => Promise.all(objects.map((o) => this.look(o.i).picture).filter(Boolean).map((name) => this.pictures.load(name).promise));
        const over = (r) => r.x <= 0 && r.y <= 0 && r.x + r.w >= this.sceneW && r.y + r.h >= this.sceneH;
        await load(this.toPaint(whole).filter((o) => over(o.r)));
        await Promise.all([load(this.toPaint(whole)), this.game.cover() < 0 ? this.pictures.load(this.background).promise : null]);
    }

    // The CSS fonts of the objects shown now, or of every object.
    fonts(all = false) {
        const shown = all ? this.known.keys() : this.toPaint([0, 0, this.sceneW, this.sceneH]).map((o) => o.i);
        return [...new Set([...shown].map((i) => this.font(i)))];
    }

    // The CSS font object i's text is drawn in.
    font(i) {
        return cssFont(this.look(i).face);
    }

    // The drawing area's size in pixels of the scene ({ w, h }); `refit`
    // places it again.
    setSceneSize(area) {
        this.sceneW = Math.max(1, area.w);
        this.sceneH = Math.max(1, area.h);
        this.onSceneSize?.();
    }

    // The scene placed as the fit rule says: `fit` { scale, draw, x, y, w, h }
    // in device pixels of the area it goes in, `dpr` device pixels to a CSS
    // pixel. The canvas holds the scene at the whole zoom `draw`; the browser
    // shows it at its place, scaled down smoothly where the scale is not whole.
    place(fit, dpr = window.devicePixelRatio || 1) {
        this.dpr = dpr > 0 ? dpr : 1;
        this.scale = fit.scale > 0 ? fit.scale : 1;
        this.draw = Math.min(Math.max(1, Math.floor(fit.draw) || 1), this.M.largestZoom());
        const style = this.canvas.style;
        style.left = fit.x / this.dpr + 'px';
        style.top = fit.y / this.dpr + 'px';
        style.width = fit.w / this.dpr + 'px';
        style.height = fit.h / this.dpr + 'px';
        this.canvas.classList.toggle('whole', this.scale === this.draw);
        const w = this.sceneW * this.draw;
        const h = this.sceneH * this.draw;
        if (this.canvas.width !== w || this.canvas.height !== h) {
            this.canvas.width = w;
            this.canvas.height = h;
        }
        this.invalidate();
    }

    // CSS pixels to a pixel of the scene.
    get cssScale() {
        return this.scale / this.dpr;
    }

    // The next paint draws everything again.
    invalidate() {
        this.whole = true;
        this.requestFrame();
    }

    // Asks for a paint if the player can see anything change (the game keeps
    // what changed until the paint). Says whether a paint is due.
    schedule() {
        if (!this.whole && !this.game.damaged()) return false;
        this.requestFrame();
        return true;
    }

    // The paint comes once the script that asked for it has run: every
    // entry into the game in the same task is painted at once.
    requestFrame() {
        if (this.frame) return;
        this.frame = 1;
        queueMicrotask(() => {
            this.frame = 0;
            this.paint();
        });
    }

    // A point of the canvas (CSS pixels from its top-left corner) in pixels
    // of the scene.
    toScene(cssX, cssY) {
        return { x: Math.floor(cssX / this.cssScale), y: Math.floor(cssY / this.cssScale) };
    }

    // Every object's pixel rectangle, null for one not shown.
    rects() {
        const g = this.game.rects();
        return Array.from(this.known, (_, i) => (g[5 * i + 4] ? { x: g[5 * i], y: g[5 * i + 1], w: g[5 * i + 2], h: g[5 * i + 3] } : null));
    }

    // The objects to paint for places [x, y, w, h, ...], back to front.
    toPaint(places) {
        const list = this.game.toPaint(places);
        const out = [];
        for (let k = 0; k + 5 <= list.length; k += 5)
            out.push({ i: list[k], r: { x: list[k + 1], y: list[k + 2], w: list[k + 3], h: list[k + 4] } });
        return out;
    }

    // Paints the places that changed since the last paint; everything after
    // invalidate().
    paint() {
        const whole = this.whole;
        this.whole = false;
        // The game's list, copied before anything else calls into the game
        // (its memory may grow and move).
        const at = this.game.paintList(whole) >> 2;
        const heap = this.M.HEAP32;
        const size = 6 + 4 * heap[at + 2] + 5 * heap[at + 3];
        if (this.list.length < size) this.list = new Int32Array(Math.max(size, 2 * this.list.length));
        const list = this.list;
        list.set(heap.subarray(at, at + size));
        const [cover, pressed, places, objects, titleLine, extras] = list;
        if (places === 0) return;
        ++this.paints;
        const s = this.draw;
        const ctx = this.ctx;
        ctx.setTransform(s, 0, 0, s, 0, 0);
        // Pixel art stays crisp at every scale: no smoothing of pictures.
        ctx.imageSmoothingEnabled = false;
        ctx.save();
        ctx.beginPath();
        const end = 6 + 4 * places;
        for (let k = 6; k < end; k += 4) ctx.rect(list[k], list[k + 1], list[k + 2], list[k + 3]);
        ctx.clip();
        ctx.fillStyle = '#ffffff';
        for (let k = 6; k < end; k += 4) ctx.fillRect(list[k], list[k + 1], list[k + 2], list[k + 3]);
        // Nothing behind a cover of the whole area can be seen. The
        // background is drawn only where the places are.
        const bg = cover < 0 ? this.pictures.get(this.background) : null;
        if (bg)
            for (let k = 6; k < end; k += 4) {
                const x = Math.max(list[k], 0);
                const y = Math.max(list[k + 1], 0);
                const w = Math.min(list[k] + list[k + 2], bg.w) - x;
                const h = Math.min(list[k + 1] + list[k + 3], bg.h) - y;
                if (w > 0 && h > 0) ctx.drawImage(bg.img, x, y, w, h, x, y, w, h);
            }
        this.widgets.scale = s;
        const r = this.at;
        for (let k = end; k < end + 5 * objects; k += 5) {
            const i = list[k];
            r.x = list[k + 1];
            r.y = list[k + 2];
            r.w = list[k + 3];
            r.h = list[k + 4];
            const look = this.look(i);
            const words = look.kind === 'TextBox' ? this.game.text(i) : look.kind === 'Label' || look.kind === 'Button' ? this.game.caption(i) : '';
            this.widgets.paint(look, words, r, i === pressed);
        }
        if (titleLine) this.paintTitleLine();
        // What the page draws over the scene (extras.js).
        if (extras) this.overlay?.(ctx);
        ctx.restore();
    }

    // The keys in use in one line over the title card, in its own place
    // (the shell's), as the desktop draws it: bold serif, as large as fits.
    paintTitleLine() {
        const line = this.game.titleLine();
        if (!line) return;
        const ctx = this.ctx;
        const font = (px) => `bold ${px}px "Brisko Serif", "Liberation Serif", serif`;
        let px = line.largest;
        for (; px > line.smallest; --px) {
            ctx.font = font(px);
            if (ctx.measureText(line.text).width <= line.w) break;
        }
        ctx.font = font(px);
        ctx.textBaseline = 'middle';
        const x = line.x + (line.w - ctx.measureText(line.text).width) / 2;
        const y = line.y + line.h / 2;
        ctx.fillStyle = line.shadow;
        ctx.fillText(line.text, x + 1, y + 1);
        ctx.fillStyle = line.ink;
        ctx.fillText(line.text, x, y);
    }
}
