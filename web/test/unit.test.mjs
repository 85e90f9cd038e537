// The page's parts that need no browser: the menu bar's captions and
// shortcuts, the menus built from the game's tables, the kept choices and
// the CSS font of a face.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { accessParts, shortcutMatches } from '../menubar.js';
import { menuEntries } from '../menus.js';
import { Settings } from '../storage.js';
import { cssFont } from '../widgets.js';

describe('menu bar', () => {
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
        assert.ok(shortcutMatches('Alt+Enter', { ...ev('Enter', false), altKey: true }));
        assert.ok(!shortcutMatches('', ev('n')));
    });
});

describe('menus', () => {
    // A game with File (New, a separator, Exit), Options and Information.
    const game = {
        menus: () => [
            { name: 'mnuFile', caption: '&File', shortcut: '', enabled: true, parent: -1 },
            { name: 'mnunew', caption: '&New', shortcut: 'Ctrl+N', enabled: true, parent: 0 },
            { name: 'mnuBreak1', caption: '-', shortcut: '', enabled: true, parent: 0 },
            { name: 'mnuExit', caption: 'E&xit', shortcut: 'Ctrl+X', enabled: true, parent: 0 },
            { name: 'mnuOptions', caption: '&Options', shortcut: '', enabled: true, parent: -1 },
            { name: 'mnuInfo', caption: '&Information', shortcut: '', enabled: false, parent: -1 },
        ],
    };
    const item = (command, menu, separatorBefore, setting = null) => ({
        command, name: 'mnu' + command, caption: '&' + command, menu, shortcuts: [`Ctrl+${command[0]}`], setting, separatorBefore,
    });
    const M = {
        viewMenu: () => ({ name: 'mnuView', caption: '&View', before: 'mnuInfo' }),
        faceMenuItems: () => [
            item('sound', 'mnuView', false, 'sound'),
            item('zoomIn', 'mnuView', true),
            item('fullScreen', 'mnuView', true, 'fullScreen'),
            item('about', 'mnuFile', true),
            item('lost', 'mnuNowhere', false),
        ],
    };

    it('puts the View menu where the table says and the page\'s items in their menus', () => {
        const entries = menuEntries(game, M, (c) => c !== 'fullScreen');
        const names = entries.map((e) => e.name);
        assert.deepEqual(names, [
            'mnuFile', 'mnunew', 'mnuBreak1', 'mnuExit', 'mnuaboutBreak', 'mnuabout', 'mnuOptions',
            'mnuView', 'mnusound', 'mnuzoomInBreak', 'mnuzoomIn', 'mnuInfo',
        ]);
        const parent = (name) => entries[entries.find((e) => e.name === name).parent]?.name;
        assert.equal(parent('mnuExit'), 'mnuFile');
        assert.equal(parent('mnuabout'), 'mnuFile');
        assert.equal(parent('mnuzoomIn'), 'mnuView');
        assert.equal(parent('mnuInfo'), undefined);
        const sound = entries.find((e) => e.name === 'mnusound');
        assert.deepEqual({ own: sound.own, setting: sound.setting, shortcuts: sound.shortcuts }, { own: true, setting: 'sound', shortcuts: ['Ctrl+s'] });
        const exit = entries.find((e) => e.name === 'mnuExit');
        assert.deepEqual({ own: exit.own, shortcuts: exit.shortcuts }, { own: false, shortcuts: ['Ctrl+X'] });
        assert.equal(entries.find((e) => e.name === 'mnuInfo').enabled, false);
    });

    it('puts the View menu last when the menu it goes before is missing', () => {
        const noInfo = { menus: () => game.menus().slice(0, 5) };
        const tops = menuEntries(noInfo, M, () => true).filter((e) => e.parent === -1);
        assert.deepEqual(tops.map((e) => e.name), ['mnuFile', 'mnuOptions', 'mnuView']);
    });
});

describe('kept choices', () => {
    const store = new Map();
    globalThis.localStorage = {
        getItem: (k) => (store.has(k) ? store.get(k) : null),
        setItem: (k, v) => store.set(k, String(v)),
    };
    const settings = new Settings({ smoothWalking: () => true, pauseWhenAway: () => false });

    it('reads what was kept, and a value of the wrong kind as none', () => {
        const cases = [
            // [key, stored, read]
            ['sound', undefined, () => settings.flag('sound'), true],
            ['sound', 'false', () => settings.flag('sound'), false],
            ['smoothWalking', '"yes"', () => settings.flag('smoothWalking'), true],
            ['pauseWhenAway', 'not json', () => settings.flag('pauseWhenAway'), false],
            ['zoom', '3', () => settings.zoom(), 3],
            ['zoom', '2.5', () => settings.zoom(), 0],
            ['zoom', '-1', () => settings.zoom(), 0],
            ['levelsReached', '[3, 99, "x", 1.5]', () => settings.levelsReached(), [3, 99]],
            ['levelsReached', '{"3": true}', () => settings.levelsReached(), []],
        ];
        for (const [key, stored, read, want] of cases) {
            store.clear();
            if (stored !== undefined) store.set('brisko.' + key, stored);
            assert.deepEqual(read(), want, `${key} = ${stored}`);
        }
    });

    it('keeps choices, and a browser that keeps nothing plays on', () => {
        store.clear();
        settings.setFlag('sound', false);
        settings.setZoom(2);
        assert.equal(store.get('brisko.sound'), 'false');
        assert.equal(settings.zoom(), 2);
        const kept = globalThis.localStorage;
        globalThis.localStorage = { getItem: () => { throw new Error('refused'); }, setItem: () => { throw new Error('refused'); } };
        assert.equal(settings.flag('sound'), true);
        settings.setFlag('sound', false);
        globalThis.localStorage = kept;
    });
});

describe('widgets', () => {
    it('writes a face as a CSS font, generic families unquoted', () => {
        assert.equal(cssFont({ families: ['Liberation Serif', 'serif'], pixels: 21, bold: true, italic: false }), 'bold 21px "Liberation Serif", serif');
        assert.equal(cssFont({ families: ['Liberation Serif', 'serif'], pixels: 96, bold: false, italic: true }), 'italic 96px "Liberation Serif", serif');
    });
});
