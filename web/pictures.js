// The pictures, served from pictures/ beside the page, each loaded once: an
// <img> decoded, its size, and whether it hides what lies behind it (a
// picture without a transparent pixel). Whoever watches hears of every
// picture that has arrived, before and after it started watching.

export class Pictures {
    // `early`: <img>s the page started loading itself, by picture.
    constructor(base, early = {}) {
        this.base = base;
        this.early = early;
        this.map = new Map();
        this.watchers = [];
    }

    // `arrived(name, picture)` for every picture loaded so far and every one
    // that arrives later.
    watch(arrived) {
        this.watchers.push(arrived);
        for (const [name, p] of this.map) if (p.ready) arrived(name, p);
    }

    // The picture if it is loaded; otherwise starts loading it and gives null.
    get(name) {
        if (!name) return null;
        const p = this.load(name);
        return p.ready ? p : null;
    }

    load(name) {
        let p = this.map.get(name);
        if (p) return p;
        const early = this.early[name];
        const img = early instanceof Image ? early : new Image();
        p = { img, ready: false, missing: false, opaque: false, w: 0, h: 0 };
        p.promise = new Promise((resolve) => {
            const loaded = () => {
                img.decode()
                    .catch(() => {})
                    .then(() => {
                        p.w = img.naturalWidth;
                        p.h = img.naturalHeight;
                        p.opaque = isOpaque(name, img);
                        p.ready = true;
                        for (const arrived of this.watchers) arrived(name, p);
                        resolve(p);
                    });
            };
            const failed = () => {
                // A missing picture is not drawn.
                p.missing = true;
                console.warn(`brisko: the picture ${name} cannot be loaded`);
                resolve(p);
            };
            if (img === early && img.complete) {
                if (img.naturalWidth > 0) loaded();
                else failed();
            } else {
                img.onload = loaded;
                img.onerror = failed;
            }
        });
        if (img !== early) img.src = this.base + encodeURIComponent(name);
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
