// The page's parts that need no browser: the key map, the menu captions and
// the painter's arithmetic.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { keyToChar } from '../input.js';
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
