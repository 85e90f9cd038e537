// The game's page in headless Chromium: the title card, NEXT into play, a help
// box, the whole game played through real key presses and clicks, the sprites
// beside the desktop's own picture of the same moment, and a paused game that
// sets no timer; and the site's precompressed files, as assembled and as the
// page gets them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, relative } from 'node:path';
import { describe, it } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { chooseMenu, clickNext, levelOneMoment, openGame, play, readReplay, root, sharedBrowser, site } from './harness.mjs';

const shared = sharedBrowser();

// Pixels of the scene canvas that differ from a picture drawn at (x, y),
// inside a rectangle of the scene.
async function differences(page, pictureName, area) {
    return page.evaluate(
        async (pictureName, area) => {
            const p = await window.brisko.page.painter.pictures.load(pictureName).promise;
            const c = document.createElement('canvas');
            c.width = area.w;
            c.height = area.h;
            const g = c.getContext('2d');
            g.drawImage(p.img, area.px - area.x, area.py - area.y);
            const want = g.getImageData(0, 0, area.w, area.h).data;
            const got = document.getElementById('scene').getContext('2d').getImageData(area.x, area.y, area.w, area.h).data;
            let n = 0;
            for (let i = 0; i < want.length; ++i) if (want[i] !== got[i]) ++n;
            return n;
        },
        pictureName,
        area,
    );
}

// The costume Brisko wears now, and where: the one shown of his pictures.
async function costume(page) {
    return page.evaluate(() => {
        for (const name of ['briskoright', 'briskoleft', 'briskojright', 'briskojleft', 'briskoup']) {
            const r = window.brisko.rect(name);
            if (r && r.x >= 0 && r.x < 593) return { name, ...r };
        }
        return null;
    });
}

async function visible(page, name) {
    return page.evaluate((name) => {
        const r = window.brisko.rect(name);
        return r !== null && r !== undefined;
    }, name);
}

