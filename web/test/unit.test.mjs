// The page's parts that need no browser: the key map, smooth walking, the
// clock policy, the menu captions and the painter's arithmetic.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { ClockPolicy, QUIET_SLEEP_MS, QUIET_WAKES } from '../clock.js';
import { HeldKeys, keyToChar } from '../input.js';
import { accessParts, shortcutMatches } from '../menus.js';
import { pixelRect, wrapLines, cssFont } from '../painter.js';

describe('keys', () => {
    it('types the characters the desktop types', () => {
        const cases = [
            // [key, code, expected]
            ['8', 'Numpad8', 56], // keypad, NumLock on
            ['ArrowUp', 'Numpad8', 56], // keypad, NumLock off
            ['ArrowLeft', 'Numpad4', 52],
            ['ArrowRight', 'Numpad6', 54],
            ['ArrowDown', 'Numpad2', 50],
            ['Clear', 'Numpad5', 53],
            ['Insert', 'Numpad0', 48],
            ['Home', 'Numpad7', null],
            ['ArrowDown', 'ArrowDown', 50], // a laptop's arrows
            ['6', 'Digit6', 54], // top row
            ['z', 'KeyZ', 48],
            ['Z', 'KeyZ', 48],
            [' ', 'Space', 32],
            ['Escape', 'Escape', 27],
            ['Enter', 'Enter', 13],
            ['Enter', 'NumpadEnter', 13],
            ['p', 'KeyP', 112],
            ['P', 'KeyP', 80],
            ['Insert', 'Insert', null], // only the keypad's Insert jumps
            ['Shift', 'ShiftLeft', null],
            ['F5', 'F5', null],
            ['😀', '', null],
        ];
        for (const [key, code, want] of cases) assert.equal(keyToChar({ key, code }), want, `${key} on ${code}`);
        assert.equal(keyToChar({ key: 'n', code: 'KeyN', ctrlKey: true }), null, 'Ctrl+N is a menu command');
    });

    it('walks on held keys, newest first, and swallows their repeats', () => {
        const h = new HeldKeys();
        assert.equal(h.press('Numpad6', 54, false), true);
        assert.equal(h.beforeMoveTick(), null, 'the press has typed for this tick');
        assert.equal(h.beforeMoveTick(), 54);
        assert.equal(h.press('Numpad6', 54, true), false, 'the repeat is not typed');
        assert.equal(h.press('Numpad8', 56, false), true);
        h.release('Numpad8');
        assert.equal(h.beforeMoveTick(), 54, 'let go, the key held before takes over at once');
        assert.equal(h.press('Space', 32, true), true, 'other keys keep their repeats');
        h.releaseAll();
        assert.equal(h.holding(), false);
        assert.equal(h.beforeMoveTick(), null);
        h.setEnabled(false);
        assert.equal(h.press('Numpad6', 54, true), true, 'turned off, every key event types');
        assert.equal(h.holding(), false);
    });
});

// A game clock with timers, as the core keeps it: every tick on time, or each
// late timer once at the end and on from there.
function fakeGame(timers) {
    const g = {
        t: 0,
        fired: [],
        timers: timers.map(([name, interval]) => ({ name, interval, due: interval, enabled: true })),
        now: () => g.t,
        nextDue: () => Math.min(...g.timers.filter((x) => x.enabled).map((x) => x.due), Infinity),
        advanceTo(to) {
            for (;;) {
                const next = g.timers.filter((x) => x.enabled && x.due <= to).sort((a, b) => a.due - b.due)[0];
                if (!next) break;
                g.t = next.due;
                g.fired.push([next.name, g.t]);
                next.due += next.interval;
            }
            g.t = to;
        },
        catchUpTo(to) {
            g.t = to;
            for (const x of g.timers)
                if (x.enabled && x.due <= to) {
                    g.fired.push([x.name, to]);
                    x.due = to + x.interval;
                }
        },
    };
    return g;
}

