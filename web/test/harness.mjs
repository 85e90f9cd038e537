// What the browser tests and the measuring share: the served site, headless
// Chromium from Debian driven by puppeteer-core, and a replay played through
// real DOM events.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.BRISKO_SITE ?? join(root, 'build-web/site');
export const chromium = process.env.BRISKO_CHROMIUM ?? '/usr/bin/chromium';

// Serves the site on a free port, or on `port`; `close()` stops the server
// and resolves once it has ended.
export async function serve(folder = site, port = 0) {
    if (folder === site && (!existsSync(join(folder, 'index.html')) || !existsSync(join(folder, 'brisko.wasm'))))
        throw new Error(`no site in ${folder}: run scripts/web --site-only first`);
    const server = spawn('python3', [join(root, 'scripts/web-serve.py'), folder, String(port)], {
        stdio: ['ignore', 'pipe', 'inherit'],
    });
    const ended = new Promise((ok) => server.on('exit', ok));
    const url = await new Promise((ok, fail) => {
        let out = '';
        server.stdout.on('data', (d) => {
            out += d;
            const m = out.match(/serving (\S+)/);
            if (m) ok(m[1]);
        });
        server.on('exit', (code) => fail(new Error(`the file server ended (${code})`)));
    });
    return {
        url,
        close: () => {
            server.kill();
            return ended;
        },
    };
}

export function launch() {
    return puppeteer.launch({
        executablePath: chromium,
        headless: true,
        args: ['--no-sandbox', '--disable-dev-shm-usage', '--force-color-profile=srgb', '--hide-scrollbars'],
        defaultViewport: { width: 1000, height: 800, deviceScaleFactor: 1 },
    });
}

// One file server and one headless Chromium for a test file: started before
// its first test, closed after its last; `shared.server` and
// `shared.browser` in the tests.
export function sharedBrowser() {
    const shared = { server: null, browser: null };
    before(async () => {
        shared.server = await serve();
        shared.browser = await launch();
    });
    after(async () => {
        await shared.browser?.close();
        await shared.server?.close();
    });
    return shared;
}

// Opens the game with the clock in the test's hand, at zoom 1, and waits for
// the title card and every picture.
export async function openGame(browser, url, query = 'clock=manual&zoom=1') {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
    });
    await page.goto(`${url}?${query}`);
    await page.waitForSelector('body[data-state="title"]', { timeout: 20000 });
    await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
    page.errors = errors;
    return page;
}

// The page point in the middle of a scene object.
export async function centreOf(page, name) {
    return page.evaluate((name) => {
        const r = window.brisko.rect(name);
        if (!r) return null;
        const box = document.getElementById('scene').getBoundingClientRect();
        const p = window.brisko.page.painter;
        const z = p.cssScale ?? p.zoom; // a site built before the fit rule: its whole zoom
        return { x: box.left + (r.x + r.w / 2) * z, y: box.top + (r.y + r.h / 2) * z };
    }, name);
}

export async function clickNext(page) {
    const at = await centreOf(page, 'cmdgo');
    if (!at) throw new Error('NEXT is not shown');
    await page.mouse.click(at.x, at.y);
}

// Chooses a menu item the way a player does: the menu's title, then the
// items down to it, with the mouse.
export async function chooseMenu(page, name) {
    const path = await page.evaluate((name) => {
        const entries = window.brisko.page.menus.entries;
        let e = entries.find((x) => x.name === name);
        const names = [];
        while (e) {
            names.unshift(e.name);
            e = e.parent >= 0 ? entries[e.parent] : null;
        }
        return names;
    }, name);
    if (path.length < 2) throw new Error(`no menu item ${name}`);
    await page.click(`#menubar .title[data-name="${path[0]}"]`);
    for (const step of path.slice(1, -1)) await page.hover(`#menubar li[data-name="${step}"]`);
    await page.click(`#menubar li[data-name="${path.at(-1)}"]`);
}

// The physical keys a replay's characters are typed with: arrows, the
// keypad, the top row and letters, so every way the desktop knows is used.
const KEYS = new Map([
    [52, 'ArrowLeft'],
    [54, 'ArrowRight'],
    [56, 'Numpad8'],
    [50, 'ArrowDown'],
    [53, 'Numpad5'],
    [48, 'Digit0'],
    [32, 'Space'],
    [27, 'Escape'],
    [13, 'Enter'],
    [112, 'KeyP'],
]);

