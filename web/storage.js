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

// The settings the game's own table holds (shell/settings.h: the tick boxes,
// the keys), kept as its settings text under "brisko.settings"; the game reads
// and applies them. A visit before they were kept so took its tick boxes from
// keys of their own: those are read once.
const OWN_FLAGS = ['sound', 'smoothWalking', 'pauseWhenAway'];

export class Settings {
    // `game`: the binding's Game, whose session follows the settings.
    constructor(game) {
        this.game = game;
        const text = read('settings');
        game.loadSettings(typeof text === 'string' ? text : '');
        if (typeof text !== 'string')
            for (const name of OWN_FLAGS) {
                const v = read(name);
                if (typeof v === 'boolean') game.setSetting(name, v ? 1 : 0);
            }
    }

    // A tick box's setting: "sound", "smoothWalking", "wholeZoomOnly"...
    flag(name) {
        return this.game.setting(name) !== 0;
    }

    setFlag(name, on) {
        this.game.setSetting(name, on ? 1 : 0);
        this.save();
    }

    // The settings as they stand now, kept (after a change of keys).
    save() {
        write('settings', this.game.settingsText());
    }

    // The whole zoom the player chose last, or 0 for none (the page then
    // fills the room it has).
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

const KEPT = 'brisko.kept.';

// What the game keeps of its own (the kept game, best times, best scores,
// the best runs), each a text under its own key: one setItem replaces it
// whole. The game reads them through these calls (keepRead gives a text or
// null, keepWrite "" when kept or why not).
export function keptTexts() {
    return {
        keepRead(name) {
            try {
                return localStorage.getItem(KEPT + name);
            } catch {
                return null;
            }
        },
        keepWrite(name, text) {
            try {
                localStorage.setItem(KEPT + name, text);
                return '';
            } catch (e) {
                return String(e?.name ?? e);
            }
        },
        keepRemove(name) {
            try {
                localStorage.removeItem(KEPT + name);
            } catch {
                // Nothing kept to remove.
            }
        },
        // Kept aside where nothing reads it, never trusted again: true when
        // nothing is left under the name. A text that cannot be copied aside
        // stays where it is rather than be lost.
        keepAside(name) {
            try {
                const text = localStorage.getItem(KEPT + name);
                if (text === null) return true;
                localStorage.setItem(KEPT + name + '.bad', text);
                localStorage.removeItem(KEPT + name);
                return true;
            } catch {
                return false;
            }
        },
    };
}
