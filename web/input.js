// What the keyboard means to the game: the character a key event types, as
// the desktop's key map (desktop/keymap.cpp) has it. What a held key types
// before each movement tick is the core module's business (smooth walking).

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
