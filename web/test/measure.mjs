// Figures of the game in the browser, printed as a small table:
//   node web/test/measure.mjs            (after scripts/web --site-only)
// - what the page downloads, by kind, raw and gzip-compressed;
// - page opened to title card drawn, beside a blank page with one canvas,
//   in the same browser run (median of 7 loads each);
// - a movement tick in WebAssembly (the binding's movementTickBench, median
//   of 5 runs of 20000 ticks), beside the
//   native figure when build/bench/brisko-bench-core is built;
// - CPU time of the tab over 10 s on the title card and paused, beside the
//   blank page (page.metrics() TaskDuration).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { clickNext, launch, root, serve, site } from './harness.mjs';

const BLANK = `<!doctype html><html><head><meta charset="utf-8"><title>blank</title></head><body>
<canvas id="c" width="593" height="540"></canvas>
<script type="module">
const g = document.getElementById('c').getContext('2d');
g.fillStyle = '#fff'; g.fillRect(0, 0, 593, 540);
requestAnimationFrame(() => { performance.mark('drawn'); document.body.dataset.state = 'title'; });
</script></body></html>`;

function kind(file) {
    const e = extname(file);
    if (e === '.wasm') return 'wasm';
    if (e === '.js' || e === '.mjs') return 'JavaScript';
    if (e === '.ttf' || e === '.woff' || e === '.woff2') return 'font';
    if (['.gif', '.jpg', '.bmp', '.png'].includes(e)) return 'pictures';
    if (e === '.wav') return 'sounds (each fetched when first cued)';
    if (e === '.html' || e === '.css') return 'HTML and CSS';
    return null;
}

function sizes() {
    const totals = new Map();
    const walk = (dir) => {
        for (const name of readdirSync(dir)) {
            const path = join(dir, name);
            // test/ holds what only the tests load.
            if (statSync(path).isDirectory()) {
                if (name !== 'test') walk(path);
            }
            else {
                const k = kind(name);
                if (!k) continue;
                const data = readFileSync(path);
                const t = totals.get(k) ?? { raw: 0, gzip: 0 };
                t.raw += data.length;
                t.gzip += gzipSync(data, { level: 9 }).length;
                totals.set(k, t);
            }
        }
    };
    walk(site);
    return totals;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

// Milliseconds from opening a page to its first picture drawn, median of
// `runs` loads of each page, the two taking turns.
async function timesToTitle(browser, urls, runs = 7) {
    const times = urls.map(() => []);
    for (let i = 0; i < runs; ++i)
        for (const [k, url] of urls.entries()) {
            const page = await browser.newPage();
            await page.setCacheEnabled(false);
            await page.goto(url);
            await page.waitForSelector('body[data-state="title"]', { timeout: 20000 });
            times[k].push(
                await page.evaluate(() => {
                    const m = performance.getEntriesByType('mark').find((x) => x.name === 'brisko-title' || x.name === 'drawn');
                    return m.startTime;
                }),
            );
            await page.close();
        }
    return times.map(median);
}

async function cpuOver(page, ms) {
    const a = await page.metrics();
    await new Promise((r) => setTimeout(r, ms));
    const b = await page.metrics();
    return ((b.TaskDuration - a.TaskDuration) * 1000) / (ms / 1000); // ms of CPU per second
}

async function main() {
    console.log('# What the page downloads (build-web/site)');
    let raw = 0;
    let gz = 0;
    for (const [k, t] of sizes()) {
        console.log(`${k.padEnd(14)} ${kb(t.raw).padStart(10)} raw ${kb(t.gzip).padStart(10)} gzip`);
        if (k.startsWith('sounds')) continue;
        raw += t.raw;
        gz += t.gzip;
    }
    console.log(`${'total, sounds apart'.padEnd(14)} ${kb(raw).padStart(10)} raw ${kb(gz).padStart(10)} gzip`);

    const server = await serve();
    // The blank page from a server of its own, as the game's is served.
    const blankDir = mkdtempSync(join(tmpdir(), 'brisko-blank-'));
    writeFileSync(join(blankDir, 'index.html'), BLANK);
    const blankServer = await serve(blankDir);
    const browser = await launch();
    try {
        const blankUrl = blankServer.url;
        console.log('# Page opened to title card drawn (median of 7 loads each, taking turns, cache off)');
        const [blank, game] = await timesToTitle(browser, [blankUrl, server.url]);
        console.log(`blank page with one canvas ${blank.toFixed(0)} ms; the game ${game.toFixed(0)} ms (${(game / blank).toFixed(2)}x)`);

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
        console.log(`blank page:  ${(await cpuOver(blankPage, 10000)).toFixed(2)}`);
        await blankPage.close();
        // The title card: the quiet wakes first, then the sleep under the cover.
        await new Promise((r) => setTimeout(r, 2000));
        console.log(`title card:  ${(await cpuOver(page, 10000)).toFixed(2)}`);
        await clickNext(page);
        await clickNext(page);
        await new Promise((r) => setTimeout(r, 2000));
        console.log(`in play:     ${(await cpuOver(page, 10000)).toFixed(2)}`);
        await page.keyboard.press('Escape');
        // The pause's sound ends and the audio is let go after two quiet seconds.
        await new Promise((r) => setTimeout(r, 3000));
        console.log(`paused:      ${(await cpuOver(page, 10000)).toFixed(2)}`);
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
