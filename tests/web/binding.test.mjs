// The browser build's binding under node, driven by the calls the page makes.
// Run by CTest in the web build: node --test tests/web/
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, test } from 'node:test';

import { loadBrisko, newGame, objectIndex, playInputs, recordedHash, sourceDir } from './play.mjs';

let M;
before(async () => { M = await loadBrisko(); });

function started() {
    const g = newGame(M);
    g.game.start();
    return g;
}

const read = (file) => readFileSync(join(sourceDir, file), 'utf8');

describe('start-up', () => {
    test('the title card is laid out as on the desktop', () => {
        const { game, host } = started();
        assert.deepEqual(host.size, [9000, 8700]);
        const n = game.objectCount();
        const geometry = game.geometry();
        assert.ok(geometry instanceof Float64Array);
        assert.equal(geometry.length, 5 * n);
        const title = objectIndex(game, 'pictitle');
        assert.equal(geometry[5 * title + 4], 1, 'the title card is shown');
        assert.deepEqual([...geometry.subarray(5 * title + 2, 5 * title + 4)], [9000, 9000]);
        const cmdgo = game.look(objectIndex(game, 'cmdgo'));
        assert.equal(cmdgo.kind, 'Button');
        assert.equal(cmdgo.focusable, true);
        assert.equal(game.focus(), objectIndex(game, 'cmdgo'));
        const order = game.backToFront();
        assert.ok(order instanceof Int32Array);
        assert.deepEqual([...order].sort((a, b) => a - b), [...Array(n).keys()], 'every object painted once');
        assert.ok(game.nextDue() === -1 || game.nextDue() >= game.now());
    });

    test('the menus come with their captions, parents and states', () => {
        const { game } = started();
        const menus = game.menus();
        const at = (name) => menus.findIndex((m) => m.name === name);
        assert.deepEqual(menus[at('mnunew')], { name: 'mnunew', caption: '&New', shortcut: 'Ctrl+N', enabled: true, parent: at('mnuFile') });
        assert.equal(menus[at('mnuFile')].parent, -1);
        assert.equal(menus[at('mnuBreak1')].caption, '-');
        assert.equal(menus[at('mnuLevel(1)')].enabled, true);
        assert.equal(menus[at('mnuLevel(11)')].enabled, false);
    });
});

describe('play through the page calls', () => {
    test('NEXT twice and a walk end in the state the native build reaches', () => {
        const text = read('tests/web/walk.bsk');
        const { game } = started();
        const checks = [];
        playInputs(game, text, (actual, expected, at) => checks.push([actual, expected, at]));
        assert.equal(checks.length, 1);
        for (const [actual, expected, at] of checks) assert.equal(actual, expected, at);
        // The script engine in the same module agrees.
        const run = game.runScript(text);
        assert.equal(run.ok, true, run.output);
        assert.equal(run.hash, game.stateHash());
    });

    for (const file of ['replays/level01.bsk', 'replays/whole_game.bsk']) {
        test(`${file} ends in the recorded hash`, () => {
            const { game, host } = started();
            playInputs(game, read(file), (actual, expected, at) => assert.equal(actual, expected, at));
            assert.equal(game.stateHash(), recordedHash(file));
            assert.equal(host.quits, 0);
        });
    }

    test('the script engine plays a replay with every check', () => {
        const run = M.runScript(read('replays/level05.bsk'));
        assert.equal(run.ok, true, run.output);
        assert.equal(run.hash, recordedHash('replays/level05.bsk'));
    });
});

describe('keys, clicks and menus', () => {
    test('Space presses the focused NEXT, but not when held', () => {
        const { game } = started();
        const intro = objectIndex(game, 'intro');
        const before = game.stateHash();
        assert.equal(game.key(32, true), false);
        assert.equal(game.stateHash(), before);
        assert.equal(game.key(32, false), true);
        assert.equal(game.geometry()[5 * intro + 4], 1, 'the introduction is shown');
    });

    test('help boxes and Exit reach the host', () => {
        const { game, host } = started();
        assert.equal(game.chooseMenu('mnuKeys'), true);
        assert.equal(host.boxes.length, 1);
        assert.ok(host.boxes[0][1].length > 0);
        assert.equal(game.chooseMenu('mnuExit'), true);
        assert.equal(host.quits, 1);
    });

    test('a disabled item, a heading or a separator does nothing', () => {
        const { game } = started();
        const before = game.stateHash();
        for (const name of ['mnuLevel(11)', 'mnuFile', 'mnuBreak1', 'no such item'])
            assert.equal(game.chooseMenu(name), false, name);
        assert.equal(game.stateHash(), before);
    });

    test('what is not there gets a harmless answer', () => {
        const { game } = started();
        const before = game.stateHash();
        const now = game.now();
        assert.equal(game.look(-1), undefined);
        assert.equal(game.look(game.objectCount()), undefined);
        assert.equal(game.caption(100000), '');
        assert.equal(game.text(-3), '');
        assert.equal(game.click(-1), false);
        assert.equal(game.click(objectIndex(game, 'pictitle')), false, 'a picture is not a button');
        assert.equal(game.key(-5, false), false);
        assert.equal(game.key(70000, false), false);
        game.advanceTo(NaN);
        game.catchUpTo(Infinity);
        assert.equal(game.now(), now);
        assert.equal(game.stateHash(), before);
        const run = game.runScript('jump around\n');
        assert.equal(run.ok, false);
        assert.match(run.output, /jump/);
    });
});
