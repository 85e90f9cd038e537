// The game in a web page: the core compiled to WebAssembly, the scene painted
// on a canvas, the menus in HTML, the help boxes as modal dialogs, the keys
// mapped as on the desktop and the clock moved on by wall time. When the clock
// moves and what a held key types are the desktop window's own rules
// (desktop/clockpolicy.h, desktop/heldkeys.h), built into the module: the page
// turns browser events into their inputs.
//
// Nothing runs while nothing can change: the page wakes with a timeout at the
// next due tick of the game, paints at the next frame only when what the
// player sees has changed, and stops waking while the game is paused, while
// the page is hidden or while a menu or a dialog is open.
//
// `?clock=manual` hands the clock to a test: time moves only through
// window.brisko.advanceTo(ms) (every tick on time) and stallTo(ms).
import createBrisko from './brisko.mjs';
import { keyToChar, Key } from './input.js';
import { MenuBar } from './menus.js';
import { Painter, Pictures } from './painter.js';
import { Sound } from './sound.js';

const TWIPS_PER_PIXEL = 15;
// The caption, the menu bar and the border of the desktop's window take this
// much of the size the game asks for; the rest is the drawing area.
const FRAME_WIDTH_TWIPS = 100;
const FRAME_HEIGHT_TWIPS = 600;
const LARGEST_AREA = 4096;

function areaPixels(outerTwips, frameTwips) {
    const px = Math.floor((outerTwips - frameTwips) / TWIPS_PER_PIXEL);
    return Math.min(Math.max(Number.isFinite(px) ? px : 1, 1), LARGEST_AREA);
}

// The player's choices, kept in the browser. A browser that keeps nothing
// (private mode, storage refused) plays with the defaults.
const settings = {
    read(name, fallback) {
        try {
            const v = localStorage.getItem('brisko.' + name);
            return v === null ? fallback : JSON.parse(v);
        } catch {
            return fallback;
        }
    },
    write(name, value) {
        try {
            localStorage.setItem('brisko.' + name, JSON.stringify(value));
        } catch {
            // Not kept; the game goes on.
        }
    },
};

class Page {
    constructor(M, params, pictures) {
        this.manual = params.get('clock') === 'manual';
        this.canvas = document.getElementById('scene');
        this.dialog = document.getElementById('box');
        this.boxes = []; // help boxes waiting to be shown
        this.quit = false;
        this.timer = 0;
        this.wakes = 0; // timer wakes so far
        this.pressed = -1;
        this.keyIds = new Map(); // physical key (KeyboardEvent.code) -> a number for the core
        this.pauseWhenAway = settings.read('pauseWhenAway', true);
        this.manualNow = 0;
        this.sound = new Sound();
        this.sound.setMuted(!settings.read('sound', true));

        this.game = new M.Game({
            msgBox: (caption, text) => this.msgBox(caption, text),
            quit: () => this.ended(),
            setWindowSize: (w, h) => this.setWindowSize(w, h),
            cue: (name) => this.sound.play(name),
        });
        this.game.setSmoothWalking(settings.read('smoothWalking', true));
        this.game.setWallClock(this.manual ? () => this.manualNow : () => performance.now());
        // By hand, the wall clock never drives the game: only the test moves it.
        if (this.manual) this.game.setRunning(false);
        // A page opened in a tab behind others waits until it is shown.
        else if (document.visibilityState === 'hidden') this.game.setRunning(false);
        this.painter = new Painter(this.canvas, this.game, { pictures });
        this.names = new Map(this.painter.looks.map((l, i) => [l.name, i]));
        this.setWindowSize(9000, 8700);
        this.painter.setZoom(Number(params.get('zoom')) || settings.read('zoom', 0) || this.fittingZoom());
        this.buildMenus();
        this.listen();
    }