export function keyName(code) {
    const k = KEYS.get(code);
    if (k) return k;
    const c = String.fromCharCode(code);
    if (/[a-z]/.test(c)) return 'Key' + c.toUpperCase();
    if (/[0-9]/.test(c)) return 'Digit' + c;
    throw new Error(`no key types character ${code}`);
}

const KEY_WORDS = { space: 32, esc: 27, escape: 27, enter: 13, return: 13, tab: 9, backspace: 8 };

function keyCode(word) {
    if (word.length === 1) return word.charCodeAt(0);
    if (/^#\d+$/.test(word)) return Number(word.slice(1));
    const code = KEY_WORDS[word.toLowerCase()];
    if (code === undefined) throw new Error(`unknown key '${word}'`);
    return code;
}

// A replay's lines as steps: { op, ms | code | name | expect }.
export function parseReplay(text) {
    const steps = [];
    text.split(/\r?\n/).forEach((raw, n) => {
        const line = raw.trim();
        if (!line || line.startsWith('#')) return;
        const [op, ...args] = line.split(/\s+/);
        const at = n + 1;
        switch (op) {
            case 'format':
                return;
            case 'next':
                return steps.push({ op, at });
            case 'key':
                return steps.push({ op, at, code: keyCode(args[0]) });
            case 'menu':
                return steps.push({ op, at, name: args[0] });
            case 'wait':
            case 'stall':
                return steps.push({ op, at, ms: Number(args[0]) });
            case 'ticks':
                return steps.push({ op: 'wait', at, ms: 50 * Number(args[0]) });
            case 'expect': {
                // The objects' Visible and Text or Caption; the rest is the
                // script engine's business.
                const m = line.match(/^expect (\S+)\.(Visible|Text|Caption) (.+)$/);
                if (m) {
                    const raw = m[3];
                    const value = m[2] === 'Visible' ? /^true$/i.test(raw) : raw.replace(/^"(.*)"$/, '$1');
                    steps.push({ op, at, name: m[1], property: m[2], value });
                }
                return;
            }
            default:
                throw new Error(`line ${at}: a replay through the page cannot play '${op}'`);
        }
    });
    return steps;
}

export function readReplay(path) {
    return parseReplay(readFileSync(path, 'utf8'));
}

// Into level 1 and a moment of play there, as the desktop's screenshot tool
// plays before it takes level1.png: six steps left, a jump, an acorn.
export function levelOneMoment() {
    const wait = (ms) => ({ op: 'wait', ms });
    const key = (code) => ({ op: 'key', code });
    const walk = [];
    for (let i = 0; i < 6; ++i) walk.push(key(52), wait(60));
    return [wait(200), { op: 'next' }, { op: 'next' }, wait(1500), ...walk, key(48), wait(300), key(32), wait(100)];
}

// Plays steps through the page: keys as key presses, NEXT as a mouse click,
// menu items clicked in the HTML menus, waits as clock advances.
export async function play(page, steps) {
    for (const s of steps) {
        switch (s.op) {
            case 'next':
                await clickNext(page);
                break;
            case 'key':
                await page.keyboard.press(keyName(s.code));
                break;
            case 'menu':
                await chooseMenu(page, s.name);
                break;
            case 'wait':
            case 'stall':
                await page.evaluate(
                    (op, ms) => {
                        const b = window.brisko;
                        const to = b.now() + ms;
                        op === 'wait' ? b.advanceTo(to) : b.stallTo(to);
                    },
                    s.op,
                    s.ms,
                );
                break;
            case 'expect': {
                const got = await page.evaluate(
                    (name, property) => {
                        const b = window.brisko;
                        const i = b.index(name);
                        if (i < 0) return undefined;
                        if (property === 'Visible') return b.rect(name) !== null;
                        return property === 'Text' ? b.game.text(i) : b.game.caption(i);
                    },
                    s.name,
                    s.property,
                );
                if (got !== s.value)
                    throw new Error(`line ${s.at}: ${s.name}.${s.property} is ${JSON.stringify(got)}, not ${JSON.stringify(s.value)}`);
                break;
            }
        }
    }
}
