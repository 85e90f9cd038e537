// The size the scene is shown at. By default it fills the room the page
// leaves it (below the menu bar, beside the touch controls) at the largest
// scale that fits, centred on black: the game's fit rule (shell/view.h
// FitScene, the desktop's too), in device pixels so that a whole zoom is
// exact blocks; with Whole Zoom Only, at the largest whole zoom. Zoom In,
// Zoom Out and Actual Size choose a whole zoom instead, kept between visits,
// never larger than fits: one that no longer fits (a smaller window, a kept
// zoom of 8) gives way to the fill. Full screen always fills.

export class Zoom {
    // `page`: its painter, module, settings and flags.
    constructor(page) {
        this.page = page;
        this.chosen = 0; // the whole zoom chosen, 0 for the fill
        this.room = document.getElementById('room');
        // The room changes with the window, the menu bar, the touch
        // controls, the orientation and full screen: the scene follows.
        if (typeof ResizeObserver === 'function') new ResizeObserver(() => this.refit()).observe(this.room);
        this.page.painter.onSceneSize = () => this.refit();
    }

    get painter() {
        return this.page.painter;
    }

    // The room in CSS pixels.
    roomSize() {
        return { w: this.room.clientWidth, h: this.room.clientHeight };
    }

    // The largest whole zoom (in CSS pixels) at which the whole scene fits.
    fits() {
        const { w, h } = this.roomSize();
        const p = this.painter;
        return w >= p.sceneW && h >= p.sceneH ? this.page.M.wholeZoomThatFits(w, h, p.sceneW, p.sceneH) : 0;
    }

    // The zoom the page opens at: the one asked for (a test's ?zoom=), the
    // player's last, or the fill.
    start(asked) {
        this.chosen = asked > 0 ? Math.floor(asked) : this.page.settings.zoom();
        this.refit();
    }

    // The scene placed again in the room as it is now.
    refit() {
        const p = this.painter;
        const dpr = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
        const { w, h } = this.roomSize();
        const room = { w: Math.floor(w * dpr), h: Math.floor(h * dpr) };
        const z = this.fullScreen() ? 0 : this.chosen;
        const M = this.page.M;
        let fit;
        if (z > 0 && z <= this.fits()) {
            // A chosen zoom: the scene at exactly that many CSS pixels a pixel.
            const sw = Math.round(p.sceneW * z * dpr);
            const sh = Math.round(p.sceneH * z * dpr);
            fit = M.fitScene(sw, sh, p.sceneW, p.sceneH, false);
            fit.x = Math.floor((room.w - fit.w) / 2);
            fit.y = Math.floor((room.h - fit.h) / 2);
        } else {
            fit = M.fitScene(room.w, room.h, p.sceneW, p.sceneH, this.page.flag('wholeZoomOnly'));
        }
        p.place(fit, dpr);
        this.page.menus?.sync(true);
    }

    // The whole zoom shown now in CSS pixels, or 0 for the fill.
    shown() {
        return this.chosen > 0 && this.chosen <= this.fits() ? this.chosen : 0;
    }

    setZoom(z) {
        const fits = this.fits();
        // Larger than fits: the fill, the largest there is.
        this.chosen = z >= 1 && z <= fits ? Math.floor(z) : z < 1 ? 1 : 0;
        this.page.settings.setZoom(this.chosen);
        this.refit();
    }

    // Zoom In: the next whole zoom above what shows, or the fill past the
    // largest that fits. Zoom Out: the whole zoom below what shows.
    zoomBy(d) {
        const now = this.painter.cssScale;
        if (d > 0) this.setZoom(Math.floor(now + 1e-9) + 1);
        else this.setZoom(Math.max(1, Math.ceil(now - 1e-9) - 1));
    }

    fullScreen() {
        return document.fullscreenElement !== null && document.fullscreenElement !== undefined;
    }

    setFullScreen(on) {
        if (on === this.fullScreen()) return;
        const go = on ? document.documentElement.requestFullscreen() : document.exitFullscreen();
        go?.catch?.(() => {});
    }

    // Entered or left full screen.
    changed() {
        document.body.classList.toggle('fullscreen', this.fullScreen());
        this.page.menus?.sync(true);
        this.refit();
    }
}
