// Loads the browser build under node and plays scripts through the same calls
// the page makes: clicks on NEXT, typed keys, menu choices and the clock.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = resolve(process.env.BRISKO_WEB_BUILD || join(sourceDir, 'build-web'));

// The module, with the .wasm handed over as bytes: node has no fetch of files.
export async function loadBrisko() {
    const { default: createBrisko } = await import(pathToFileURL(join(buildDir, 'brisko.mjs')).href);
    return createBrisko({ wasmBinary: readFileSync(join(buildDir, 'brisko.wasm')) });
}

// A game on a host that keeps what the game asks of it.
export function newGame(M) {
    const host = { boxes: [], quits: 0, size: null, cues: [] };
    const game = new M.Game({
        msgBox(caption, text) { host.boxes.push([caption, text]); },
        quit() { host.quits++; },
        setWindowSize(w, h) { host.size = [w, h]; },
        cue(name) { host.cues.push(name); },
    });
    return { game, host };
}

export function objectIndex(game, name) {
    for (let i = 0; i < game.objectCount(); i++) if (game.look(i).name === name) return i;
    return -1;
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
// game as the page would; `expect hash` lines are checked through `check`,
// the other expectations are the script engine's business.
export function playInputs(game, text, check) {
    const cmdgo = objectIndex(game, 'cmdgo');
    text.split('\n').forEach((raw, n) => {
        const line = raw.trim();
        if (line === '' || line.startsWith('#')) return;
        const [op, arg, value] = line.split(/\s+/);
        const at = `line ${n + 1}: ${line}`;
        switch (op) {
            case 'format': break;
            case 'next': if (!game.click(cmdgo)) throw new Error(`${at}: NEXT not shown`); break;
            case 'key': game.key(keyCode(arg), false); break;
            case 'menu': game.chooseMenu(arg); break;
            case 'ticks': game.advanceTo(game.now() + 50 * Number(arg)); break;
            case 'wait': game.advanceTo(game.now() + Number(arg)); break;
            case 'stall': game.catchUpTo(game.now() + Number(arg)); break;
            case 'expect': if (arg === 'hash') check(game.stateHash(), value, at); break;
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