describe('the page', () => {
    it('shows the title card, and NEXT leads through the introduction into play', async () => {
        const page = await openGame(shared.browser, shared.server.url);
        assert.equal(await visible(page, 'pictitle'), true);
        // The title picture fills the drawing area, apart from NEXT and the
        // line of keys in front of it: compare the band above the line with
        // the picture itself; the line is drawn over the picture.
        const r = await page.evaluate(() => window.brisko.rect('pictitle'));
        const line = await page.evaluate(() => window.brisko.game.titleLine());
        await page.evaluate(() => window.brisko.painted());
        assert.equal(await differences(page, 'pictitle.jpg', { x: 0, y: 0, w: 593, h: line.y, px: r.x, py: r.y }), 0);
        assert.ok((await differences(page, 'pictitle.jpg', { x: line.x, y: line.y, w: line.w, h: line.h, px: r.x, py: r.y })) > 100, 'the line of keys is drawn');

        await clickNext(page);
        await page.evaluate(() => window.brisko.advanceTo(window.brisko.now() + 100));
        assert.equal(await visible(page, 'pictitle'), false);
        assert.equal(await visible(page, 'intro'), true);
        await clickNext(page);
        await page.evaluate(() => window.brisko.advanceTo(window.brisko.now() + 1500));
        assert.equal(await page.evaluate(() => window.brisko.game.text(window.brisko.index('txtLevel'))), '1');
        const before = await costume(page);
        assert.ok(before, 'Brisko stands in level 1');
        await page.keyboard.press('ArrowRight');
        await page.evaluate(() => window.brisko.advanceTo(window.brisko.now() + 50));
        const after = await costume(page);
        assert.equal(after.name, 'briskoright');
        assert.ok(after.x > before.x, 'the arrow walks him right');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it('opens a help box from the menus as a modal dialog, by mouse and by Alt and the letters, and ends on Exit', async () => {
        const page = await openGame(shared.browser, shared.server.url);
        await chooseMenu(page, 'mnuKeys');
        const box = await page.evaluate(() => {
            const d = document.getElementById('box');
            return { open: d.open, modal: d.matches(':modal'), caption: d.querySelector('.caption').textContent, text: d.querySelector('.text').textContent };
        });
        assert.equal(box.open, true);
        assert.equal(box.modal, true);
        assert.ok(box.text.length > 20, `the box says something: ${JSON.stringify(box)}`);
        // Keys go to the box, not to the game.
        const hash = await page.evaluate(() => window.brisko.hash());
        await page.keyboard.press('Enter');
        assert.equal(await page.evaluate(() => document.getElementById('box').open), false, 'Enter closes it');
        assert.equal(await page.evaluate(() => window.brisko.hash()), hash, 'and does not reach the game');

        await page.keyboard.down('Alt');
        await page.keyboard.press('KeyI');
        await page.keyboard.up('Alt');
        assert.equal(await page.evaluate(() => !document.querySelector('#menubar .title[data-name="mnuInfo"] + ul').hidden), true);
        await page.keyboard.press('KeyC'); // Credits
        assert.equal(await page.evaluate(() => document.getElementById('box').open), true);
        await page.keyboard.press('Escape');
        assert.equal(await page.evaluate(() => document.getElementById('box').open), false, 'Esc closes it');

        // File > Exit by its shortcut: the game ends and the page says so.
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyX');
        await page.keyboard.up('Control');
        assert.equal(await page.evaluate(() => document.body.classList.contains('ended')), true);
        assert.equal(await page.evaluate(() => window.brisko.game.quit()), true, 'the core has ended too');
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('the whole game through the page', () => {
    it('plays the whole game through key presses and clicks to the headless state hash, painting only what changes', async () => {
        const steps = readReplay(join(root, 'replays/whole_game.bsk'));
        const want = readFileSync(join(root, 'tests/state-hashes.txt'), 'utf8').match(/replays\/whole_game\.bsk: state hash ([0-9a-f]{16})/)[1];
        const page = await openGame(shared.browser, shared.server.url);
        // Every few hundred steps the picture painted change by change is
        // the picture painted whole.
        const wholeAgain = () =>
            page.evaluate(async () => {
                const b = window.brisko;
                await b.painted();
                const c = document.getElementById('scene');
                const g = c.getContext('2d');
                const before = g.getImageData(0, 0, c.width, c.height).data;
                b.page.painter.invalidate();
                await b.painted();
                const after = g.getImageData(0, 0, c.width, c.height).data;
                let n = 0;
                for (let i = 0; i < before.length; ++i) if (before[i] !== after[i]) ++n;
                return n;
            });
        for (let i = 0; i < steps.length; i += 500) {
            await play(page, steps.slice(i, i + 500));
            assert.equal(await wholeAgain(), 0, `the picture after line ${steps[Math.min(i + 499, steps.length - 1)].at}`);
        }
        assert.equal(await page.evaluate(() => window.brisko.hash()), want);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('the page beside the desktop', () => {
    it('draws the sprites of level 1 exactly as the desktop does', async () => {
        const tool = process.env.BRISKO_SCREENSHOTS ?? join(root, 'build/brisko-screenshots');
        assert.ok(existsSync(tool), `the desktop's screenshot tool is built (${tool})`);
        const out = mkdtempSync(join(tmpdir(), 'brisko-shots-'));
        execFileSync(tool, [out], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: 'ignore' });
        const desktop = readFileSync(join(out, 'level1.png')).toString('base64');

        // The moves the screenshot tool makes before it takes level1.png.
        const page = await openGame(shared.browser, shared.server.url);
        await play(page, levelOneMoment());
        await page.evaluate(() => window.brisko.painted());
        const canvas = await page.$('#scene');
        const shot = (await canvas.screenshot({ type: 'png' })).toString('base64');

        const result = await page.evaluate(
            async (desktop, shot) => {
                const pixels = async (b64) => {
                    const img = new Image();
                    img.src = 'data:image/png;base64,' + b64;
                    await img.decode();
                    const c = document.createElement('canvas');
                    c.width = img.naturalWidth;
                    c.height = img.naturalHeight;
                    const g = c.getContext('2d');
                    g.drawImage(img, 0, 0);
                    return { w: c.width, h: c.height, data: g.getImageData(0, 0, c.width, c.height).data };
                };
                const d = await pixels(desktop);
                const s = await pixels(shot);
                const painter = window.brisko.page.painter;
                // The desktop's picture holds the menu bar above the drawing area.
                const top = d.h - painter.sceneH;
                const rects = painter.rects();
                const checked = [];
                let differing = 0;
                let pixelsChecked = 0;
                painter.looks.forEach((l, i) => {
                    const r = rects[i];
                    if (l.kind !== 'Sprite' || !r || !/\.(gif|bmp)$/.test(l.picture)) return;
                    const x0 = Math.max(r.x, 0), y0 = Math.max(r.y, 0);
                    const x1 = Math.min(r.x + r.w, painter.sceneW), y1 = Math.min(r.y + r.h, painter.sceneH);
                    if (x0 >= x1 || y0 >= y1) return;
                    checked.push(l.name);
                    for (let y = y0; y < y1; ++y)
                        for (let x = x0; x < x1; ++x) {
                            const a = ((y + top) * d.w + x) * 4;
                            const b = (y * s.w + x) * 4;
                            ++pixelsChecked;
                            if (d.data[a] !== s.data[b] || d.data[a + 1] !== s.data[b + 1] || d.data[a + 2] !== s.data[b + 2]) ++differing;
                        }
                });
                return { checked, differing, pixelsChecked, size: [s.w, s.h], sceneW: painter.sceneW };
            },
            desktop,
            shot,
        );
        assert.deepEqual(result.size, [result.sceneW, 540]);
        assert.ok(result.checked.includes('briskojleft') || result.checked.includes('briskoleft'), `Brisko is among the sprites: ${result.checked}`);
        assert.ok(result.checked.length >= 3, `sprites compared: ${result.checked}`);
        assert.equal(result.differing, 0, `${result.differing} of ${result.pixelsChecked} pixels differ in ${result.checked}`);
        await page.close();
    });
});

describe('the page at rest and between visits', () => {
    it('walks on a held key, pauses when the player leaves, and paints nothing and wakes seldom while nothing can change', async () => {
        const page = await openGame(shared.browser, shared.server.url, 'zoom=1&test');
        const quiet = () =>
            page.evaluate(async () => {
                const b = window.brisko;
                const paints = b.paints();
                const wakes = b.wakes();
                await new Promise((r) => setTimeout(r, 1200));
                return { painted: b.paints() - paints, woke: b.wakes() - wakes };
            });
        // The bunnies walk behind the title card: after some quiet wakes the
        // clock sleeps under the cover, seconds at a time.
        await page.waitForFunction(() => window.brisko.plannedWake() - window.brisko.wallTime() > 1000, { timeout: 5000 });
        const title = await quiet();
        assert.equal(title.painted, 0, 'nothing is painted while the title card hides the change');
        assert.ok(title.woke <= 1, `woken ${title.woke} times in 1.2 s under the title card`);

        await clickNext(page);
        await clickNext(page);
        await page.waitForFunction(() => window.brisko.rect('briskoright')?.x < 593);
        const before = await page.evaluate(() => window.brisko.paints());
        await new Promise((r) => setTimeout(r, 300));
        assert.ok((await page.evaluate(() => window.brisko.paints())) > before, 'in play the bunnies are painted as they walk');
        // Standing, the page wakes for the bunnies' ticks, every 50 ms; the
        // parked acorns' ticks in between show nothing and wait for them.
        const standing = await quiet();
        assert.ok(standing.woke <= 28, `woken ${standing.woke} times in 1.2 s standing in play`);
        assert.ok(standing.painted >= 18, `painted ${standing.painted} times in 1.2 s standing in play`);
        // Smooth walking: a walk key held down walks on every movement tick,
        // though the browser sends one keydown and no repeats.
        const start = await costume(page);
        await page.keyboard.down('ArrowLeft');
        await new Promise((r) => setTimeout(r, 400));
        await page.keyboard.up('ArrowLeft');
        const walked = await costume(page);
        assert.ok(start.x - walked.x >= 20, `held for 0.4 s, Brisko walked from ${start.x} to ${walked.x}`);

        await page.keyboard.press('Escape');
        assert.equal(await visible(page, 'lblPause'), true);
        await page.evaluate(() => window.brisko.painted());
        const paused = await quiet();
        assert.equal(paused.painted, 0, 'nothing is painted while paused');
        // Only the game's one-second timer runs on: no tick of 50 ms is woken for.
        assert.ok(paused.woke <= 2, `woken ${paused.woke} times in 1.2 s while paused`);
        await page.keyboard.press('KeyP');
        assert.equal(await visible(page, 'lblPause'), false);
        assert.ok((await page.evaluate(() => window.brisko.plannedWake() - window.brisko.wallTime())) <= 50, 'resumed, the ticks come again');

        // Away to another tab, the game pauses as Esc pauses it.
        const other = await shared.browser.newPage();
        await other.bringToFront();
        await page.waitForFunction(() => window.brisko.rect('lblPause') !== null, { timeout: 2000 });
        await other.close();
        await page.close();
    });
    it('keeps the levels reached between visits and offers them again', async () => {
        const page = await shared.browser.newPage();
        // No kept game waits (a kept game brings its own levels, so they would
        // be offered only with the first input).
        await page.evaluateOnNewDocument(() => {
            localStorage.setItem('brisko.levelsReached', '[3, 99, "x"]');
            localStorage.removeItem('brisko.kept.continue.bsk');
        });
        await page.goto(`${shared.server.url}?zoom=1&test`);
        await page.waitForSelector('body[data-state="title"]');
        const offered = await page.evaluate(() =>
            Object.fromEntries(window.brisko.page.menus.entries.filter((e) => /^mnuLevel\(/.test(e.name)).map((e) => [e.name, e.enabled])),
        );
        assert.equal(offered['mnuLevel(3)'], true, 'a level reached before is offered');
        assert.equal(offered['mnuLevel(4)'], false, 'one never reached is not');
        assert.equal(
            await page.evaluate(() => document.querySelector('#menubar li[data-name="mnuLevel(3)"]').classList.contains('disabled')),
            false,
        );
        const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('brisko.levelsReached')));
        assert.ok(kept.includes(3) && !kept.includes(99) && !kept.includes('x'), `kept: ${JSON.stringify(kept)}`);
        await page.close();
    });
});

describe('the site', () => {
    const COMPRESSIBLE = ['.html', '.js', '.mjs', '.css', '.wasm', '.json', '.svg', '.webmanifest', '.bmp', '.wav', '.gif', '.jpg', '.png'];
    const files = (dir) => readdirSync(dir).flatMap((n) => (statSync(join(dir, n)).isDirectory() ? files(join(dir, n)) : [join(dir, n)]));

    it('has a smaller .gz and .br beside its compressible files, each the file itself when decompressed', () => {
        const all = files(site);
        const siblings = all.filter((f) => /\.(gz|br)$/.test(f));
        for (const sibling of siblings) {
            const name = relative(site, sibling);
            const original = sibling.slice(0, -3);
            assert.ok(all.includes(original), `${name} has its file`);
            assert.ok(COMPRESSIBLE.includes(extname(original)), `${name} is of a compressible file`);
            const packed = readFileSync(sibling);
            const data = readFileSync(original);
            assert.ok(packed.length < data.length, `${name} is smaller than its file`);
            const unpacked = sibling.endsWith('.gz') ? gunzipSync(packed) : brotliDecompressSync(packed);
            assert.ok(unpacked.equals(data), `${name} decompresses to its file`);
        }
        // The page's code and the core compress well: both copies are there.
        for (const f of all.filter((f) => ['.html', '.js', '.mjs', '.css', '.wasm'].includes(extname(f))))
            for (const suffix of ['.gz', '.br']) assert.ok(siblings.includes(f + suffix), `${relative(site, f)}${suffix} is made`);
    });

    it('is sent to the page compressed, and a reload revalidates without the bytes', async () => {
        // A context of its own, with a cache the other tests have not filled,
        // and the server's answers themselves, not the service worker's.
        const context = await shared.browser.createBrowserContext();
        const page = await context.newPage();
        await page.setBypassServiceWorker(true);
        const responses = new Map();
        page.on('response', (r) => responses.set(new URL(r.url()).pathname, r));
        await page.goto(`${shared.server.url}?zoom=1`);
        await page.waitForSelector('body[data-state="title"]');
        const wasm = responses.get('/brisko.wasm');
        assert.equal(wasm.status(), 200);
        assert.equal(wasm.headers()['content-encoding'], 'br');
        assert.equal(wasm.headers()['content-type'], 'application/wasm');
        assert.equal(responses.get('/main.js').headers()['content-encoding'], 'br');
        // WOFF2 is compressed already: sent as it is.
        assert.equal(responses.get('/fonts/LiberationSerif-Regular.woff2').headers()['content-encoding'], undefined);

        responses.clear();
        await page.reload();
        await page.waitForSelector('body[data-state="title"]');
        for (const path of ['/', '/brisko.wasm', '/main.js']) assert.equal(responses.get(path)?.status(), 304, `${path} revalidated`);
        await context.close();
    });
});

describe('the page as it ships', () => {
    it('shows the title card\'s picture before the game is ready, where the game then draws it', async () => {
        // A first visit (no service worker), the page's own module held
        // back: only index.html is at work.
        const context = await shared.browser.createBrowserContext();
        const page = await context.newPage();
        let letGo;
        const held = new Promise((resolve) => (letGo = resolve));
        await page.setRequestInterception(true);
        page.on('request', async (r) => {
            if (new URL(r.url()).pathname === '/main.js') await held;
            r.continue();
        });
        // (The page is not loaded while its module waits.)
        const loaded = page.goto(shared.server.url);
        await page.waitForFunction(() => performance.getEntriesByName('brisko-card').length === 1, { timeout: 20000 });
        const shown = () =>
            page.evaluate(() => {
                const box = (id) => {
                    const e = document.getElementById(id);
                    if (e.hidden) return null;
                    const r = e.getBoundingClientRect();
                    return { x: r.x, y: r.y, w: r.width, h: r.height };
                };
                // Where the card's picture shows: as large as fits, centred.
                // (It is the scene's 593 x 540.)
                const img = document.getElementById('card');
                const card = box('card');
                const s = card && Math.min(card.w / img.naturalWidth, card.h / img.naturalHeight);
                const picture = card && { x: card.x + (card.w - img.naturalWidth * s) / 2, y: card.y + (card.h - img.naturalHeight * s) / 2, w: img.naturalWidth * s, h: img.naturalHeight * s };
                return { picture, size: [img.naturalWidth, img.naturalHeight], scene: box('scene'), state: document.body.dataset.state ?? null };
            });
        const early = await shown();
        assert.equal(early.state, null, 'the game is not ready');
        assert.ok(early.picture && early.picture.w > 593, `the picture fills the room: ${JSON.stringify(early.picture)}`);
        assert.deepEqual(early.size, [593, 540], 'the picture is loaded, the scene\'s size');
        letGo();
        await loaded;
        await page.waitForSelector('body[data-state="title"]', { timeout: 20000 });
        const ready = await shown();
        assert.equal(ready.picture, null, 'the game\'s own card takes over');
        for (const k of ['x', 'y', 'w', 'h']) assert.ok(Math.abs(ready.scene[k] - early.picture[k]) <= 1, `${k}: the game's ${JSON.stringify(ready.scene)}, the picture's ${JSON.stringify(early.picture)}`);
        await context.close();
    });

    it('builds the game\'s page only once the title card\'s picture is on screen, and without the picture all the same', async () => {
        const open = async (picture) => {
            const context = await shared.browser.createBrowserContext();
            const page = await context.newPage();
            await page.setRequestInterception(true);
            page.on('request', async (r) => {
                if (new URL(r.url()).pathname === '/pictures/pictitle.jpg') await picture(r);
                else r.continue();
            });
            const loaded = page.goto(shared.server.url);
            return { context, page, loaded };
        };
        const built = (page) => page.evaluate(() => document.getElementById('menubar').children.length > 0);

        let letGo;
        const held = new Promise((resolve) => (letGo = resolve));
        const first = await open(async (r) => {
            await held;
            r.continue();
        });
        // The module and the core are ready meanwhile.
        await first.page.waitForFunction(() => performance.getEntriesByName('brisko-module').length === 1, { timeout: 20000 });
        await new Promise((r) => setTimeout(r, 500));
        assert.equal(await built(first.page), false, 'no page built while the picture is on its way');
        letGo();
        await first.loaded;
        await first.page.waitForSelector('body[data-state="title"]', { timeout: 20000 });
        assert.equal(await built(first.page), true);
        await first.context.close();

        const second = await open((r) => r.abort());
        await second.loaded;
        await second.page.waitForSelector('body[data-state="title"]', { timeout: 20000 });
        assert.equal(await built(second.page), true);
        assert.equal(await second.page.evaluate(() => document.getElementById('card').hidden), true, 'the game\'s own card shows');
        await second.context.close();
    });

    it('loads nothing of the tests, its modules as one, and builds its View menu from the game\'s table and the kept choices', async () => {
        const page = await shared.browser.newPage();
        const asked = [];
        page.on('request', (r) => asked.push(new URL(r.url()).pathname));
        await page.evaluateOnNewDocument(() => {
            localStorage.setItem('brisko.sound', 'false');
            localStorage.setItem('brisko.smoothWalking', '"yes"');
        });
        await page.goto(shared.server.url);
        await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
        assert.deepEqual(asked.filter((p) => p.includes('/test/')), []);
        assert.equal(await page.evaluate(() => window.brisko), undefined);
        // Its modules and the core's loader come in one file; what it needs
        // only once the title card shows, in files of their own.
        assert.deepEqual(asked.filter((p) => /\.m?js$/.test(p) && p !== '/sw.js').sort(), ['/controls.js', '/main.js', '/offline.js', '/pad.js', '/touch.js']);

        const menus = await page.evaluate(() => {
            const tops = [...document.querySelectorAll('#menubar .title')].map((t) => t.dataset.name);
            const item = (name) => {
                const li = document.querySelector(`#menubar li[data-name="${name}"]`);
                return li && { checked: li.getAttribute('aria-checked'), shortcut: li.querySelector('.shortcut').textContent };
            };
            return { tops, sound: item('mnuSound'), smooth: item('mnuSmoothWalking'), zoomIn: item('mnuZoomIn') };
        });
        assert.equal(menus.tops.indexOf('mnuView') + 1, menus.tops.indexOf('mnuInfo'), `View before Information: ${menus.tops}`);
        assert.deepEqual(menus.sound, { checked: 'false', shortcut: 'Ctrl+M' });
        assert.deepEqual(menus.smooth, { checked: 'true', shortcut: '' }, 'a kept value of the wrong kind counts as none');
        assert.equal(menus.zoomIn.checked, null);

        await page.keyboard.down('Control');
        await page.keyboard.press('KeyM');
        await page.keyboard.press('Digit0');
        await page.keyboard.up('Control');
        const after = await page.evaluate(() => ({
            sound: document.querySelector('#menubar li[data-name="mnuSound"]').getAttribute('aria-checked'),
            kept: /^sound=true$/m.test(JSON.parse(localStorage.getItem('brisko.settings'))),
            width: document.getElementById('scene').style.width,
            zoom: localStorage.getItem('brisko.zoom'),
        }));
        assert.deepEqual(after, { sound: 'true', kept: true, width: '593px', zoom: '1' });
        await page.close();
    });
});
