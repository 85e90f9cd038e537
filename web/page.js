// The page around the game: the window system the game asks things of (help
// boxes, the end, the window's size, sounds), every entry into the game and
// what follows it, and the timer that wakes the game for its next tick.
//
// When the clock moves, what a key types, what a held key does and when the
// game pauses are the shell's rules, in the module (the desktop's too): the
// page turns browser events into calls (input.js) and shows the answers.
// Nothing runs while nothing can change: the page wakes at the time the game
// asks, paints at the next frame only what the player can see change, and
// stops waking while the game waits for the player, while the page is hidden
// and while a menu or a box is open.
import { Extras, keeper } from './extras.js';
import { Menus } from './menus.js';
import { Painter } from './painter.js';
import { Settings } from './storage.js';
import { Sound } from './sound.js';
import { Zoom } from './zoom.js';

export class Page {
    // `M`: the game's module; `manual`: a test holds the clock (nothing is
    // kept or offered from earlier visits, and leaving pauses nothing).
    constructor(M, { manual, pictures }) {
        this.M = M;
        this.manual = manual;
        this.canvas = document.getElementById('scene');
        this.dialog = document.getElementById('box');
        this.boxes = []; // help boxes waiting to be shown
        this.quit = false;
        this.timer = 0;
        this.timerDue = 0; // performance.now() of the timer's wake
        this.wakes = 0; // timer wakes so far
        this.reached = new Set(); // the levels Jump to Level has offered
        this.sound = new Sound();
        // A test's game keeps nothing between visits.
        this.game = new M.Game(manual ? this.host() : { ...this.host(), ...keeper() });
        this.settings = new Settings(this.game);
        this.sound.setMuted(!this.settings.flag('sound'));
        // By hand, the wall clock never drives the game: only the test moves
        // it. A page opened in a tab behind others waits until it is shown.
        if (manual || document.visibilityState === 'hidden') this.game.setRunning(false);
        this.painter = new Painter(this.canvas, this.game, M, pictures);
        this.zoom = new Zoom(this);
        this.menus = new Menus(this);
        // The Controls dialog, the touch controls and the pad come after the
        // title card (loadExtras).
        this.controls = null;
        this.touch = null;
        this.pads = null;
        this.extras = new Extras(this);
    }

    // The game's requests; none may throw into the game.
    host() {
        const safely = (f) => (...args) => {
            try {
                f(...args);
            } catch (e) {
                console.error('brisko:', e);
            }
        };
        return {
            msgBox: safely((caption, text) => this.msgBox(caption, text)),
            quit: safely(() => this.ended()),
            setWindowSize: safely((w, h) => this.painter?.setSceneSize(this.M.drawingArea(w, h))),
            cue: safely((name) => this.sound.play(name)),
        };
    }

    // Start-up, then the zoom for the drawing area the game asked for. The
    // levels reached in earlier visits are offered again from level 1, as the
    // desktop keeps them; a test's game starts from none, as every replay does.
    start(zoom) {
        this.input(() => {
            this.game.start();
            if (!this.manual) this.game.offerLevels(this.settings.levelsReached());
            return true;
        });
        this.zoom.start(zoom);
        this.noteProgress();
    }

    // What the title card does without: the Controls dialog, the touch
    // controls, the pad.
    async loadExtras() {
        const [{ Controls }, { Touch }, { Pads }] = await Promise.all([import('./controls.js'), import('./touch.js'), import('./pad.js')]);
        this.controls = new Controls(this);
        this.touch = new Touch(this);
        this.pads = new Pads(this);
    }

    // Keeps the levels Jump to Level has offered in this visit and before.
    noteProgress() {
        if (this.manual) return;
        for (const n of this.game.levelsOffered()) this.reached.add(n);
        this.settings.setLevelsReached([...this.reached].sort((a, b) => a - b));
    }

    // ---- Entries into the game -------------------------------------------

    // An input of the player (the game's clock is brought up to wall time
    // first), then what the player sees of it. Gives what `call` gives.
    input(call) {
        if (this.quit) return undefined;
        let result;
        try {
            result = call();
        } catch (e) {
            // A fault in one handler must not take the whole page down.
            console.error('brisko: a game handler failed:', e);
        }
        this.afterEntry();
        return result;
    }

    // After the game ran: a paint at the next frame if the player would see a
    // change, the menus' states, any box the game asked for, the next wake.
    afterEntry() {
        if (this.quit) return this.showBoxes();
        this.painter.schedule();
        if (this.menus.sync()) this.noteProgress();
        this.extras?.sync(this.menus);
        this.showBoxes();
        this.armTimer();
    }

    wake() {
        this.timer = 0;
        ++this.wakes;
        if (this.quit) return;
        try {
            this.game.wake();
        } catch (e) {
            console.error('brisko: a game handler failed:', e);
        }
        this.afterEntry();
    }

    armTimer() {
        if (this.timer) clearTimeout(this.timer);
        this.timer = 0;
        // Under a box the game stands still, as the desktop's modal box holds it.
        if (this.quit || this.dialog.open || this.controls?.isOpen) return;
        const ms = this.game.plan();
        if (ms < 0) return;
        this.timerDue = performance.now() + ms;
        this.timer = setTimeout(() => this.wake(), ms);
    }

    // ---- The player --------------------------------------------------------

    // The player did something: sound may start from now on.
    playerArrived() {
        if (!this.manual) this.sound.playerArrived();
    }

    // The keyboard went to another window or tab: keys held will not be seen
    // coming up, and during play the game pauses as the player's Esc would.
    playerLeft() {
        if (this.quit) return;
        if (this.manual) this.game.releaseAllKeys();
        else this.input(() => this.game.playerLeft());
    }

    // ---- The page's own commands and tick boxes (menus.js) ------------------

    can(command) {
        return command !== 'fullScreen' || document.fullscreenEnabled === true;
    }

    flag(setting) {
        if (setting === 'fullScreen') return this.zoom.fullScreen();
        return this.settings.flag(setting);
    }

    setFlag(setting, on) {
        if (setting === 'fullScreen') return this.zoom.setFullScreen(on);
        this.settings.setFlag(setting, on);
        if (this.extras.setFlag(setting, on)) this.afterEntry();
        if (setting === 'sound') {
            this.sound.setMuted(!on);
            if (on) this.sound.playerArrived();
        }
        if (setting === 'wholeZoomOnly') this.zoom.refit();
        if (setting === 'touchControls') this.touch?.show(on);
    }

    command(name) {
        if (this.extras.command(name)) return;
        if (name === 'zoomIn') this.zoom.zoomBy(1);
        if (name === 'zoomOut') this.zoom.zoomBy(-1);
        if (name === 'actualSize') this.zoom.setZoom(1);
        if (name === 'controls') this.controls?.open();
    }

    // ---- Help boxes and the end --------------------------------------------

    // A help box or the refusal. The handler that asks goes on at once; the
    // box shows once the game is left, and the game stands still under it.
    // After File > Exit the game asks for none; what the page says of the
    // game kept as it ended still shows.
    msgBox(caption, text) {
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
        this.touch?.releaseAll();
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
}