describe('clock', () => {
    it('follows wall time with the catch-up rule and stands still while a menu is open', () => {
        let wall = 1000;
        const g = fakeGame([['move', 50]]);
        const c = new ClockPolicy(g, () => wall);
        c.start();
        wall += 120;
        c.catchUp();
        assert.deepEqual(g.fired, [['move', 120]], 'a late timer fires once, at wall time');
        assert.deepEqual(c.plan(() => false), { at: 170, in: 50 });
        c.setMenuOpen(true);
        wall += 5000;
        c.catchUp();
        assert.equal(g.now(), 120, 'nothing moves under a menu');
        assert.equal(c.plan(() => false), null);
        c.setMenuOpen(false);
        wall += 10;
        c.catchUp();
        assert.equal(g.now(), 130, 'no tick is owed for the time the menu was open');
    });

    it('sleeps under a cover after quiet wakes and then plays every tick on time', () => {
        let wall = 0;
        const g = fakeGame([['bunny', 50]]);
        const c = new ClockPolicy(g, () => wall);
        c.start();
        for (let i = 0; i < QUIET_WAKES; ++i) {
            const w = c.plan(() => true);
            assert.equal(w.in, 50, 'every tick is woken for until the wakes are quiet');
            wall = w.at;
            c.catchUp();
            c.woke(false);
        }
        const sleep = c.plan(() => true);
        assert.equal(sleep.in, QUIET_SLEEP_MS);
        assert.equal(c.plan(() => false).at, sleep.at, 'a sleep once planned holds');
        g.fired = [];
        wall = sleep.at;
        c.catchUp();
        assert.equal(g.fired.length, QUIET_SLEEP_MS / 50);
        assert.ok(g.fired.every(([, t], i) => t === 550 + 50 * i), 'each tick slept through came on time');
        c.woke(false);
        assert.equal(c.plan(() => false).in, 50, 'uncovered, the next tick is woken for');
    });

    it('lets a held key speak one millisecond before each movement tick', () => {
        const g = fakeGame([['move', 50]]);
        const c = new ClockPolicy(g, () => 0);
        const spoke = [];
        let holding = true;
        c.setBeforeTick(
            () => g.timers[0].due,
            () => holding,
            () => spoke.push(g.now()),
        );
        c.playTo(160, true);
        assert.deepEqual(spoke, [49, 99, 149]);
        assert.deepEqual(g.fired.map(([, t]) => t), [50, 100, 150]);
        spoke.length = 0;
        c.playTo(400, false);
        assert.deepEqual(spoke, [199], 'catching up, the late tick fires once');
        holding = false;
        c.playTo(500, true);
        assert.equal(spoke.length, 1, 'nothing held, nothing typed');
    });
});

describe('menus', () => {
    it('reads access keys and shortcuts', () => {
        assert.deepEqual(accessParts('E&xit'), { before: 'E', key: 'x', after: 'it', text: 'Exit' });
        assert.deepEqual(accessParts('Fish && &Chips').text, 'Fish & Chips');
        assert.equal(accessParts('Fish && &Chips').key, 'C');
        assert.equal(accessParts('-').key, '');
        const ev = (key, ctrlKey = true) => ({ key, ctrlKey, altKey: false, shiftKey: false, metaKey: false });
        assert.ok(shortcutMatches('Ctrl+N', ev('n')));
        assert.ok(!shortcutMatches('Ctrl+N', ev('n', false)));
        assert.ok(shortcutMatches('Ctrl++', ev('+')));
        assert.ok(shortcutMatches('Ctrl+-', ev('-')));
        assert.ok(!shortcutMatches('', ev('n')));
    });
});

describe('painter', () => {
    it('turns twips into pixels as the desktop does', () => {
        assert.deepEqual(pixelRect(360, 7035, 1335, 375), { x: 24, y: 469, w: 89, h: 25 });
        assert.deepEqual(pixelRect(-480, -120, 10200, 9060), { x: -32, y: -8, w: 680, h: 604 });
        assert.equal(pixelRect(0, 0, 0, 100), null);
        assert.equal(pixelRect(NaN, 0, 10, 10), null);
        assert.equal(cssFont({ name: 'Times New Roman', size: 15.75, bold: true }).split(' ')[1], '21px');
        assert.match(cssFont({ name: 'Times New Roman', size: 72, italic: true }), /^italic 96px "Brisko Serif"/);
    });

    it('breaks text between words', () => {
        const measure = (t) => t.length;
        assert.deepEqual(wrapLines('one two three', 7, measure), ['one two', 'three']);
        assert.deepEqual(wrapLines('enormous x', 3, measure), ['enormous', 'x']);
        assert.deepEqual(wrapLines('a\nb', 10, measure), ['a', 'b']);
    });
});
