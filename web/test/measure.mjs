// Figures of the game in the browser, printed as a small table:
//   node web/test/measure.mjs            (after scripts/web --site-only)
// - what the page downloads, by kind: the files' own sizes, and the bytes the
//   server sends for them to Chromium (which takes br and gzip) and to a
//   browser that takes gzip only, each file fetched over HTTP;
// - page opened to the title card's picture shown (before the game's module
//   is ready) and to the title card drawn by the game, NEXT and all, beside
//   a blank page with one canvas and a page with only the title card's
//   picture (the floor for a page that shows one), in the same browser run
//   (median of 7 loads each), and again on a slow
//   line (1.6 Mbit/s down, 150 ms latency; median of 5 loads each): a first
//   visit (each load in a fresh browser context, so no service worker and
//   nothing cached), then a later visit answered by the service worker;
// - a movement tick in WebAssembly (the binding's movementTickBench, median
//   of 5 runs of 20000 ticks), beside the
//   native figure when build/bench/brisko-bench-core is built;
// - CPU time of the tab over 10 s on the title card, in play standing and
//   walking, and paused, beside the blank page (page.metrics() TaskDuration).
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, relative, sep } from 'node:path';

import { clickNext, launch, root, serve, site } from './harness.mjs';

const BLANK = `<!doctype html><html><head><meta charset="utf-8"><title>blank</title></head><body>
<canvas id="c" width="593" height="540"></canvas>
<script type="module">
const g = document.getElementById('c').getContext('2d');
g.fillStyle = '#fff'; g.fillRect(0, 0, 593, 540);
requestAnimationFrame(() => { performance.mark('drawn'); document.body.dataset.state = 'title'; });
</script></body></html>`;

// The floor for any page that shows a picture: one with nothing but the
// title card's picture, shown and marked as the game's page shows and marks
// it, from the blank page's server.
const ONE_PICTURE = `<!doctype html><html><head><meta charset="utf-8"><title>one picture</title></head><body>
<img id="card" src="pictitle.jpg" alt="">
<script>
document.getElementById('card').decode().then(() => requestAnimationFrame(() => { performance.mark('drawn'); document.body.dataset.state = 'title'; }));
</script></body></html>`;

function kind(file) {
    const e = extname(file);
    if (e === '.wasm') return 'wasm';
    if (e === '.js' || e === '.mjs') return 'JavaScript';
    if (e === '.ttf' || e === '.woff' || e === '.woff2') return 'font';
    if (['.gif', '.jpg', '.bmp'].includes(e)) return 'pictures';
    if (e === '.wav') return 'sounds (each fetched when first cued)';
    if (e === '.html' || e === '.css') return 'HTML and CSS';
    if (e === '.png' || e === '.webmanifest') return 'manifest and icons';
    return null;
}

// The Accept-Encoding Chromium sends, and a browser's that takes gzip only.
const CHROMIUM = 'gzip, deflate, br, zstd';
const GZIP_ONLY = 'gzip, deflate';

// The bytes of the body the server sends for a file, as the browser asks for it.
function sent(url, acceptEncoding) {
    return new Promise((ok, fail) => {
        http.get(url, { headers: { 'Accept-Encoding': acceptEncoding } }, (res) => {
            let n = 0;
            res.on('data', (d) => (n += d.length));
            res.on('end', () => (res.statusCode === 200 ? ok(n) : fail(new Error(`${url}: ${res.statusCode}`))));
        }).on('error', fail);
    });
}

// What the page asks for before its title card: itself, its style sheet
// (within it where the site was assembled so) and what it preloads.
function beforeTitle() {
    const html = readFileSync(join(site, 'index.html'), 'utf8');
    const links = [...html.matchAll(/<link rel="(?:stylesheet|modulepreload|preload)" href="([^"]+)"/g)].map((m) => m[1]);
    return ['index.html', ...links].map((f) => join(site, f));
}

