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

// The desktop window's rules in wall time: the page's clock is a number here.
describe('the window in wall time', () => {
    function windowAt(smooth = true) {
        const g = newGame(M);
        g.wall = 0;
        g.game.setWallClock(() => g.wall);
        g.game.setSmoothWalking(smooth);
        g.game.start();
        return g;
    }
    // Wakes the game whenever it asks, up to wall time `until`.
    function runUntil(g, until) {
        for (let wait = g.game.plan(false); wait >= 0 && g.wall + wait <= until; wait = g.game.plan(false)) {
            g.wall += wait;
            g.game.wake();
        }
        g.wall = until;
    }
    function intoLevel1(g) {
        const cmdgo = objectIndex(g.game, 'cmdgo');
        for (let i = 0; i < 2; i++) {
            assert.equal(g.game.mouseDown(cmdgo), true);
            assert.equal(g.game.mouseUp(cmdgo), true);
        }
    }
    const walk = (n) => 'next\nnext\n' + 'key 6\nticks 1\n'.repeat(n);

    test('a walk key held walks on every movement tick, as the same keys typed in a script', () => {
        const g = windowAt();
        intoLevel1(g);
        assert.equal(g.game.pressKey(1, 54, false), true);
        runUntil(g, 250);
        assert.equal(g.game.pressKey(1, 54, true), false, 'the repeat is not typed');
        runUntil(g, 500);
        g.game.releaseKey(1, false);
        runUntil(g, 1000);
        assert.equal(g.game.now(), 1000);
        assert.equal(g.game.stateHash(), M.runScript(walk(10) + 'ticks 10\n').hash);
    });

    test('without smooth walking a key typed once takes one step', () => {
        const g = windowAt(false);
        intoLevel1(g);
        g.game.pressKey(1, 54, false);
        runUntil(g, 1000);
        assert.equal(g.game.stateHash(), M.runScript(walk(1) + 'ticks 19\n').hash);
    });

    test('a covered scene where nothing is seen to change sleeps, and plays what it slept through', () => {
        const g = windowAt();
        // The title card covers the scene; the bunnies patrol behind it.
        const wait = () => g.game.plan(true);
        assert.ok(wait() > 0 && wait() <= 50);
        for (let i = 0; i < 10; i++) {
            g.wall += wait();
            g.game.wake(() => false);
        }
        assert.equal(g.game.now(), 500);
        assert.ok(wait() >= 4900, `sleeps ${wait()} ms`);
        assert.equal(g.game.plan(false), wait(), 'a planned sleep holds');
        g.wall += wait();
        g.game.wake(() => false);
        assert.equal(g.game.now(), g.wall);
        assert.equal(g.game.stateHash(), M.runScript(`wait ${g.wall}\n`).hash, 'every tick on time');
        // A key ends the quiet: the next tick is woken on time.
        g.game.pressKey(3, 32, false);
        assert.equal(wait(), g.game.nextDue() - g.game.now());
    });

    test('wall time that ran on while away is caught up, each late timer once', () => {
        const g = windowAt();
        intoLevel1(g);
        g.wall = 10000;
        g.game.wake();
        assert.equal(g.game.now(), 10000);
        assert.equal(g.game.stateHash(), M.runScript('next\nnext\nstall 10000\n').hash);
    });

    test('a menu held open or a hidden page stops the clock where it stood', () => {
        const g = windowAt();
        intoLevel1(g);
        runUntil(g, 500);
        g.game.setMenuOpen(true);
        g.wall = 5000;
        assert.equal(g.game.plan(false), -1);
        assert.equal(g.game.chooseNow('mnuKeys'), true);
        assert.equal(g.game.now(), 500, 'no tick is owed for the time the menu was open');
        g.game.setMenuOpen(false);
        g.game.setRunning(false);
        g.wall = 9000;
        g.game.wake();
        assert.equal(g.game.now(), 500);
        g.game.setRunning(true);
        runUntil(g, 9500);
        assert.equal(g.game.now(), 1000);
        assert.equal(g.host.boxes.length, 1);
    });

    test('after Exit nothing goes into the game', () => {
        const g = windowAt();
        assert.equal(g.game.chooseNow('mnuExit'), true);
        assert.equal(g.game.quit(), true);
        assert.equal(g.game.pressKey(1, 32, false), false);
        assert.equal(g.game.key(32, false), false);
        assert.equal(g.game.click(objectIndex(g.game, 'cmdgo')), false);
        assert.equal(g.game.plan(false), -1);
    });
});