    start() {
        this.input(() => {
            this.game.start();
            // The levels reached in earlier visits are offered again from
            // level 1, as the desktop keeps them. A test's game starts from
            // none, as every replay does.
            if (!this.manual && typeof this.game.offerLevel === 'function')
                for (const n of [settings.read('levelsReached', [])].flat()) if (Number.isInteger(n)) this.game.offerLevel(n);
            return true;
        });
    }

    // Notes the levels the menu offers now among those reached: the levels
    // Jump to Level has, nothing else.
    noteProgress() {
        if (this.manual || typeof this.game.offerLevel !== 'function') return;
        const levels = new Map();
        for (const e of this.entries) {
            const m = /^mnuLevel\((\d+)\)$/.exec(e.name);
            if (m) levels.set(Number(m[1]), e.enabled);
        }
        const stored = settings.read('levelsReached', []);
        const reached = [...levels.keys()].filter((n) => levels.get(n) || (Array.isArray(stored) && stored.includes(n)));
        if (JSON.stringify(reached) !== JSON.stringify(stored)) settings.write('levelsReached', reached);
    }

    // ---- Entries into the game -------------------------------------------

    // An input of the player (the core brings its clock up to wall time
    // first), then what the player sees of it.
    input(call) {
        if (this.quit) return false;
        let taken = false;
        try {
            taken = call();
        } catch (e) {
            // A fault in one handler must not take the whole page down.
            console.error('brisko: a game handler failed:', e);
        }
        this.afterEntry();
        return taken;
    }

    // After the game ran: a paint at the next frame if the player would see a
    // change, the menus' states, any box the game asked for, the next wake.
    afterEntry() {
        if (this.quit) return;
        this.painter.schedule();
        this.syncMenus();
        this.showBoxes();
        this.armTimer();
    }

    wake() {
        this.timer = 0;
        ++this.wakes;
        if (this.quit) return;
        try {
            this.game.wake(() => this.painter.schedule());
        } catch (e) {
            console.error('brisko: a game handler failed:', e);
        }
        this.afterEntry();
    }

    armTimer() {
        clearTimeout(this.timer);
        this.timer = 0;
        this.planned = null;
        // Under a box the game stands still, as the desktop's modal box holds it.
        if (this.quit || this.dialog.open) return;
        const ms = this.game.plan(this.painter.fullyCovered());
        if (ms < 0) return;
        this.planned = this.game.wallTime() + ms;
        this.timer = setTimeout(() => this.wake(), ms);
    }

    // ---- The host --------------------------------------------------------

    setWindowSize(w, h) {
        if (!Number.isFinite(w) || !Number.isFinite(h)) return;
        this.painter?.setSceneSize(areaPixels(w, FRAME_WIDTH_TWIPS), areaPixels(h, FRAME_HEIGHT_TWIPS));
    }

    // The largest whole zoom at which the drawing area fits in about 90% of
    // the browser's window.
    fittingZoom() {
        const w = window.innerWidth * 0.9;
        const h = (window.innerHeight - 32) * 0.9;
        return Math.max(1, Math.min(Math.floor(w / this.painter.sceneW), Math.floor(h / this.painter.sceneH), 8));
    }

    // A help box or the refusal. The handler that asks goes on at once; the
    // box shows once the game is left, and the game stands still under it.
    msgBox(caption, text) {
        if (this.quit) return;
        this.boxes.push({ caption: caption || document.title, text });
    }

    showBoxes() {
        if (this.dialog.open || this.boxes.length === 0) return;
        const { caption, text } = this.boxes.shift();
        this.dialog.querySelector('.caption').textContent = caption;
        this.dialog.querySelector('.text').textContent = text;
        this.game.releaseAllKeys();
        clearTimeout(this.timer);
        this.timer = 0;
        this.dialog.showModal();
        this.dialog.querySelector('button').focus();
    }

    boxClosed() {
        if (this.boxes.length) return this.showBoxes();
        this.canvas.focus();
        // Back to the game: the ticks it owes come as the desktop's catch-up.
        this.wake();
    }