async function sizes(url) {
    const totals = new Map();
    const files = [];
    const walk = (dir) => {
        for (const name of readdirSync(dir)) {
            const path = join(dir, name);
            // test/ holds what only the tests load.
            if (statSync(path).isDirectory()) {
                if (name !== 'test') walk(path);
            } else if (kind(name)) files.push(path);
        }
    };
    walk(site);
    for (const path of files) {
        const address = url + relative(site, path).split(sep).map(encodeURIComponent).join('/');
        const t = totals.get(kind(path)) ?? { raw: 0, chromium: 0, gzip: 0 };
        t.raw += statSync(path).size;
        t.chromium += await sent(address, CHROMIUM);
        t.gzip += await sent(address, GZIP_ONLY);
        totals.set(kind(path), t);
    }
    const first = { raw: 0, chromium: 0, gzip: 0 };
    for (const path of beforeTitle()) {
        const address = url + relative(site, path).split(sep).map(encodeURIComponent).join('/');
        first.raw += statSync(path).size;
        first.chromium += await sent(address, CHROMIUM);
        first.gzip += await sent(address, GZIP_ONLY);
    }
    return { totals, first };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

async function openedToTitle(page, url, line) {
    await page.setCacheEnabled(false);
    if (line) await page.emulateNetworkConditions(line);
    await page.goto(url, { timeout: 60000 });
    await page.waitForSelector('body[data-state="title"]', { timeout: 60000 });
    // The blank page's one picture counts as both.
    return page.evaluate(() => {
        const at = (...names) => performance.getEntriesByType('mark').find((x) => names.includes(x.name))?.startTime ?? NaN;
        return { card: at('brisko-card', 'drawn'), title: at('brisko-title', 'drawn') };
    });
}

// Milliseconds from opening a page to its title card's picture shown and
// to the title card drawn ({ card, title }), medians of `runs` loads of each
// page, the two taking turns; on a line of the given speed when `line` is
// set. Each load is a first visit: a browser context of its own, with no
// service worker and nothing cached.
async function timesToTitle(browser, urls, runs = 7, line = null) {
    const times = urls.map(() => []);
    for (let i = 0; i < runs; ++i)
        for (const [k, url] of urls.entries()) {
            const context = await browser.createBrowserContext();
            times[k].push(await openedToTitle(await context.newPage(), url, line));
            await context.close();
        }
    const of = (ts, k) => median(ts.map((t) => t[k] ?? NaN));
    return times.map((ts) => ({ card: of(ts, 'card'), title: of(ts, 'title') }));
}

// (A site from before the picture was shown early has no mark for it.)
function sideBySide(blank, picture, game) {
    const x = (ms) => (Number.isFinite(ms) ? `${ms.toFixed(0)} ms (${(ms / blank.card).toFixed(2)}x)` : 'not shown apart');
    return `blank page with one canvas ${blank.card.toFixed(0)} ms; a page with only the title card's picture ${x(picture.card)}; ` +
        `the game: its title card's picture ${x(game.card)}, the card drawn by the game ${x(game.title)}`;
}

// The same for a later visit of the game: its service worker installed by a
// first visit, every load after it answered from the worker's cache (the
// browser's own cache off, as above).
async function timesFromWorker(browser, url, runs, line = null) {
    const context = await browser.createBrowserContext();
    const first = await context.newPage();
    await first.goto(url);
    await first.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60000 });
    await first.close();
    const times = [];
    for (let i = 0; i < runs; ++i) {
        const page = await context.newPage();
        times.push((await openedToTitle(page, url, line)).title);
        await page.close();
    }
    await context.close();
    return median(times);
}

// Ms of CPU a second, and the game's timer wakes a second where the page
// has its test hooks.
async function cpuOver(page, ms) {
    const wakes = () => page.evaluate(() => window.brisko?.wakes() ?? NaN);
    const a = await page.metrics();
    const w0 = await wakes();
    await new Promise((r) => setTimeout(r, ms));
    const b = await page.metrics();
    const w1 = await wakes();
    const cpu = (((b.TaskDuration - a.TaskDuration) * 1000) / (ms / 1000)).toFixed(2);
    return Number.isNaN(w0) ? cpu : `${cpu} (${((w1 - w0) / (ms / 1000)).toFixed(0)} wakes a second)`;
}

