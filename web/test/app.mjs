// The game as an installed app, in headless Chromium: played again from the
// service worker's cache with the network cut (sounds included), a new build
// taken on the next visit (at once on a page nobody has touched, never under a
// game), no installability error, and the fonts cut to the characters the
// game draws with the metrics of the whole faces.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { clickNext, keyName, launch, openGame, readReplay, root, serve, site } from './harness.mjs';

let browser;

before(async () => {
    browser = await launch();
});

after(async () => {
    await browser?.close();
});

// A copy of the assembled site in a folder of a folder, served from the
// parent: the page lives at /game/, as on a host where it is not at the root.
// The test may change the copy, and stop and start its server on the same
// port (the same origin, where the service worker stays registered).
async function servedCopy() {
    const parent = mkdtempSync(join(tmpdir(), 'brisko-host-'));
    const folder = join(parent, 'game');
    mkdirSync(folder);
    cpSync(site, folder, { recursive: true, preserveTimestamps: true });
    // The page's hooks kept with the rest, for the test to read it offline.
    execFileSync('python3', [join(root, 'scripts/web-worker.py'), '--with-hooks', folder]);
    const copy = { folder, server: await serve(parent) };
    copy.url = copy.server.url + 'game/';
    copy.port = Number(new URL(copy.url).port);
    copy.stop = () => copy.server.close();
    copy.start = async () => {
        copy.server = await serve(parent, copy.port);
    };
    return copy;
}

// A new build of the copy: the page's title changed, the worker made again.
function rebuild(folder, name) {
    const page = join(folder, 'index.html');
    const html = readFileSync(page, 'utf8').replace(/<title>([^<(]*?)( \(\w+\))?<\/title>/, `<title>$1 (${name})</title>`);
    writeFileSync(page, html);
    execFileSync('python3', [join(root, 'scripts/web-worker.py'), '--with-hooks', folder]);
}

function watchErrors(page) {
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
    });
    return errors;
}

// The page's title, read without touching the page: puppeteer's own
// evaluate counts as a user's gesture, which marks the page as played.
async function untouchedTitle(page) {
    const cdp = await page.createCDPSession();
    try {
        const { result } = await cdp.send('Runtime.evaluate', { expression: 'document.title', returnByValue: true });
        return result.value;
    } finally {
        await cdp.detach();
    }
}

// Waits, without touching the page, until its title ends with `end`.
async function titleEnds(page, end, ms = 30000) {
    const deadline = Date.now() + ms;
    for (;;) {
        const title = await untouchedTitle(page).catch(() => '');
        if (title.endsWith(end)) return title;
        if (Date.now() > deadline) throw new Error(`the title is still '${title}', not one of build ${end}`);
        await new Promise((r) => setTimeout(r, 100));
    }
}

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
const cacheNames = (page) => page.evaluate(() => caches.keys());

