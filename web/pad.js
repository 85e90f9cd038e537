// The pad in the browser (the Gamepad API): its buttons and left stick, in
// the standard layout, given to the game as the desktop's pad gives them
// (shell/padmap.h: what each button does, the stick's lean, NEXT by A or
// Start). A browser tells of a pad only by polling: the page polls once a
// frame while a pad is connected, and not at all while none is. A held
// direction is one key held down, walking on every tick by the game's rule.

// Standard mapping: button index -> the game's pad button.
const BUTTONS = [
    [0, 'South'],
    [1, 'East'],
    [2, 'West'],
    [3, 'North'],
    [8, 'Back'],
    [9, 'Start'],
    [12, 'Up'],
    [13, 'Down'],
    [14, 'Left'],
    [15, 'Right'],
    [16, 'Guide'],
];
const MOST_PADS = 4;

export class Pads {
    // `page`: its game and input.
    constructor(page) {
        this.page = page;
        this.known = new Map(); // index -> { buttons: [bool], axes: [int] }
        this.frame = 0;
        window.addEventListener('gamepadconnected', () => this.poll());
        window.addEventListener('gamepaddisconnected', () => this.poll());
        this.poll();
    }

    pads() {
        try {
            return [...(navigator.getGamepads?.() ?? [])].filter((p) => p && p.connected !== false && p.index < MOST_PADS);
        } catch {
            return [];
        }
    }

    // Reads every pad, gives the game what changed, and polls again at the
    // next frame while any is connected.
    poll() {
        if (this.frame) cancelAnimationFrame(this.frame);
        this.frame = 0;
        const now = this.pads();
        const seen = new Set();
        for (const pad of now) {
            seen.add(pad.index);
            this.read(pad);
        }
        for (const index of [...this.known.keys()])
            if (!seen.has(index)) {
                this.known.delete(index);
                this.page.input(() => this.page.game.padGone(index));
            }
        if (now.length) this.frame = requestAnimationFrame(() => this.poll());
    }

    read(pad) {
        let was = this.known.get(pad.index);
        if (!was) this.known.set(pad.index, (was = { buttons: [], axes: [0, 0] }));
        const game = this.page.game;
        for (const [i, name] of BUTTONS) {
            const b = pad.buttons?.[i];
            const down = Boolean(b && (typeof b === 'object' ? b.pressed : b > 0.5));
            if (down === Boolean(was.buttons[i])) continue;
            was.buttons[i] = down;
            if (down) this.page.playerArrived();
            this.page.input(() => game.padButton(pad.index, name, down));
        }
        for (const axis of [0, 1]) {
            const raw = Number(pad.axes?.[axis]);
            const v = Number.isFinite(raw) ? Math.round(Math.max(-1, Math.min(1, raw)) * 32767) : 0;
            if (v === was.axes[axis]) continue;
            was.axes[axis] = v;
            this.page.input(() => game.padAxis(pad.index, axis, v));
        }
    }
}
