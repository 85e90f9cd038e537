// The size the scene is drawn at: a whole zoom, kept between visits; the
// first visit takes the largest that fits the browser's window. Full screen
// fills the screen at the largest whole zoom that fits, centred on black, and
// the window's zoom comes back after. Which zoom fits a size is the game's
// rule (the desktop's too); no zoom is larger than fits the screen.

// The share of the browser's window the first visit fills.
const FIRST_SHARE = 0.9;

export class Zoom {
    // `page`: its painter, game, settings and menu bar.
    constructor(page) {
        this.page = page;
    }

    get painter() {
        return this.page.painter;
    }

    // The room the menu bar leaves below it, at a share of the window.
    fits(share) {
        const bar = document.getElementById('menubar')?.offsetHeight ?? 0;
        return this.page.game.zoomThatFits(Math.floor(window.innerWidth * share), Math.floor((window.innerHeight - bar) * share));
    }

    largest() {
        return this.page.game.zoomThatFits(window.screen?.width ?? window.innerWidth, window.screen?.height ?? window.innerHeight);
    }

    // The zoom the page opens at: the one asked for (a test's ?zoom=), the
    // player's last, or the largest that fits.
    start(asked) {
        const z = asked || this.page.settings.zoom();
        this.painter.setZoom(z ? Math.min(z, this.largest()) : this.fits(FIRST_SHARE));
    }

    setZoom(z) {
        const zoom = Math.min(Math.max(1, z), this.largest());
        this.page.settings.setZoom(zoom);
        this.painter.setZoom(zoom);
    }

    zoomBy(d) {
        this.setZoom(this.painter.zoom + d);
    }

    fullScreen() {
        return document.fullscreenElement !== null && document.fullscreenElement !== undefined;
    }

    setFullScreen(on) {
        if (on === this.fullScreen()) return;
        const go = on ? document.documentElement.requestFullscreen() : document.exitFullscreen();
        go?.catch?.(() => {});
    }

    // Entered or left full screen, or the window's size changed in it.
    changed() {
        const on = this.fullScreen();
        document.body.classList.toggle('fullscreen', on);
        this.page.menus.sync(true);
        if (on) this.painter.setZoom(this.fits(1));
        else this.start(0);
    }
}