describe('offline', () => {
    it('plays again from the cache with the network cut: the title card, NEXT, walking, a sound', async () => {
        const copy = await servedCopy();
        const context = await browser.createBrowserContext();
        try {
            const page = await context.newPage();
            const errors = watchErrors(page);
            await page.goto(`${copy.url}?test&zoom=1`);
            await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
            await controlled(page);
            // Every file of the site is kept: all but the compressed copies
            // (the file itself is kept), the worker (the browser keeps it)
            // and what only the tests load, but for the page's hooks.
            const kept = await page.evaluate(async () => {
                const [name] = await caches.keys();
                const requests = await (await caches.open(name)).keys();
                return requests.map((r) => new URL(r.url).pathname.replace(/^\/game\//, '')).sort();
            });
            const files = (dir, at = '') =>
                readdirSync(join(dir, at), { withFileTypes: true }).flatMap((e) =>
                    e.isDirectory() ? files(dir, join(at, e.name)) : [join(at, e.name)],
                );
            const wanted = files(copy.folder)
                .filter((f) => !/\.(gz|br)$/.test(f) && f !== 'sw.js' && (!f.startsWith('test/') || f === 'test/hooks.js'))
                .sort();
            assert.deepEqual(kept, wanted);

            // The network cut, the server gone too: nothing can come but from the cache.
            await page.setOfflineMode(true);
            await copy.stop();
            const responses = [];
            const failed = [];
            page.on('response', (r) => responses.push(r));
            page.on('requestfailed', (r) => failed.push(r.url()));
            await page.reload();
            await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
            assert.equal(await page.title(), 'The Adventures of Brisko the Squirrel');

            await clickNext(page);
            await clickNext(page);
            await page.waitForFunction(() => window.brisko.rect('briskoright')?.x < 593, { timeout: 10000 });
            const start = await page.evaluate(() => window.brisko.rect('briskoright').x);
            await page.keyboard.down('ArrowRight');
            await new Promise((r) => setTimeout(r, 400));
            await page.keyboard.up('ArrowRight');
            const walked = await page.evaluate(() => window.brisko.rect('briskoright')?.x ?? window.brisko.rect('briskoleft')?.x);
            assert.ok(walked > start, `Brisko walks offline: from ${start} to ${walked}`);
            // NEXT's sound and the jump's, fetched when first cued, decoded.
            await page.keyboard.press('Digit0');
            const sounds = await page.evaluate(async () => {
                const buffers = window.brisko.page.sound.buffers;
                const deadline = performance.now() + 5000;
                while (!buffers.has('jump') && performance.now() < deadline) await new Promise((r) => setTimeout(r, 20));
                const length = async (name) => (await buffers.get(name))?.duration ?? null;
                return { next: await length('next'), jump: await length('jump') };
            });
            assert.ok(sounds.next > 0 && sounds.jump > 0, `the sounds play: ${JSON.stringify(sounds)}`);

            const paths = responses.map((r) => new URL(r.url()).pathname);
            assert.ok(paths.includes('/game/sounds/jump.wav') && paths.includes('/game/brisko.wasm'), `answered: ${paths}`);
            for (const r of responses) assert.ok(r.fromServiceWorker() && r.ok(), `${r.url()} from the cache`);
            assert.deepEqual(failed, []);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
            await copy.stop();
        }
    });

    it('takes a new build on the next visit: at once on an untouched page, after the game on one being played', async () => {
        const copy = await servedCopy();
        const context = await browser.createBrowserContext();
        try {
            let page = await context.newPage();
            await page.goto(copy.url);
            await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
            await controlled(page);
            const [first] = await cacheNames(page);
            await page.close();

            // Build B served. The next visit opens from the cache (build A)
            // while the browser finds B; B's worker fills its cache and,
            // the page untouched, takes over and the page loads again.
            rebuild(copy.folder, 'B');
            page = await context.newPage();
            const errors = watchErrors(page);
            let loads = 0;
            page.on('load', () => ++loads);
            await page.goto(`${copy.url}?test`); // the hooks, for clickNext
            await titleEnds(page, '(B)');
            await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
            assert.equal(loads, 2, 'opened from the old build, then again from the new');
            const names = await cacheNames(page);
            assert.equal(names.length, 1, `the old build's cache is deleted: ${names}`);
            assert.notEqual(names[0], first);

            // The player starts a game; build C comes meanwhile. Its worker
            // fills its cache and waits: the game is not reloaded.
            await clickNext(page);
            rebuild(copy.folder, 'C');
            await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
            await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null, {
                timeout: 30000,
            });
            await new Promise((r) => setTimeout(r, 500));
            assert.equal(loads, 2, 'the game under way is not reloaded');
            assert.equal(await page.title(), 'The Adventures of Brisko the Squirrel (B)');
            assert.equal((await cacheNames(page)).length, 2, 'both builds are kept while the old one plays');
            assert.deepEqual(errors, []);
            await page.close();

            // The next visit is build C, alone.
            page = await context.newPage();
            await page.goto(copy.url);
            await titleEnds(page, '(C)');
            await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
            await page.waitForFunction(async () => (await caches.keys()).length === 1, { timeout: 10000 });
        } finally {
            await context.close();
            await copy.stop();
        }
    });
});

describe('installing', () => {
    it('has a manifest Chromium takes, icons of the sizes it names, and no installability error', async () => {
        // Chromium installs nothing from an incognito context: the browser's own.
        const copy = await servedCopy();
        const page = await browser.newPage();
        try {
            await page.goto(copy.url);
            await page.waitForSelector('body[data-state="title"]', { timeout: 20000 });
            const cdp = await page.createCDPSession();
            const manifest = await cdp.send('Page.getAppManifest');
            assert.deepEqual(manifest.errors, []);
            assert.equal(manifest.url, `${copy.url}manifest.webmanifest`);
            const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
            assert.deepEqual(installabilityErrors, []);

            // Every icon is a picture of the size it names; a maskable one
            // fills its square to the corners, where the platform's mask cuts.
            const icons = await page.evaluate(
                (icons) =>
                    Promise.all(
                        icons.map(async ({ src, sizes, purpose }) => {
                            const img = new Image();
                            img.src = src;
                            await img.decode();
                            const c = document.createElement('canvas');
                            c.width = img.naturalWidth;
                            c.height = img.naturalHeight;
                            const g = c.getContext('2d');
                            g.drawImage(img, 0, 0);
                            const corner = g.getImageData(0, 0, 1, 1).data[3];
                            return { src, sizes, purpose, size: `${c.width}x${c.height}`, corner };
                        }),
                    ),
                JSON.parse(manifest.data).icons,
            );
            for (const icon of icons) {
                assert.equal(icon.size, icon.sizes, icon.src);
                if (icon.purpose === 'maskable') assert.equal(icon.corner, 255, `${icon.src} fills its corners`);
            }
            for (const purpose of ['any', 'maskable'])
                for (const size of ['192x192', '512x512'])
                    assert.ok(icons.some((i) => i.purpose === purpose && i.sizes === size), `a ${purpose} icon of ${size}`);
        } finally {
            await page.close();
            await copy.stop();
        }
    });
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
        // Each key as the page has it: the key's name and what it types.
        const typed = { 27: 'Escape', 13: 'Enter' };
        const steps = readReplay(join(root, 'replays/whole_game.bsk')).map((s) =>
            s.op === 'key' ? { ...s, key: { name: keyName(s.code), typed: typed[s.code] ?? String.fromCharCode(s.code) } } : s,
        );
        const want = readFileSync(join(root, 'tests/state-hashes.txt'), 'utf8').match(/replays\/whole_game\.bsk: state hash ([0-9a-f]{16})/)[1];
        const server = await serve();
        const page = await openGame(browser, server.url);
        try {
            // The whole game played through the page's entries into the game
            // (quicker than through DOM events, which the other tests use),
            // then a new game into play and a pause: every text shown on the
            // way, by the CSS font it is drawn in.
            const shown = await page.evaluate(async (steps) => {
                const b = window.brisko;
                const g = b.game;
                const looks = b.page.painter.looks;
                const texts = new Map(); // CSS font -> every text drawn in it
                const note = () => {
                    const rects = g.rects();
                    looks.forEach((look, i) => {
                        if (!rects[i * 5 + 4] || !['Label', 'Button', 'TextBox'].includes(look.kind)) return;
                        const font = b.page.painter.font(i);
                        if (!texts.has(font)) texts.set(font, new Set());
                        texts.get(font).add(look.kind === 'TextBox' ? g.text(i) : g.caption(i));
                    });
                };
                const key = ({ name, typed }) => {
                    b.page.input(() => g.pressKey(name, typed, false, false));
                    g.releaseKey(name, false);
                };
                const next = () => {
                    const r = b.rect('cmdgo');
                    const [x, y] = [r.x + (r.w >> 1), r.y + (r.h >> 1)];
                    b.page.input(() => g.mouseDown(x, y));
                    b.page.input(() => g.mouseUp(x, y));
                };
                note();
                for (const s of steps) {
                    if (s.op === 'next') next();
                    else if (s.op === 'key') key(s.key);
                    else if (s.op === 'wait') b.advanceTo(b.now() + s.ms);
                    else if (s.op === 'stall') b.stallTo(b.now() + s.ms);
                    else if (s.op === 'menu') b.page.input(() => g.chooseMenu(s.name));
                    note();
                }
                const hash = b.hash();
                b.page.input(() => g.chooseMenu('mnunew'));
                for (const step of [next, next, () => b.advanceTo(b.now() + 1500), () => key({ name: 'Escape', typed: 'Escape' })]) {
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
