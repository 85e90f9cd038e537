// Makes the page's JavaScript in an assembled site smaller: every module at
// the top of SITE (the page's own and the core's loader, brisko.mjs) is
// minified in place with Debian's terser (node-terser, found on NODE_PATH):
// whitespace and comments out, local names shortened, nothing else renamed.
// The service worker (made after) and test/ are left as they are. Without
// terser the files stay as written, with a word on standard error.
//
// usage: NODE_PATH=/usr/share/nodejs node scripts/web-minify.mjs SITE
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const site = process.argv[2];
if (!site) {
    console.error('usage: node scripts/web-minify.mjs SITE');
    process.exit(2);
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
