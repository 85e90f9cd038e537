// The site as a player's browser gets it, in headless Chromium: the fonts cut
// to the characters the game draws, with the metrics of the whole faces.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launch, openGame, readReplay, root, serve, site } from './harness.mjs';

let browser;

before(async () => {
    browser = await launch();
});

after(async () => {
    await browser?.close();
});

describe('the fonts', () => {
    // The characters of each cut face, read with fontTools.
    function characters(face) {
        const out = execFileSync('/usr/bin/python3', [
            '-c',
            'import sys, json; from fontTools.ttLib import TTFont\n' +
                'f = TTFont(sys.argv[1]); print(json.dumps({"chars": sorted(f.getBestCmap()), "names": [n.toUnicode() for n in f["name"].names if n.nameID in (1, 4, 6, 16)]}))',
            join(site, 'fonts', `LiberationSerif-${face}.woff2`),
        ]);
        const { chars, names } = JSON.parse(out);
        return { chars: new Set(chars.map((c) => String.fromCodePoint(c))), names };
    }

    it('have every character the game draws in them, the whole faces\' metrics, and a name of their own', async () => {
        const steps = readReplay(join(root, 'replays/whole_game.bsk'));
        const want = readFileSync(join(root, 'tests/state-hashes.txt'), 'utf8').match(/replays\/whole_game\.bsk: state hash ([0-9a-f]{16})/)[1];
        const server = await serve();
        const page = await openGame(browser, server.url);
        try {
            // The whole game played through the page's entries into the game
            // (quicker than through DOM events, which the other tests use),
            // then a new game into play and a pause: every text shown on the
            // way, by the CSS font it is drawn in.
            const shown = await page.evaluate(async (steps) => {
                const { cssFont } = await import('./painter.js');
                const b = window.brisko;
                const g = b.game;
                const looks = b.page.painter.looks;
                const texts = new Map(); // CSS font -> every text drawn in it
                const note = () => {
                    const geometry = g.geometry();
                    looks.forEach((look, i) => {
                        if (!geometry[i * 5 + 4] || !['Label', 'Button', 'TextBox'].includes(look.kind)) return;
                        const font = cssFont(look.font);
                        if (!texts.has(font)) texts.set(font, new Set());
                        texts.get(font).add(look.kind === 'TextBox' ? g.text(i) : g.caption(i));
                    });
                };
                const key = (code) => {
                    b.page.input(() => g.pressKey(1, code, false));
                    g.releaseKey(1, false);
                };
                const next = () => {
                    const i = b.index('cmdgo');
                    b.page.input(() => g.mouseDown(i));
                    b.page.input(() => g.mouseUp(i));
                };
                note();
                for (const s of steps) {
                    if (s.op === 'next') next();
                    else if (s.op === 'key') key(s.code);
                    else if (s.op === 'wait') b.advanceTo(b.now() + s.ms);
                    else if (s.op === 'stall') b.stallTo(b.now() + s.ms);
                    else if (s.op === 'menu') b.page.input(() => g.chooseNow(s.name));
                    note();
                }
                const hash = b.hash();
                b.page.input(() => g.chooseNow('mnunew'));
                for (const step of [next, next, () => b.advanceTo(b.now() + 1500), () => key(27)]) {
                    step();
                    note();
                }
                // Each text's width and the face's height, in the cut face
                // and in the whole one (Debian's Liberation Serif, installed
                // for the browser).
                const c = document.createElement('canvas').getContext('2d');
                const measure = (font, text) => {
                    c.font = font;
                    const m = c.measureText(text);
                    return [m.width, m.fontBoundingBoxAscent, m.fontBoundingBoxDescent];
                };
                const out = [];
                for (const [font, set] of texts)
                    for (const text of set) {
                        const whole = font.replace(/"Brisko Serif", /, '');
                        out.push({ font, text, cut: measure(font, text), whole: measure(whole, text) });
                    }
                return { hash, out };
            }, steps);
            assert.equal(shown.hash, want, 'the quick replay is the game the other tests play');

            const faces = { Regular: characters('Regular'), Bold: characters('Bold'), Italic: characters('Italic') };
            const drawn = new Set(shown.out.map((x) => x.text));
            for (const must of ['NEXT...', 'PAUSE', 'SCORE:', 'LEVEL  12']) assert.ok(drawn.has(must), `${must} was drawn: ${[...drawn]}`);
            for (const { font, text, cut, whole } of shown.out) {
                if (!font.includes('"Brisko Serif"')) continue;
                const face = faces[/italic/.test(font) ? 'Italic' : /bold/.test(font) ? 'Bold' : 'Regular'];
                for (const ch of text) assert.ok(face.chars.has(ch), `'${ch}' of ${JSON.stringify(text)} (${font}) is in the cut face`);
                assert.deepEqual(cut, whole, `${JSON.stringify(text)} in ${font} measures as in the whole face`);
            }
            // "Liberation" is reserved by the fonts' licence to the unmodified fonts.
            for (const [face, { names }] of Object.entries(faces))
                for (const name of names) assert.ok(!/liberation/i.test(name), `${face}: ${name}`);
            assert.deepEqual(page.errors, []);
        } finally {
            await page.close();
            await server.close();
        }
    });
});