    ended() {
        if (this.quit) return;
        this.quit = true;
        clearTimeout(this.timer);
        this.timer = 0;
        document.body.classList.add('ended');
    }

    // ---- Menus -----------------------------------------------------------

    buildMenus() {
        const game = this.game.menus();
        const entries = game.map((m) => ({ ...m, own: false }));
        // The page's View menu goes between the game's Options and
        // Information menus, as on the desktop.
        const infoAt = entries.findIndex((e) => e.name === 'mnuInfo');
        const at = infoAt >= 0 ? infoAt : entries.length;
        const view = [];
        const add = (e) => view.push({ enabled: true, shortcut: '', ...e, own: true });
        add({ name: 'mnuView', caption: '&View', parent: -1 });
        add({
            name: 'mnuSound',
            caption: '&Sound',
            shortcut: 'Ctrl+M',
            checked: !this.sound.muted,
            run: (e) => {
                e.checked = !e.checked;
                settings.write('sound', e.checked);
                this.sound.setMuted(!e.checked);
                if (e.checked) this.sound.playerArrived();
            },
        });
        add({ name: 'mnuSoundBreak', caption: '-' });
        add({
            name: 'mnuSmoothWalking',
            caption: 'Smooth &Walking',
            checked: this.game.smoothWalking(),
            run: (e) => {
                e.checked = !e.checked;
                settings.write('smoothWalking', e.checked);
                this.game.setSmoothWalking(e.checked);
            },
        });
        add({
            name: 'mnuPauseWhenAway',
            caption: '&Pause When Away',
            checked: this.pauseWhenAway,
            run: (e) => {
                e.checked = this.pauseWhenAway = !e.checked;
                settings.write('pauseWhenAway', e.checked);
            },
        });
        add({ name: 'mnuViewBreak', caption: '-' });
        add({ name: 'mnuZoomIn', caption: 'Zoom &In', shortcut: 'Ctrl++', also: 'Ctrl+=', run: () => this.zoomBy(1) });
        add({ name: 'mnuZoomOut', caption: 'Zoom &Out', shortcut: 'Ctrl+-', run: () => this.zoomBy(-1) });
        add({ name: 'mnuActualSize', caption: '&Actual Size', shortcut: 'Ctrl+0', run: () => this.zoomTo(1) });
        if (document.fullscreenEnabled) {
            add({ name: 'mnuFullScreenBreak', caption: '-' });
            add({ name: 'mnuFullScreen', caption: '&Full Screen', shortcut: 'Alt+Enter', checked: false, run: () => this.toggleFullScreen() });
        }
        // Parents are indices: those after the insertion move on.
        const shift = (p) => (p >= at ? p + view.length : p);
        const shifted = entries.map((e) => ({ ...e, parent: e.parent < 0 ? -1 : shift(e.parent) }));
        const own = view.map((e, k) => ({ ...e, parent: k === 0 ? -1 : at }));
        this.entries = [...shifted.slice(0, at), ...own, ...shifted.slice(at)];
        this.menuVersion = this.game.menuVersion();
        this.menus = new MenuBar(document.getElementById('menubar'), this.entries, {
            choose: (e) => this.chooseMenu(e),
            // The game stands still while a menu is open; keys held are
            // let go.
            openChanged: (open) => {
                this.game.setMenuOpen(open);
                this.afterEntry();
            },
        });
    }

    chooseMenu(entry) {
        if (!this.manual) this.sound.playerArrived();
        if (entry.own) {
            entry.run(entry);
            this.menus.sync();
            return;
        }
        this.input(() => this.game.chooseNow(entry.name));
    }

    syncMenus() {
        const v = this.game.menuVersion();
        if (v === this.menuVersion || !this.menus) return;
        this.menuVersion = v;
        const now = new Map(this.game.menus().map((m) => [m.name, m.enabled]));
        for (const e of this.entries) if (!e.own && now.has(e.name)) e.enabled = now.get(e.name);
        this.menus.sync();
        this.noteProgress();
    }

