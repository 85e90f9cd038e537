// The touch controls: a direction pad (walk and climb) and Jump, Throw and
// Pause buttons, each finger on its own (walk with one, jump with another).
// A control held down is an action of the game's controls table held down,
// whatever keys the player chose; the game's held-key rule walks it on every
// tick. They show on the first touch (View > Touch Controls lets a player
// never see them), and hide again on a key press. Over the game a finger
// scrolls, zooms, selects and opens nothing.

// Past this share of the pad's radius from its centre, a finger takes a
// direction: the one it leans furthest towards.
const DEAD_ZONE = 0.25;

export class Touch {
    // `page`: its game, settings and flags.
    constructor(page) {
        this.page = page;
        this.dpad = document.getElementById('dpad');
        this.fingers = new Map(); // pointerId -> { action, element }
        this.shown = false;
        for (const el of [this.dpad, ...document.querySelectorAll('#buttons button')]) {
            el.addEventListener('pointerdown', (e) => this.down(e, el));
            el.addEventListener('pointermove', (e) => this.move(e, el));
            for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) el.addEventListener(type, (e) => this.up(e));
            el.addEventListener('contextmenu', (e) => e.preventDefault());
        }
        // A long press, a double tap or a pinch over the game does nothing.
        const stage = document.getElementById('stage');
        stage.addEventListener('contextmenu', (e) => e.preventDefault());
        stage.addEventListener('touchstart', (e) => e.preventDefault(), { passive: false });
        stage.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
        // The first touch anywhere shows them.
        window.addEventListener('pointerdown', (e) => {
            if (e.pointerType === 'touch' && !this.shown && page.flag('touchControls')) this.show(true);
        }, true);
    }

    show(on) {
        if (on === this.shown) return;
        this.shown = on;
        if (!on) this.releaseAll();
        document.body.classList.toggle('touch-on', on);
    }

    // A key pressed: the player is at a keyboard.
    keyPressed() {
        this.show(false);
    }

    // The action a finger at (x, y) asks of `el`.
    actionAt(e, el) {
        if (el !== this.dpad) return el.dataset.action;
        const r = el.getBoundingClientRect();
        const dx = (e.clientX - (r.left + r.width / 2)) / (r.width / 2);
        const dy = (e.clientY - (r.top + r.height / 2)) / (r.height / 2);
        if (Math.max(Math.abs(dx), Math.abs(dy)) < DEAD_ZONE) return null;
        if (Math.abs(dx) >= Math.abs(dy)) return dx < 0 ? 'walkLeft' : 'walkRight';
        return dy < 0 ? 'climbUp' : 'climbDown';
    }

    down(e, el) {
        e.preventDefault();
        if (this.page.quit || this.page.dialog.open) return;
        this.page.playerArrived();
        this.page.menus.close();
        el.setPointerCapture?.(e.pointerId);
        this.fingers.set(e.pointerId, { action: null, element: el });
        this.hold(e.pointerId, this.actionAt(e, el));
    }

    move(e, el) {
        const f = this.fingers.get(e.pointerId);
        if (!f || f.element !== el || el !== this.dpad) return;
        e.preventDefault();
        this.hold(e.pointerId, this.actionAt(e, el));
    }

    up(e) {
        if (!this.fingers.has(e.pointerId)) return;
        this.hold(e.pointerId, null);
        this.fingers.delete(e.pointerId);
    }

    // The finger now holds `action` (null: none): what it held is let go first.
    hold(id, action) {
        const f = this.fingers.get(id);
        if (!f || f.action === action) return;
        const game = this.page.game;
        if (f.action) this.page.input(() => game.pressAction(f.action, false));
        f.action = action;
        if (action) this.page.input(() => game.pressAction(action, true));
        this.light();
    }

    // The controls held down, lit.
    light() {
        const held = new Set([...this.fingers.values()].map((f) => f.action));
        for (const [dir, action] of [['up', 'climbUp'], ['down', 'climbDown'], ['left', 'walkLeft'], ['right', 'walkRight']])
            this.dpad.querySelector('.' + dir).classList.toggle('on', held.has(action));
        for (const b of document.querySelectorAll('#buttons button')) b.classList.toggle('on', held.has(b.dataset.action));
    }

    releaseAll() {
        for (const id of [...this.fingers.keys()]) {
            this.hold(id, null);
            this.fingers.delete(id);
        }
    }
}
