// Loads the browser build under node and plays scripts through the same calls
// the page makes: NEXT under the mouse, keys by their names, menu choices,
// with the clock in the test's hand (the tests' module, brisko-test.mjs).
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = resolve(process.env.BRISKO_WEB_BUILD || join(sourceDir, 'build-web'));

// A module of the build (the page's brisko, the tests' brisko-test), with
// the .wasm handed over as bytes: node has no fetch of files.
export async function loadBrisko(name = 'brisko') {
    const { default: createBrisko } = await import(pathToFileURL(join(buildDir, `${name}.mjs`)).href);
    return createBrisko({ wasmBinary: readFileSync(join(buildDir, `${name}.wasm`)) });
}

export const loadTestBrisko = () => loadBrisko('brisko-test');

// A game on a host that keeps what the game asks of it. The wall clock does
// not drive it: only the test moves its clock (the page's ?clock=manual).
export function newGame(M) {
    const host = { boxes: [], quits: 0, size: null, cues: [] };
    const game = new M.Game({
        msgBox(caption, text) { host.boxes.push([caption, text]); },
        quit() { host.quits++; },
        setWindowSize(w, h) { host.size = [w, h]; },
        cue(name) { host.cues.push(name); },
    });
    game.setRunning(false);
    return { game, host };
}

export function objectIndex(game, name) {
    for (let i = 0; i < game.objectCount(); i++) if (game.look(i).name === name) return i;
    return -1;
}

// The pixel rectangle of a shown object, or null.
export function rectOf(game, name) {
    const i = objectIndex(game, name);
    const r = game.rects().subarray(5 * i, 5 * i + 5);
    return i >= 0 && r[4] ? { x: r[0], y: r[1], w: r[2], h: r[3] } : null;
}

// NEXT pressed and let go under the mouse; false when it is not shown.
export function clickNext(game) {
    const r = rectOf(game, 'cmdgo');
    if (!r) return false;
    const x = r.x + (r.w >> 1);
    const y = r.y + (r.h >> 1);
    return game.mouseDown(x, y) && game.mouseUp(x, y);
}

// A key that types character `code`, as a browser names it: the first key of
// the action that types it, else the letter's or digit's own key.
export function keyFor(M, code) {
    const key = String.fromCharCode(code);
    const action = M.actions().find((a) => a.character === code || a.also.includes(code));
    if (action) return { name: action.keys[0], key };
    if (/[a-z]/i.test(key)) return { name: 'Key' + key.toUpperCase(), key };
    if (/[0-9]/.test(key)) return { name: 'Digit' + key, key };
    if (code === 13) return { name: 'Enter', key: 'Enter' };
    throw new Error(`no key types character ${code}`);
}

// A key pressed and let go.
export function typeKey(M, game, code) {
    const { name, key } = keyFor(M, code);
    const typed = game.pressKey(name, key, false, false);
    game.releaseKey(name, false);
    return typed;
}

const keyNames = { space: 32, esc: 27, escape: 27, enter: 13, return: 13, tab: 9, backspace: 8 };
function keyCode(word) {
    if (word.length === 1) return word.charCodeAt(0);
    if (/^#\d+$/.test(word)) return Number(word.slice(1));
    const code = keyNames[word.toLowerCase()];
    if (code === undefined) throw new Error(`unknown key ${word}`);
    return code;
}

// Plays a script of inputs (next, key, menu, ticks, wait, stall) on a started
// game of the tests' module as the page would; `expect hash` lines are
// checked through `check`, the other expectations are the script engine's
// business.
export function playInputs(M, game, text, check) {
    text.split('\n').forEach((raw, n) => {
        const line = raw.trim();
        if (line === '' || line.startsWith('#')) return;
        const [op, arg, value] = line.split(/\s+/);
        const at = `line ${n + 1}: ${line}`;
        switch (op) {
            case 'format': break;
            case 'next': if (!clickNext(game)) throw new Error(`${at}: NEXT not shown`); break;
            case 'key': typeKey(M, game, keyCode(arg)); break;
            case 'menu': game.chooseMenu(arg); break;
            case 'ticks': M.advanceTo(game, M.now(game) + 50 * Number(arg)); break;
            case 'wait': M.advanceTo(game, M.now(game) + Number(arg)); break;
            case 'stall': M.stallTo(game, M.now(game) + Number(arg)); break;
            case 'expect': if (arg === 'hash') check(M.stateHash(game), value, at); break;
            default: throw new Error(`${at}: not an input the page makes`);
        }
    });
}

// The final state hash the native build records for a script of the repository.
export function recordedHash(file) {
    const lines = readFileSync(join(sourceDir, 'tests/state-hashes.txt'), 'utf8').split('\n');
    const line = lines.find((l) => l.startsWith(`${file}: state hash `));
    if (!line) throw new Error(`no recorded hash for ${file}`);
    return line.split(' ').pop();
}
