// The browser build's binding under node, driven by the calls the page makes.
// Run by CTest in the web build: node --test tests/web/
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, test } from 'node:test';

import { clickNext, loadBrisko, loadTestBrisko, newGame, objectIndex, playInputs, recordedHash, rectOf, sourceDir, typeKey } from './play.mjs';

let M; // the tests' module: the page's, and the tests' own entries
let Page; // the page's module as it ships
before(async () => {
    [M, Page] = await Promise.all([loadTestBrisko(), loadBrisko()]);
});

function started() {
    const g = newGame(M);
    g.game.start();
    return g;
}

const read = (file) => readFileSync(join(sourceDir, file), 'utf8');
const TEST_ENTRIES = ['advanceTo', 'stallTo', 'now', 'nextDue', 'setWallClock', 'wallTime', 'stateDump', 'stateHash', 'runScript', 'movementTickBench'];

describe('the modules', () => {
    test('the page gets the game and the shell tables, and no entry only tests may use', () => {
        for (const name of ['Game', 'actions', 'faceMenuItems', 'viewMenu', 'largestZoom', 'drawingArea', 'wrapLines', 'layOutTextBox'])
            assert.equal(typeof Page[name], 'function', name);
        for (const name of TEST_ENTRIES) {
            assert.equal(Page[name], undefined, `the page's module has no ${name}`);
            assert.equal(typeof M[name], 'function', `the tests' module has ${name}`);
        }
    });
});

