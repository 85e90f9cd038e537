// What the keyboard means to the game: the character a key event types, and
// smooth walking (a walk or climb key held down walks on every movement tick,
// whatever the keyboard's own repeat does).

// The characters the game knows by name.
export const Key = Object.freeze({
    right: 54, // '6'
    left: 52, // '4'
    up: 56, // '8'
    down: 53, // '5'
    down2: 50, // '2'
    jump: 48, // '0'
    throw: 32, // Space
    esc: 27,
    enter: 13,
});

// Keys that stand for a character of the game whatever text they bring: the
// arrows (the keypad with NumLock off, or a laptop's arrow keys), Z (a jump
// key beside a laptop's arrows), Escape, and Space and Enter, which also press
// a focused button.
const NAMED = new Map([
    ['ArrowUp', Key.up],
    ['ArrowLeft', Key.left],
    ['ArrowRight', Key.right],
    ['ArrowDown', Key.down2],
    ['Escape', Key.esc],
    [' ', Key.throw],
    ['Enter', Key.enter],
    ['z', Key.jump],
    ['Z', Key.jump],
]);

// The keypad's middle key and its zero with NumLock off.
const KEYPAD_OFF = new Map([
    ['Clear', Key.down],
    ['Insert', Key.jump],
]);

// The character a key event types for the game, or null. `e` needs `key`
// and `code` (KeyboardEvent), and the modifier flags: a key held with Ctrl,
// Alt or Meta is a command of the page, not a character.
export function keyToChar(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return null;
    const named = NAMED.get(e.key);
    if (named !== undefined) return named;
    if (typeof e.code === 'string' && e.code.startsWith('Numpad')) {
        const off = KEYPAD_OFF.get(e.key);
        if (off !== undefined) return off;
    }
    // One key event is one character; anything longer is a key's name
    // (Home, F5, Shift) and types nothing.
    if (typeof e.key !== 'string' || [...e.key].length !== 1) return null;
    const code = e.key.codePointAt(0);
    if (code === 0 || code > 0x7fff) return null;
    return code;
}

// Whether a character walks or climbs.
export function walks(code) {
    return code === Key.left || code === Key.right || code === Key.up || code === Key.down || code === Key.down2;
}

// The keys held down, and the character each movement tick is to find
// waiting. While a walk or climb key is held the page asks before every
// movement tick for the character to type, and the keyboard's repeats of that
// key are swallowed. The newest key held wins; let go, the one held before it
// takes over. Other keys keep their own repeats.
export class HeldKeys {
    #held = []; // { key, code }, oldest first
    #typedSinceTick = false;
    #enabled = true;

    get enabled() {
        return this.#enabled;
    }
    setEnabled(on) {
        this.#enabled = on;
        this.releaseAll();
    }

    // A key went down (`repeat`: the keyboard's repeat of a key held); `key`
    // names the physical key, `code` is the character it types. Says whether
    // the press is to be typed now.
    press(key, code, repeat) {
        if (!this.#enabled || !walks(code)) return true;
        const i = this.#held.findIndex((h) => h.key === key);
        if (repeat && i >= 0) return false;
        if (i >= 0) this.#held.splice(i, 1);
        this.#held.push({ key, code });
        this.#typedSinceTick = true;
        return true;
    }

    release(key) {
        const i = this.#held.findIndex((h) => h.key === key);
        if (i < 0) return;
        // The key typed since the last tick is gone; one held before it has
        // not typed since.
        if (i === this.#held.length - 1) this.#typedSinceTick = false;
        this.#held.splice(i, 1);
    }

    releaseAll() {
        this.#held = [];
        this.#typedSinceTick = false;
    }

    holding() {
        return this.#held.length > 0;
    }

    // Just before every movement tick while holding(): the character to type,
    // or null. A key pressed since the last tick has already been typed.
    beforeMoveTick() {
        const typed = this.#typedSinceTick;
        this.#typedSinceTick = false;
        if (this.#held.length === 0 || typed) return null;
        return this.#held[this.#held.length - 1].code;
    }
}