    // Full screen: the whole screen black, the game at the largest whole zoom
    // that fits, centred; the zoom of the window comes back after.
    toggleFullScreen() {
        const go = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
        go?.catch?.(() => {});
    }

    fullScreenChanged() {
        const on = document.fullscreenElement !== null;
        document.body.classList.toggle('fullscreen', on);
        const item = this.entries.find((e) => e.name === 'mnuFullScreen');
        if (item) item.checked = on;
        this.menus.sync();
        if (on) {
            const bar = document.getElementById('menubar').offsetHeight;
            const fit = Math.min(Math.floor(window.innerWidth / this.painter.sceneW), Math.floor((window.innerHeight - bar) / this.painter.sceneH));
            this.painter.setZoom(Math.max(1, fit));
        } else {
            this.painter.setZoom(settings.read('zoom', 0) || this.fittingZoom());
        }
    }

    zoomTo(z) {
        const zoom = Math.min(Math.max(1, z), 8);
        settings.write('zoom', zoom);
        this.painter.setZoom(zoom);
    }

    zoomBy(d) {
        this.zoomTo(this.painter.zoom + d);
    }

    // ---- Keys, clicks, focus ---------------------------------------------

    listen() {
        document.addEventListener('keydown', (e) => this.keyDown(e));
        document.addEventListener('keyup', (e) => this.game.releaseKey(this.keyId(e), e.repeat));
        this.canvas.addEventListener('mousedown', (e) => this.mouseDown(e));
        window.addEventListener('mouseup', (e) => this.mouseUp(e));
        this.dialog.addEventListener('close', () => this.boxClosed());
        // The window's size changes at once on entering full screen, or a
        // moment later: fit when it does.
        document.addEventListener('fullscreenchange', () => this.fullScreenChanged());
        window.addEventListener('resize', () => {
            if (document.fullscreenElement) this.fullScreenChanged();
        });
        // Away: keys held are never seen coming up, and during play the game
        // pauses as the player's Esc would pause it.
        window.addEventListener('blur', () => this.playerLeft());
        // Hidden, the page does nothing; shown again, wall time goes on from
        // the game clock.
        document.addEventListener('visibilitychange', () => {
            if (this.manual || this.quit) return;
            this.game.setRunning(document.visibilityState !== 'hidden');
            this.afterEntry();
        });
        // A new device pixel ratio (another screen, the browser's zoom).
        const watchRatio = () => {
            const q = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
            q.addEventListener(
                'change',
                () => {
                    this.painter.setZoom(this.painter.zoom);
                    watchRatio();
                },
                { once: true },
            );
        };
        watchRatio();
    }

    keyDown(e) {
        if (this.quit || this.dialog.open) return;
        if (!this.manual) this.sound.playerArrived();
        if (this.menus.key(e)) {
            e.preventDefault();
            return;
        }
        const code = keyToChar(e);
        if (code === null) return;
        e.preventDefault();
        this.input(() => this.game.pressKey(this.keyId(e), code, e.repeat));
    }

    // A number for the physical key, the same at its press and release.
    keyId(e) {
        const name = e.code || e.key;
        let id = this.keyIds.get(name);
        if (id === undefined) this.keyIds.set(name, (id = this.keyIds.size + 1));
        return id;
    }

    scenePoint(e) {
        const r = this.canvas.getBoundingClientRect();
        return this.painter.toScene(e.clientX - r.left, e.clientY - r.top);
    }

    clickable(i, look) {
        return look.kind === 'Button';
    }

    // Pressing the mouse on a button gives it the focus and holds it down;
    // releasing it over the same button clicks it.
    mouseDown(e) {
        if (e.button !== 0 || this.quit) return;
        if (!this.manual) this.sound.playerArrived();
        this.menus.close();
        const p = this.scenePoint(e);
        const i = this.painter.objectAt(p.x, p.y, this.clickable);
        if (i < 0) return;
        e.preventDefault();
        this.pressed = i;
        this.painter.setPressed(i);
        this.input(() => this.game.mouseDown(i));
    }