describe('start-up', () => {
    test('the title card is laid out as on the desktop', () => {
        const { game, host } = started();
        assert.deepEqual(host.size, [9000, 8700]);
        assert.deepEqual(game.area(), { w: 593, h: 540 });
        assert.deepEqual(M.drawingArea(9000, 8700), { w: 593, h: 540 });
        const rects = game.rects();
        assert.ok(rects instanceof Int32Array);
        assert.equal(rects.length, 5 * game.objectCount());
        assert.deepEqual(rectOf(game, 'pictitle'), { x: 0, y: 0, w: 600, h: 600 });
        assert.deepEqual(rectOf(game, 'cmdgo'), { x: 184, y: 488, w: 193, h: 49 });
        assert.equal(game.nextShown(), true, 'NEXT holds the focus');
        assert.equal(game.inPlay(), false);
        const next = game.look(objectIndex(game, 'cmdgo'));
        assert.deepEqual(
            { kind: next.kind, face: next.face },
            { kind: 'Button', face: { families: ['Brisko Serif', 'Liberation Serif', 'serif'], pixels: 30, bold: false, italic: false } },
        );
        assert.match(next.foreColor, /^#[0-9a-f]{6}$/);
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

    test('levels reached before are offered again, nothing else', () => {
        const { game } = started();
        const before = game.menuVersion();
        game.offerLevels([3, 99, 2.5, 'x', null]);
        assert.deepEqual([...game.levelsOffered()], [1, 3]);
        assert.ok(game.menuVersion() > before);
        game.offerLevels('not a list');
        assert.deepEqual([...game.levelsOffered()], [1, 3]);
    });
});

describe('the shell tables for the page', () => {
    test('the View menu and its items, with the browser shortcuts only', () => {
        assert.deepEqual(M.viewMenu(), { name: 'mnuView', caption: '&View', before: 'mnuInfo' });
        const items = M.faceMenuItems();
        const by = Object.fromEntries(items.map((i) => [i.command, i]));
        assert.equal(by.openReplay, undefined, 'Open Replay is the desktop\'s');
        assert.deepEqual(by.sound.shortcuts, ['Ctrl+M']);
        assert.equal(by.sound.setting, 'sound');
        assert.deepEqual(by.fullScreen.shortcuts, ['Alt+Enter'], 'F11 is the browser\'s own');
        assert.deepEqual(by.zoomIn.shortcuts, ['Ctrl++', 'Ctrl+=']);
        assert.equal(by.zoomIn.setting, null);
        // The extras' items that belong with the game's own menus.
        const elsewhere = { continue: 'mnuFile', ghost: 'mnuOptions', bestScores: 'mnuInfo' };
        assert.ok(items.every((i) => i.menu === (elsewhere[i.command] ?? 'mnuView') && i.caption.includes('&')));
    });

    test('every action has its character, its keys by name and its pad buttons', () => {
        const actions = M.actions();
        const walkLeft = actions.find((a) => a.name === 'walkLeft');
        assert.deepEqual({ character: walkLeft.character, keys: walkLeft.keys, pad: walkLeft.pad, walks: walkLeft.walks },
            { character: 52, keys: ['ArrowLeft', 'Numpad4'], pad: ['Left'], walks: true });
        assert.deepEqual(actions.find((a) => a.name === 'pause').also, [112, 80]);
        for (const a of actions) assert.ok(a.keys.length > 0 && a.caption.length > 0, a.name);
    });

    test('text and scale', () => {
        const measure = (t) => t.length;
        assert.deepEqual(M.wrapLines('one two three', 7, measure), ['one two', 'three']);
        assert.deepEqual(M.wrapLines('enormous x', 3, measure), ['enormous', 'x']);
        assert.deepEqual(M.wrapLines('a\r\nb', 10, measure), ['a', 'b']);
        assert.deepEqual(M.wrapLines('a b', 10, 'not a function'), []);
        // The read-out's digits sit in the sunken frame, their baseline on a
        // whole device pixel.
        const l = M.layOutTextBox(24, 469, 89, 25, 9.5, 2);
        assert.deepEqual({ left: l.left, top: l.top, width: l.width, height: l.height }, { left: 28, top: 472, width: 81, height: 19 });
        assert.equal(l.baseline * 2, Math.round(l.baseline * 2));
        const { game } = started();
        assert.equal(game.zoomThatFits(1300, 1200), 2);
        assert.equal(game.zoomThatFits(100, 100), 1);
        assert.equal(game.zoomThatFits(1e6, 1e6), M.largestZoom());
    });
});

describe('play through the page calls', () => {
    test('NEXT twice and a walk end in the state the native build reaches', () => {
        const text = read('tests/web/walk.bsk');
        const { game } = started();
        const checks = [];
        playInputs(M, game, text, (actual, expected, at) => checks.push([actual, expected, at]));
        assert.equal(checks.length, 1);
        for (const [actual, expected, at] of checks) assert.equal(actual, expected, at);
        // The script engine in the same module agrees.
        const run = M.runScript(text);
        assert.equal(run.ok, true, run.output);
        assert.equal(run.hash, M.stateHash(game));
    });

    for (const file of ['replays/level01.bsk', 'replays/whole_game.bsk']) {
        test(`${file} ends in the recorded hash`, () => {
            const { game, host } = started();
            playInputs(M, game, read(file), (actual, expected, at) => assert.equal(actual, expected, at));
            assert.equal(M.stateHash(game), recordedHash(file));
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
    test('keys by name type what a script types', () => {
        // [KeyboardEvent.code, KeyboardEvent.key, what a script types]
        const cases = [
            ['ArrowLeft', 'ArrowLeft', '4'],
            ['Numpad4', '4', '4'],
            ['Numpad4', 'ArrowLeft', '4'], // the keypad with NumLock off
            ['Digit6', '6', '6'],
            ['Numpad5', 'Clear', '5'],
            ['KeyZ', 'z', '0'],
            ['Numpad0', 'Insert', '0'],
            ['Space', ' ', 'space'],
            ['KeyP', 'p', 'p'],
            ['Escape', 'Escape', 'esc'],
        ];
        for (const [code, key, typed] of cases) {
            const { game } = started();
            clickNext(game);
            clickNext(game);
            M.advanceTo(game, 2000);
            assert.deepEqual(game.pressKey(code, key, false, false), { forGame: true, taken: true }, code);
            game.releaseKey(code, false);
            M.advanceTo(game, 2100);
            assert.equal(M.stateHash(game), M.runScript(`next\nnext\nwait 2000\nkey ${typed}\nwait 100\n`).hash, `${code} ${key}`);
        }
    });

    test('a key with Ctrl, Alt or Meta, a key without a character or a repeat on NEXT types nothing', () => {
        const { game } = started();
        const before = M.stateHash(game);
        assert.deepEqual(game.pressKey('Space', ' ', true, false), { forGame: false, taken: false }, 'Ctrl+Space');
        assert.deepEqual(game.pressKey('ShiftLeft', 'Shift', false, false), { forGame: false, taken: false });
        assert.deepEqual(game.pressKey('F5', 'F5', false, false), { forGame: false, taken: false });
        assert.deepEqual(game.pressKey('', '', false, false), { forGame: false, taken: false });
        assert.deepEqual(game.pressKey('Space', ' ', false, true), { forGame: true, taken: false }, 'a held Space');
        assert.equal(M.stateHash(game), before);
        assert.deepEqual(game.pressKey('Space', ' ', false, false), { forGame: true, taken: true });
        assert.notEqual(rectOf(game, 'intro'), null, 'Space pressed NEXT: the introduction shows');
    });

    test('NEXT under the mouse: held while pressed, clicked only when let go over it', () => {
        const { game } = started();
        const next = rectOf(game, 'cmdgo');
        const cmdgo = objectIndex(game, 'cmdgo');
        const [x, y] = [next.x + 5, next.y + 5];
        assert.equal(game.buttonAt(x, y), cmdgo);
        assert.equal(game.buttonAt(5, 5), -1, 'the title card is no button');
        game.takeDamage();
        assert.equal(game.mouseDown(x, y), true);
        assert.equal(game.pressed(), cmdgo);
        const damage = [...game.takeDamage()];
        assert.ok(damage.length >= 4 && damage[0] <= next.x && damage[1] <= next.y, `NEXT is painted pressed: ${damage}`);
        assert.equal(game.mouseUp(5, 5), false, 'let go elsewhere');
        assert.equal(game.pressed(), -1);
        assert.notEqual(rectOf(game, 'pictitle'), null);
        assert.equal(game.mouseDown(5, 5), false);
        assert.equal(clickNext(game), true);
        assert.notEqual(rectOf(game, 'intro'), null, 'NEXT clicked: the introduction shows');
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
        const before = M.stateHash(game);
        for (const name of ['mnuLevel(11)', 'mnuFile', 'mnuBreak1', 'no such item'])
            assert.equal(game.chooseMenu(name), false, name);
        assert.equal(M.stateHash(game), before);
    });

    test('what is not there gets a harmless answer', () => {
        const { game } = started();
        const before = M.stateHash(game);
        const now = M.now(game);
        assert.equal(game.look(-1), undefined);
        assert.equal(game.look(game.objectCount()), undefined);
        assert.equal(game.caption(100000), '');
        assert.equal(game.text(-3), '');
        assert.equal(game.mouseDown(-1e9, NaN), false);
        assert.equal(game.mouseUp(1e9, 1e9), false);
        for (const areas of ['nonsense', null, [NaN, 0, 10, 10], [0, 0, 10], { length: 1e12 }]) assert.deepEqual([...game.toPaint(areas)], [], String(areas));
        game.pictureLoaded('', 10, 10, true);
        game.pictureLoaded('nothing.gif', -5, NaN, true);
        M.advanceTo(game, NaN);
        M.stallTo(game, Infinity);
        assert.equal(M.now(game), now);
        assert.equal(M.stateHash(game), before);
        const run = M.runScript('jump around\n');
        assert.equal(run.ok, false);
        assert.match(run.output, /jump/);
    });
});

// What is painted: the changes the player can see, and nothing behind the
// title card once its picture is known to hide what lies behind it.
describe('the view', () => {
    test('behind the title card nothing is painted, nothing changes for the player, and the clock may sleep', () => {
        const { game } = started();
        const pictitle = objectIndex(game, 'pictitle');
        const cmdgo = objectIndex(game, 'cmdgo');
        assert.deepEqual([...game.takeDamage()], [0, 0, 593, 540], 'first the whole drawing area');
        assert.equal(game.cover(), -1, 'a picture not loaded hides nothing');
        game.pictureLoaded(game.look(pictitle).picture, 600, 600, true);
        assert.equal(game.cover(), pictitle);
        const painted = [...game.toPaint([0, 0, 593, 540])].filter((_, k) => k % 5 === 0);
        assert.deepEqual(painted, [pictitle, cmdgo]);
        M.advanceTo(game, 5000);
        assert.deepEqual([...game.takeDamage()], [], 'the bunnies walk unseen');
        game.pictureLoaded(game.look(pictitle).picture, 600, 600, false);
        assert.equal(game.cover(), -1, 'a picture with transparency hides nothing');
        assert.ok(game.toPaint([0, 0, 593, 540]).length / 5 > 2);
    });

    test('a paint list holds the places that changed and the objects to paint there, as takeDamage and toPaint give them', () => {
        // Two games played alike: one painted through takeDamage and
        // toPaint, one through paintList, which the page reads in the
        // module's memory.
        const a = started().game;
        const b = started().game;
        const list = (whole) => {
            const at = b.paintList(whole) >> 2;
            const h = M.HEAP32;
            const [cover, pressed, places, objects, titleLine, extras] = h.subarray(at, at + 6);
            const end = at + 6 + 4 * places;
            return { cover, pressed, titleLine, extras, places: [...h.subarray(at + 6, end)], objects: [...h.subarray(end, end + 5 * objects)] };
        };
        // The next paint of each, beside each other.
        const step = (what) => {
            const places = [...a.takeDamage()];
            assert.equal(b.damaged(), places.length > 0, what);
            const got = list(false);
            assert.deepEqual(got.places, places, what);
            assert.deepEqual(got.objects, [...a.toPaint(places)], what);
            assert.deepEqual([got.cover, got.pressed, got.titleLine, got.extras], [a.cover(), a.pressed(), a.titleLine() === null ? 0 : 1, a.extraLines().length > 0 || a.ghost() !== null ? 1 : 0], what);
            return got;
        };
        // Start-up: the whole drawing area, the title card and its line.
        const first = list(false);
        assert.deepEqual(first.places, [...a.takeDamage()]);
        assert.deepEqual(first.objects, [...a.toPaint(first.places)]);
        assert.equal(first.titleLine, 1);
        assert.equal(b.damaged(), false, 'the paint took what changed');
        // NEXT held down, then into play, the bunnies walking, Brisko walking.
        const next = rectOf(a, 'cmdgo');
        for (const g of [a, b]) g.mouseDown(next.x + 5, next.y + 5);
        assert.equal(step('NEXT held').pressed, objectIndex(a, 'cmdgo'));
        for (const g of [a, b]) {
            g.mouseUp(next.x + 5, next.y + 5);
            clickNext(g);
        }
        let played = 0;
        for (let t = 1; t <= 40; ++t) {
            if (t === 10) for (const g of [a, b]) g.pressKey('ArrowRight', '', false, false);
            for (const g of [a, b]) M.advanceTo(g, M.now(g) + 25);
            if (step(`tick ${t}`).objects.length) ++played;
        }
        assert.ok(played > 10, `the bunnies and Brisko are painted as they walk (${played} paints)`);
        // Everything: the whole area, whatever changed.
        const whole = list(true);
        assert.deepEqual(whole.places, [0, 0, 593, 540]);
        assert.deepEqual(whole.objects, [...a.toPaint([0, 0, 593, 540])]);
        assert.equal(M.stateHash(a), M.stateHash(b));
    });

    test('the title card carries the line of the keys in use, in its place, and only while it shows', () => {
        const { game } = started();
        const line = game.titleLine();
        assert.deepEqual([line.x, line.y, line.w, line.h], [11, 450, 570, 22]);
        assert.equal(line.text, 'Arrows or keypad: walk and climb   Z or Keypad 0: jump   Space: throw an acorn   Esc or P: pause');
        assert.ok(line.largest >= line.smallest);
        clickNext(game);
        assert.equal(game.titleLine(), null, 'the card has gone');
    });
});

// The desktop window's rules in wall time: the test's clock is a number here.
describe('the window in wall time', () => {
    function windowAt(smooth = true) {
        const g = newGame(M);
        g.wall = 0;
        M.setWallClock(g.game, () => g.wall);
        g.game.setRunning(true);
        g.game.setSmoothWalking(smooth);
        g.game.start();
        return g;
    }
    // Wakes the game whenever it asks, up to wall time `until`.
    function runUntil(g, until) {
        for (let wait = g.game.plan(); wait >= 0 && g.wall + wait <= until; wait = g.game.plan()) {
            g.wall += wait;
            g.game.wake();
        }
        g.wall = until;
    }
    const walk = (n) => 'next\nnext\n' + 'key 6\nticks 1\n'.repeat(n);

    test('a walk key held walks on every movement tick, as the same keys typed in a script', () => {
        const g = windowAt();
        clickNext(g.game);
        clickNext(g.game);
        assert.equal(g.game.pressKey('ArrowRight', 'ArrowRight', false, false).taken, true);
        runUntil(g, 250);
        assert.deepEqual(g.game.pressKey('ArrowRight', 'ArrowRight', false, true), { forGame: true, taken: false }, 'the repeat is not typed');
        runUntil(g, 500);
        g.game.releaseKey('ArrowRight', false);
        runUntil(g, 1000);
        assert.equal(M.now(g.game), 1000);
        assert.equal(M.stateHash(g.game), M.runScript(walk(10) + 'ticks 10\n').hash);
    });

    test('without smooth walking a key typed once takes one step', () => {
        const g = windowAt(false);
        clickNext(g.game);
        clickNext(g.game);
        g.game.pressKey('ArrowRight', 'ArrowRight', false, false);
        runUntil(g, 1000);
        assert.equal(M.stateHash(g.game), M.runScript(walk(1) + 'ticks 19\n').hash);
    });

    test('a covered scene where nothing is seen to change sleeps, and plays what it slept through', () => {
        const g = windowAt();
        // The title card covers the scene; the bunnies patrol behind it.
        g.game.pictureLoaded('pictitle.jpg', 600, 600, true);
        g.game.takeDamage();
        const wait = () => g.game.plan();
        assert.ok(wait() > 0 && wait() <= 50);
        for (let i = 0; i < 10; i++) {
            g.wall += wait();
            g.game.wake();
        }
        assert.equal(M.now(g.game), 500);
        assert.ok(wait() >= 4900, `sleeps ${wait()} ms`);
        g.wall += wait();
        g.game.wake();
        assert.equal(M.now(g.game), g.wall);
        assert.equal(M.stateHash(g.game), M.runScript(`wait ${g.wall}\n`).hash, 'every tick on time');
        // A key ends the quiet: the next tick is woken on time.
        g.game.pressKey('Space', ' ', false, false);
        assert.equal(wait(), M.nextDue(g.game) - M.now(g.game));
    });

    test('wall time that ran on while away is caught up, each late timer once', () => {
        const g = windowAt();
        clickNext(g.game);
        clickNext(g.game);
        g.wall = 10000;
        g.game.wake();
        assert.equal(M.now(g.game), 10000);
        assert.equal(M.stateHash(g.game), M.runScript('next\nnext\nstall 10000\n').hash);
    });

    test('a menu held open or a hidden page stops the clock where it stood', () => {
        const g = windowAt();
        clickNext(g.game);
        clickNext(g.game);
        runUntil(g, 500);
        g.game.setMenuOpen(true);
        g.wall = 5000;
        assert.equal(g.game.plan(), -1);
        assert.equal(g.game.chooseMenu('mnuKeys'), true);
        assert.equal(M.now(g.game), 500, 'no tick is owed for the time the menu was open');
        g.game.setMenuOpen(false);
        g.game.setRunning(false);
        g.wall = 9000;
        g.game.wake();
        assert.equal(M.now(g.game), 500);
        g.game.setRunning(true);
        runUntil(g, 9500);
        assert.equal(M.now(g.game), 1000);
        assert.equal(g.host.boxes.length, 1);
    });

    test('the player leaving pauses the game in play, unless turned off', () => {
        for (const away of [true, false]) {
            const g = windowAt();
            g.game.setPauseWhenAway(away);
            g.game.playerLeft();
            assert.equal(rectOf(g.game, 'lblPause'), null, 'not in play: nothing to pause');
            clickNext(g.game);
            clickNext(g.game);
            runUntil(g, 2000);
            assert.equal(g.game.inPlay(), true);
            g.game.playerLeft();
            assert.equal(g.game.inPlay(), !away);
        }
    });

    test('after Exit nothing goes into the game', () => {
        const g = windowAt();
        assert.equal(g.game.chooseMenu('mnuExit'), true);
        assert.equal(g.game.quit(), true);
        assert.equal(g.game.pressKey('Space', ' ', false, false).taken, false);
        assert.equal(clickNext(g.game), false);
        assert.equal(g.game.plan(), -1);
    });
});
