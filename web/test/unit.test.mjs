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
    // The game's side of the settings: its text "name=0|1" a line, its defaults.
    const game = () => {
        const values = { sound: 1, smoothWalking: 1, pauseWhenAway: 0 };
        return {
            loadSettings(text) {
                for (const line of text.split('\n')) {
                    const [name, v] = line.split('=');
                    if (name in values) values[name] = v === 'true' ? 1 : 0;
                }
            },
            setting: (name) => values[name] ?? 0,
            setSetting: (name, v) => (values[name] = v),
            settingsText: () => Object.entries(values).map(([k, v]) => `${k}=${v ? 'true' : 'false'}`).join('\n'),
        };
    };

    it('reads what was kept, the tick boxes of an earlier visit once, and a value of the wrong kind as none', () => {
        const cases = [
            // [what is stored, read, want]
            [{}, (s) => s.flag('sound'), true],
            [{ settings: '"sound=false"' }, (s) => s.flag('sound'), false],
            [{ settings: '"sound=false"', sound: 'true' }, (s) => s.flag('sound'), false],
            [{ sound: 'false' }, (s) => s.flag('sound'), false],
            [{ smoothWalking: '"yes"' }, (s) => s.flag('smoothWalking'), true],
            [{ settings: '42', sound: 'false' }, (s) => s.flag('sound'), false],
            [{ pauseWhenAway: 'not json' }, (s) => s.flag('pauseWhenAway'), false],
            [{ zoom: '3' }, (s) => s.zoom(), 3],
            [{ zoom: '2.5' }, (s) => s.zoom(), 0],
            [{ zoom: '-1' }, (s) => s.zoom(), 0],
            [{ levelsReached: '[3, 99, "x", 1.5]' }, (s) => s.levelsReached(), [3, 99]],
            [{ levelsReached: '{"3": true}' }, (s) => s.levelsReached(), []],
        ];
        for (const [stored, read, want] of cases) {
            store.clear();
            for (const [k, v] of Object.entries(stored)) store.set('brisko.' + k, v);
            assert.deepEqual(read(new Settings(game())), want, JSON.stringify(stored));
        }
    });

    it('keeps choices in the settings text, and a browser that keeps nothing plays on', () => {
        store.clear();
        const settings = new Settings(game());
        settings.setFlag('sound', false);
        settings.setZoom(2);
        assert.match(JSON.parse(store.get('brisko.settings')), /^sound=false$/m);
        assert.equal(new Settings(game()).flag('sound'), false);
        assert.equal(settings.zoom(), 2);
        const kept = globalThis.localStorage;
        globalThis.localStorage = { getItem: () => { throw new Error('refused'); }, setItem: () => { throw new Error('refused'); } };
        const refused = new Settings(game());
        assert.equal(refused.flag('sound'), true);
        refused.setFlag('sound', false);
        assert.equal(refused.flag('sound'), false, 'the choice holds for the visit');
        globalThis.localStorage = kept;
    });
});

describe('widgets', () => {
    it('writes a face as a CSS font, generic families unquoted', () => {
        assert.equal(cssFont({ families: ['Liberation Serif', 'serif'], pixels: 21, bold: true, italic: false }), 'bold 21px "Liberation Serif", serif');
        assert.equal(cssFont({ families: ['Liberation Serif', 'serif'], pixels: 96, bold: false, italic: true }), 'italic 96px "Liberation Serif", serif');
    });
});
