// Makes what the page fetches in an assembled site fewer and smaller:
// - the style sheet (brisko.css) is written into index.html, comments out,
//   so nothing holds up the page's first paint but the page itself;
// - every module at the top of SITE (the page's own and the core's loader,
//   brisko.mjs) is minified in place with Debian's terser (node-terser, found
//   on NODE_PATH): whitespace and comments out, local names shortened,
//   nothing else renamed. The service worker (made after) and test/ are left
//   as they are. Without terser the modules stay as written, with a word on
//   standard error.
//
// usage: NODE_PATH=/usr/share/nodejs node scripts/web-minify.mjs SITE
import { readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const site = process.argv[2];
if (!site) {
    console.error('usage: node scripts/web-minify.mjs SITE');
    process.exit(2);
}
const page = join(site, 'index.html');
const link = '<link rel="stylesheet" href="brisko.css">';
const html = readFileSync(page, 'utf8');
if (html.includes(link)) {
    const css = readFileSync(join(site, 'brisko.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '').replace(/\n\s*\n/g, '\n');
    writeFileSync(page, html.replace(link, () => `<style>${css.trim()}\n</style>`));
    rmSync(join(site, 'brisko.css'));
}

let minify;
try {
    ({ minify } = createRequire(import.meta.url)('terser'));
} catch {
    console.error('web-minify.mjs: no terser (node-terser), the page\'s JavaScript is sent as written');
    process.exit(0);
}
for (const name of readdirSync(site).sort()) {
    if (!/\.m?js$/.test(name) || name === 'sw.js') continue;
    const path = join(site, name);
    const out = await minify(readFileSync(path, 'utf8'), { module: true, compress: { passes: 2 }, mangle: true });
    writeFileSync(path, out.code + '\n');
}
