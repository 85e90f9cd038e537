// The player's choices, kept in the browser's local storage as JSON under
// "brisko.NAME". Every choice the page keeps is read and written here and
// nowhere else. A browser that keeps nothing (private mode, storage refused)
// plays with the defaults, and a stored value of the wrong kind counts as
// none.

function read(name) {
    try {
        const v = localStorage.getItem('brisko.' + name);
        return v === null ? undefined : JSON.parse(v);
    } catch {
        return undefined;
    }
}

function write(name, value) {
    try {
        localStorage.setItem('brisko.' + name, JSON.stringify(value));
    } catch {
        // Not kept; the game goes on.
    }
}

export class Settings {
    // `game`: the binding's Game, whose session starts with its own
    // defaults for the comforts it carries.
    constructor(game) {
        this.defaults = {
            sound: true,
            smoothWalking: game.smoothWalking(),
            pauseWhenAway: game.pauseWhenAway(),
            rewind: true,
        };
    }

    // A tick box's setting: "sound", "smoothWalking", "pauseWhenAway".
    flag(name) {
        const v = read(name);
        return typeof v === 'boolean' ? v : (this.defaults[name] ?? false);
    }

    setFlag(name, on) {
        write(name, Boolean(on));
    }

    // The zoom the player chose last, or 0 for none (the page then takes
    // the largest that fits).
    zoom() {
        const v = read('zoom');
        return Number.isInteger(v) && v >= 1 ? v : 0;
    }

    setZoom(zoom) {
        write('zoom', zoom);
    }

    // The levels Jump to Level has offered in earlier visits: whole numbers,
    // first to last.
    levelsReached() {
        const v = read('levelsReached');
        return Array.isArray(v) ? v.filter(Number.isInteger) : [];
    }

    // Keeps `levels` when they differ from what is kept.
    setLevelsReached(levels) {
        const kept = read('levelsReached');
        if (JSON.stringify(kept) !== JSON.stringify(levels)) write('levelsReached', levels);
    }
}
