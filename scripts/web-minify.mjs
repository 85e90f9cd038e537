// Makes what the page fetches in an assembled site fewer and smaller:
// - the style sheet (brisko.css) is written into index.html, comments out,
//   so nothing holds up the page's first paint but the page itself;
// - the page's module, main.js, and every module it imports (the core's
//   loader, brisko.mjs, among them) become one minified main.js, with
//   Debian's esbuild: one request and one script to compile in place of
//   fifteen, which held up the title card's first paint on a busy machine.
//   What the page imports only later (import(): the Controls dialog, the
//   touch controls, the pad, offline play) stays in files of its own, under
//   their own names; test/ is left as it is, and so is the service worker
//   (made after). index.html then preloads only the modules still there.
//   Without esbuild the modules stay as written, with a word on standard
//   error.
//
// usage: node scripts/web-minify.mjs SITE     (ESBUILD: another esbuild)
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const site = process.argv[2];
if (!site) {
    console.error('usage: node scripts/web-minify.mjs SITE');
    process.exit(2);
}
const page = join(site, 'index.html');
const link = '<link rel="stylesheet" href="brisko.css">';
let html = readFileSync(page, 'utf8');
if (html.includes(link)) {
    const css = readFileSync(join(site, 'brisko.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '').replace(/\n\s*\n/g, '\n');
    html = html.replace(link, () => `<style>${css.trim()}\n</style>`);
    rmSync(join(site, 'brisko.css'));
}

// The bundle is made beside the modules, in a folder the service worker
// leaves out, and replaces them once whole. False without esbuild.
function bundle() {
    const out = mkdtempSync(join(site, '.bundle-'));
    try {
        const meta = join(out, '.meta.json');
        try {
            execFileSync(
                process.env.ESBUILD ?? 'esbuild',
                ['main.js', '--bundle', '--splitting', '--format=esm', '--minify', '--chunk-names=[name]', '--external:./test/*', '--log-level=warning', `--outdir=${out}`, `--metafile=${meta}`],
                { cwd: site, stdio: ['ignore', 'inherit', 'inherit'] },
            );
        } catch (e) {
            if (e.code === 'ENOENT') return false;
            throw e;
        }
        // Every module taken into the bundle goes; what the bundle is made of
        // comes in its place.
        for (const input of Object.keys(JSON.parse(readFileSync(meta, 'utf8')).inputs)) rmSync(join(site, input));
        rmSync(meta);
        for (const name of readdirSync(out)) renameSync(join(out, name), join(site, name));
        return true;
    } finally {
        rmSync(out, { recursive: true, force: true });
    }
}

if (bundle()) html = html.replace(/<link rel="modulepreload" href="([^"]+)">\n?/g, (whole, name) => (existsSync(join(site, name)) ? whole : ''));
else console.error("web-minify.mjs: no esbuild, the page's modules are sent as written");
writeFileSync(page, html);