async function main() {
    const server = await serve();
    // The blank page from a server of its own, as the game's is served.
    const blankDir = mkdtempSync(join(tmpdir(), 'brisko-blank-'));
    writeFileSync(join(blankDir, 'index.html'), BLANK);
    writeFileSync(join(blankDir, 'picture.html'), ONE_PICTURE);
    copyFileSync(join(site, 'pictures', 'pictitle.jpg'), join(blankDir, 'pictitle.jpg'));
    const blankServer = await serve(blankDir);
    const browser = await launch();
    try {
        console.log('# What the page downloads (build-web/site): the files, and the bytes sent for them');
        const row = (k, t) =>
            console.log(`${k.padEnd(14)} ${kb(t.raw).padStart(10)} files ${kb(t.chromium).padStart(10)} to Chromium (br) ${kb(t.gzip).padStart(10)} gzip only`);
        const all = { raw: 0, chromium: 0, gzip: 0 };
        const { totals, first } = await sizes(server.url);
        for (const [k, t] of totals) {
            row(k, t);
            if (k.startsWith('sounds')) continue;
            for (const x of Object.keys(all)) all[x] += t[x];
        }
        row('total, sounds apart', all);
        row('before the title card (the page, its style sheet, what it preloads)', first);

        const blankUrl = blankServer.url;
        console.log('# Page opened to title card drawn (median of 7 loads each, taking turns, cache off)');
        const pictureUrl = blankUrl + 'picture.html';
        const [blank, picture, game] = await timesToTitle(browser, [blankUrl, pictureUrl, server.url]);
        console.log(sideBySide(blank, picture, game));
        console.log('# The same on a slow line: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency (median of 5 loads each)');
        const line = { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 };
        const [slowBlank, slowPicture, slowGame] = await timesToTitle(browser, [blankUrl, pictureUrl, server.url], 5, line);
        console.log(sideBySide(slowBlank, slowPicture, slowGame));
        console.log('# A later visit, answered by the service worker (median of 7 loads; 5 on the slow line)');
        if (existsSync(join(site, 'sw.js'))) {
            const fromWorker = await timesFromWorker(browser, server.url, 7);
            const slowFromWorker = await timesFromWorker(browser, server.url, 5, line);
            console.log(`the game ${fromWorker.toFixed(0)} ms (${(fromWorker / blank.card).toFixed(2)}x the blank page); on the slow line ${slowFromWorker.toFixed(0)} ms`);
        } else {
            console.log('the site has no service worker');
        }

        console.log('# A movement tick on level 12');
        // The benchmark is in the tests' module, which ?clock=manual loads.
        const bench = await browser.newPage();
        await bench.goto(server.url + '?clock=manual&zoom=1');
        await bench.waitForSelector('body[data-pictures="loaded"]');
        const wasm = await bench.evaluate(() => {
            const M = window.brisko.module;
            if (typeof M.movementTickBench !== 'function') return null;
            M.movementTickBench(12, 2000); // warm up
            const runs = [1, 2, 3, 4, 5].map(() => M.movementTickBench(12, 20000).nsPerTick);
            return runs.sort((a, b) => a - b)[2];
        });
        await bench.close();
        // The page as it ships, with its test hooks (?test) for NEXT.
        const page = await browser.newPage();
        await page.goto(server.url + '?zoom=1&test');
        await page.waitForSelector('body[data-pictures="loaded"]');
        const native = existsSync(join(root, 'build/bench/brisko-bench-core'))
            ? execFileSync(join(root, 'build/bench/brisko-bench-core'), ['--benchmark_filter=MovementTick/level:12$', '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })
                  .split('\n')
                  .find((l) => l.includes('_median'))
            : null;
        console.log(`WebAssembly in Chromium: ${wasm === null ? 'the binding has no tick benchmark' : `${wasm.toFixed(0)} ns per movement tick`}`);
        console.log(`native: ${native ? native.trim().split(/\s+/).slice(1, 3).join(' ') + ' per movement tick' : 'build/bench/brisko-bench-core not built'}`);

        console.log('# CPU of the tab, ms of CPU per second over 10 s');
        const blankPage = await browser.newPage();
        await blankPage.goto(blankUrl);
        await blankPage.waitForSelector('body[data-state="title"]');
        await new Promise((r) => setTimeout(r, 1000));
        console.log(`blank page:  ${await cpuOver(blankPage, 10000)}`);
        await blankPage.close();
        // The title card: the quiet wakes first, then the sleep under the cover.
        await new Promise((r) => setTimeout(r, 2000));
        console.log(`title card:  ${await cpuOver(page, 10000)}`);
        await clickNext(page);
        await clickNext(page);
        await new Promise((r) => setTimeout(r, 2000));
        console.log(`in play:     ${await cpuOver(page, 10000)}`);
        // Walking: an arrow held, left and right in turn, so he never stands at a wall.
        let walking = true;
        const walk = (async () => {
            for (let k = 0; walking; ++k) {
                const key = k % 2 ? 'ArrowLeft' : 'ArrowRight';
                await page.keyboard.down(key);
                await new Promise((r) => setTimeout(r, 700));
                await page.keyboard.up(key);
            }
        })();
        console.log(`walking:     ${await cpuOver(page, 10000)}`);
        walking = false;
        await walk;
        await page.keyboard.press('Escape');
        // The pause's sound ends and the audio is let go after two quiet seconds.
        await new Promise((r) => setTimeout(r, 3000));
        console.log(`paused:      ${await cpuOver(page, 10000)}`);
    } finally {
        await browser.close();
        server.close();
        blankServer.close();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