    mouseUp(e) {
        if (e.button !== 0 || this.pressed < 0) return;
        this.pressed = -1;
        this.painter.setPressed(-1);
        if (this.quit) return;
        const p = this.scenePoint(e);
        const i = this.painter.objectAt(p.x, p.y, this.clickable);
        this.input(() => this.game.mouseUp(i));
    }

    // The keyboard went to another window or tab: keys held will not be seen
    // coming up, and during play the game pauses as the player's Esc would.
    playerLeft() {
        if (this.quit) return;
        this.game.releaseAllKeys();
        if (!this.pauseWhenAway || this.manual) return;
        if (!this.inPlay() || this.visible('lblPause')) return;
        this.input(() => this.game.pressKey(0, Key.esc, false));
    }

    // Whether Brisko's movement timer runs: the game is in play, not paused,
    // not between screens.
    inPlay() {
        return /^timer tmrmove on /m.test(this.game.stateDump());
    }

    visible(name) {
        const i = this.names.get(name);
        return i !== undefined && this.game.geometry()[i * 5 + 4] !== 0;
    }
}

// What a test may ask of the page.
function testHooks(page, M) {
    const painted = () =>
        new Promise((resolve) => {
            page.painter.schedule();
            const check = () => (page.painter.frame ? requestAnimationFrame(check) : resolve());
            requestAnimationFrame(check);
        });
    return {
        page,
        module: M,
        game: page.game,
        // Every tick up to `ms` on time, as a replay's wait.
        advanceTo(ms) {
            page.manualNow = ms;
            page.input(() => page.game.advanceTo(ms));
        },
        // The clock brought on at once, as after a stall.
        stallTo(ms) {
            page.manualNow = ms;
            page.input(() => page.game.catchUpTo(ms));
        },
        now: () => page.game.now(),
        hash: () => page.game.stateHash(),
        painted,
        index: (name) => page.names.get(name) ?? -1,
        // The pixel rectangle of a visible object, or null.
        rect(name) {
            const i = page.names.get(name);
            return i === undefined ? null : page.painter.rects()[i];
        },
        pictures: () => page.painter.loadAllPictures(),
        // The wall time of the next planned wake, or null; and now.
        plannedWake: () => (page.timer !== 0 ? page.planned : null),
        wallTime: () => page.game.wallTime(),
        paints: () => page.painter.paints,
        wakes: () => page.wakes,
    };
}

async function main() {
    const params = new URLSearchParams(location.search);
    // What the title card shows is fetched and decoded while the game's
    // module compiles: its picture and NEXT's face.
    const pictures = new Pictures('pictures/');
    const title = pictures.load('pictitle.jpg').promise;
    pictures.load('frmBrisko.jpg');
    const face = (f) => (document.fonts ? document.fonts.load(`${f} "Brisko Serif"`).catch(() => {}) : null);
    const next = face('30px');
    const M = await createBrisko();
    performance.mark('brisko-module');
    const page = new Page(M, params, pictures);
    window.brisko = testHooks(page, M);
    page.start();
    await Promise.all([title, next]);
    page.painter.invalidate();
    await window.brisko.painted();
    document.body.dataset.state = 'title';
    performance.mark('brisko-title');
    // The other pictures and faces come while the title card shows. Text on
    // a canvas is not drawn again when its face arrives: paint once more.
    await Promise.all([page.painter.loadAllPictures(), face('bold 21px'), face('italic 96px')]);
    page.painter.invalidate();
    document.body.dataset.pictures = 'loaded';
    // The whole site kept for offline play, once the page has what it needs.
    import('./offline.js').then((m) => m.keepOffline(), (e) => console.warn('brisko: no offline play:', e));
}

main().catch((e) => {
    console.error(e);
    document.body.dataset.state = 'failed';
    const p = document.getElementById('failed');
    if (p) p.hidden = false;
});
