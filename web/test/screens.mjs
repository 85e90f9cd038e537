// The page on every screen: the scene fitted to the window (the game's fit
// rule), a kept zoom that no longer fits, phones and tablets held either way
// with the touch controls, level 1 played by touch alone to the keyboard's
// state hash, and two fingers at once.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import { centreOf, openGame, play, readReplay, root, sharedBrowser } from './harness.mjs';

const shared = sharedBrowser();

const SCENE = { w: 593, h: 540 };

// Where the scene and NEXT are, and the room below the menu bar, in CSS pixels.
function layout(page) {
    return page.evaluate(() => {
        const box = (el) => {
            const r = el.getBoundingClientRect();
            return { x: r.left, y: r.top, w: r.width, h: r.height };
        };
        const p = window.brisko.page.painter;
        const c = document.getElementById('scene');
        const next = window.brisko.rect('cmdgo');
        const s = box(c);
        return {
            scene: s,
            room: box(document.getElementById('room')),
            next: next && { x: s.x + next.x * p.cssScale, y: s.y + next.y * p.cssScale, w: next.w * p.cssScale, h: next.h * p.cssScale },
            scale: p.scale,
            draw: p.draw,
            canvas: { w: c.width, h: c.height },
            view: { w: innerWidth, h: innerHeight },
            scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
        };
    });
}

const inside = (r, area, slack = 0.5) =>
    r.x >= area.x - slack && r.y >= area.y - slack && r.x + r.w <= area.x + area.w + slack && r.y + r.h <= area.y + area.h + slack;

// A page in a browser context of its own: nothing kept from another test.
async function opened(viewport, query = 'test', storage = {}) {
    const page = await (await shared.browser.createBrowserContext()).newPage();
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument((storage) => {
        for (const [k, v] of Object.entries(storage)) localStorage.setItem(k, v);
    }, storage);
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(String(e)));
    await page.goto(`${shared.server.url}?${query}`);
    await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
    return page;
}

describe('the scene fits the window', () => {
    for (const { w, h } of [
        { w: 1280, h: 800 },
        { w: 1920, h: 1080 },
        { w: 900, h: 560 },
    ])
        it(`fills ${w}x${h} at the largest scale that fits, centred, NEXT whole`, async () => {
            const page = await opened({ width: w, height: h, deviceScaleFactor: 1 });
            const l = await layout(page);
            const want = Math.min(l.room.w / SCENE.w, l.room.h / SCENE.h);
            assert.ok(Math.abs(l.scale - want) < 1e-6, `scale ${l.scale}, ${want} fits ${JSON.stringify(l.room)}`);
            assert.ok(inside(l.scene, l.room), `the scene ${JSON.stringify(l.scene)} in the room ${JSON.stringify(l.room)}`);
            assert.ok(inside(l.next, l.room), `NEXT ${JSON.stringify(l.next)}`);
            // Centred, one way or the other filled.
            assert.ok(Math.abs(l.scene.x - l.room.x - (l.room.x + l.room.w - l.scene.x - l.scene.w)) <= 1);
            assert.ok(Math.abs(l.scene.y - l.room.y - (l.room.y + l.room.h - l.scene.y - l.scene.h)) <= 1);
            assert.ok(Math.abs(l.scene.w - l.room.w) < 1 || Math.abs(l.scene.h - l.room.h) < 1);
            // Drawn at the whole zoom above, never more.
            assert.equal(l.draw, Math.ceil(want - 1e-9));
            assert.deepEqual(l.canvas, { w: SCENE.w * l.draw, h: SCENE.h * l.draw });
            assert.equal(l.scrolls, false);
            assert.deepEqual(page.errors, []);
            await page.browserContext().close();
        });

    it('clamps a kept zoom of 8 to what fits, even on a screen of density 3, and Zoom In stops at the window', async () => {
        const page = await opened({ width: 1280, height: 800, deviceScaleFactor: 3 }, 'test', { 'brisko.zoom': '8' });
        let l = await layout(page);
        assert.ok(inside(l.scene, l.room), JSON.stringify(l));
        assert.ok(l.draw <= Math.ceil(l.scale), `drawn at ${l.draw} for a scale of ${l.scale}`);
        // Drawn at the whole zoom above the scale (5 here), not at 8 times 3.
        assert.equal(l.draw, Math.ceil(l.scale - 1e-9));
        assert.deepEqual(l.canvas, { w: SCENE.w * l.draw, h: SCENE.h * l.draw });
        // Actual Size, then Zoom In twice: 1, then the fill, never larger.
        await page.evaluate(() => window.brisko.page.command('actualSize'));
        l = await layout(page);
        assert.equal(l.scene.w, SCENE.w);
        for (let i = 0; i < 3; ++i) await page.evaluate(() => window.brisko.page.command('zoomIn'));
        l = await layout(page);
        assert.ok(inside(l.scene, l.room), JSON.stringify(l));
        assert.ok(Math.abs(l.scene.w - l.room.w) < 1 || Math.abs(l.scene.h - l.room.h) < 1, 'Zoom In ends at the fill');
        await page.browserContext().close();
    });

    it('keeps to whole zooms with Whole Zoom Only, each picture pixel an exact block', async () => {
        const page = await opened({ width: 1920, height: 1200, deviceScaleFactor: 1 });
        await page.evaluate(() => window.brisko.page.setFlag('wholeZoomOnly', true));
        const l = await layout(page);
        assert.equal(l.scale, 2);
        assert.equal(l.draw, 2);
        assert.equal(l.scene.w, SCENE.w * 2);
        assert.ok(inside(l.scene, l.room));
        await page.browserContext().close();
    });
});

// ---- Touch -------------------------------------------------------------------

// Fingers on the touch screen (Chrome's own touch events: pointer events
// follow), each by an id of its own. Chrome takes the fingers still down and
// works out which came, moved or went; a touchEnd lifts every one.
async function fingers(page) {
    const cdp = await page.createCDPSession();
    const held = new Map();
    const send = (type) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: [...held.values()] });
    return {
        down: (id, at) => {
            held.set(id, { x: at.x, y: at.y, id });
            return send('touchStart');
        },
        move: (id, at) => {
            held.set(id, { x: at.x, y: at.y, id });
            return send('touchMove');
        },
        up: (id) => {
            held.delete(id);
            return send(held.size ? 'touchMove' : 'touchEnd');
        },
    };
}

// The middle of a page element.
function centre(page, selector) {
    return page.evaluate((selector) => {
        const r = document.querySelector(selector).getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, selector);
}

const CONTROL = { 52: '#dpad .left', 54: '#dpad .right', 56: '#dpad .up', 50: '#dpad .down', 48: '#buttons [data-action="jump"]', 32: '#buttons [data-action="throw"]', 27: '#buttons [data-action="pause"]' };

// Plays steps as play() does, every key by its touch control and NEXT by a tap.
async function playByTouch(page, touch, steps) {
    for (const s of steps) {
        if (s.op === 'key' || s.op === 'next') {
            const at = s.op === 'next' ? await centreOf(page, 'cmdgo') : await centre(page, CONTROL[s.code]);
            assert.ok(at, `a control for ${JSON.stringify(s)}`);
            await touch.down(1, at);
            await touch.up(1);
        } else await play(page, [s]);
    }
}

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const SCREENS = [
    { name: 'a phone held upright', viewport: PHONE, beside: false },
    { name: 'a phone on its side', viewport: { ...PHONE, width: 844, height: 390, isLandscape: true }, beside: true },
    { name: 'a tablet', viewport: { width: 820, height: 1180, deviceScaleFactor: 2, hasTouch: true, isMobile: true }, beside: false },
];

describe('touch', () => {
    for (const { name, viewport, beside } of SCREENS)
        it(`shows the whole scene and the controls on ${name} after the first touch, and nothing scrolls`, async () => {
            const page = await opened(viewport, 'clock=manual');
            assert.equal(await page.evaluate(() => document.body.classList.contains('touch-on')), false, 'no controls before a touch');
            const touch = await fingers(page);
            await touch.down(1, { x: 2, y: viewport.height - 2 });
            await touch.up(1);
            const l = await layout(page);
            const view = { x: 0, y: 0, w: l.view.w, h: l.view.h };
            assert.ok(inside(l.scene, l.room) && inside(l.room, view), JSON.stringify(l));
            assert.ok(inside(l.next, view), 'NEXT shows');
            const controls = await page.evaluate(() =>
                [...document.querySelectorAll('#dpad .arrow, #buttons button')].map((el) => {
                    const r = el.getBoundingClientRect();
                    return { x: r.left, y: r.top, w: r.width, h: r.height };
                }),
            );
            assert.equal(controls.length, 7);
            for (const c of controls) {
                assert.ok(inside(c, view), `a control on screen: ${JSON.stringify(c)}`);
                assert.ok(c.w >= 48 && c.h >= 48, `a control a finger can hit: ${JSON.stringify(c)}`);
                const overlaps = c.x < l.scene.x + l.scene.w && l.scene.x < c.x + c.w && c.y < l.scene.y + l.scene.h && l.scene.y < c.y + c.h;
                assert.ok(!overlaps, `a control off the scene: ${JSON.stringify(c)}`);
            }
            const pad = await centre(page, '#dpad');
            assert.equal(pad.x < l.scene.x || pad.y > l.scene.y + l.scene.h, true);
            assert.equal(beside, pad.x < l.scene.x, beside ? 'the pad beside the scene' : 'the pad below the scene');
            // A swipe over the scene and the pad scrolls nothing.
            await touch.down(2, { x: l.scene.x + 20, y: l.scene.y + l.scene.h - 10 });
            await touch.move(2, { x: l.scene.x + 25, y: l.scene.y + 10 });
            await touch.up(2);
            assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0]);
            assert.equal((await layout(page)).scrolls, false);
            assert.deepEqual(page.errors, []);
            await page.browserContext().close();
        });

    it('follows the phone turned on its side and back, the controls moving beside the scene', async () => {
        const page = await opened(PHONE, 'clock=manual');
        const touch = await fingers(page);
        await touch.down(1, { x: 2, y: PHONE.height - 2 });
        await touch.up(1);
        for (const [viewport, beside] of [
            [{ ...PHONE, width: 844, height: 390, isLandscape: true }, true],
            [PHONE, false],
        ]) {
            await page.setViewport(viewport);
            // The scene follows once the browser has laid the page out again.
            await page.waitForFunction(
                (w, h) => {
                    const room = document.getElementById('room');
                    const want = Math.min(room.clientWidth / w, room.clientHeight / h) * devicePixelRatio;
                    return Math.abs(window.brisko.page.painter.scale - want) < 1e-6;
                },
                { timeout: 5000 },
                SCENE.w,
                SCENE.h,
            );
            const l = await layout(page);
            assert.ok(inside(l.scene, l.room), JSON.stringify(l));
            const pad = await centre(page, '#dpad');
            assert.equal(pad.x < l.scene.x, beside, JSON.stringify({ pad, scene: l.scene }));
        }
        await page.browserContext().close();
    });

    it('folds the menus behind a button on a phone, with items a finger can hit', async () => {
        const page = await opened(PHONE, 'clock=manual');
        assert.equal(await page.$eval('#menubar .title[data-name="mnuView"]', (t) => t.offsetParent === null), true, 'the titles folded');
        await page.tap('#menubar .menubutton');
        await page.tap('#menubar .title[data-name="mnuView"]');
        const items = await page.$$eval('#menubar .title[data-name="mnuView"] + ul > li:not(.separator)', (lis) =>
            lis.map((li) => {
                // A long menu scrolls: each item is brought into view as a finger would.
                li.scrollIntoView({ block: 'nearest' });
                const r = li.getBoundingClientRect();
                return { name: li.dataset.name, h: r.height, inside: r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight };
            }),
        );
        assert.ok(items.length >= 5, JSON.stringify(items));
        for (const i of items) assert.ok(i.h >= 44 && i.inside, JSON.stringify(i));
        await page.tap('#menubar li[data-name="mnuControls"]');
        assert.equal(await page.$eval('#controls', (d) => d.open), true);
        assert.equal(await page.$eval('#menubar', (n) => n.classList.contains('shown')), false, 'folded again');
        await page.browserContext().close();
    });

    it('plays level 1 to its goal by touch alone, to the keyboard\'s state hash; a key press hides the controls', async () => {
        const want = readFileSync(join(root, 'tests/state-hashes.txt'), 'utf8').match(/replays\/level01\.bsk: state hash ([0-9a-f]{16})/)[1];
        const page = await opened(PHONE, 'clock=manual');
        const touch = await fingers(page);
        await touch.down(1, { x: 2, y: PHONE.height - 2 });
        await touch.up(1);
        await playByTouch(page, touch, readReplay(join(root, 'replays/level01.bsk')));
        assert.equal(await page.evaluate(() => window.brisko.hash()), want);
        await page.keyboard.press('ShiftLeft');
        assert.equal(await page.evaluate(() => document.body.classList.contains('touch-on')), false);
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
    });

    it('climbs, throws and pauses by touch, and walks with one finger while another jumps, as the keys do', async () => {
        const wait = (ms) => ({ op: 'wait', ms });
        const key = (code) => ({ op: 'key', code });
        // Into level 1, to the left, a throw, a climb up and down, a pause and back.
        const steps = [wait(200), { op: 'next' }, { op: 'next' }, wait(1500), key(32), wait(200), key(56), wait(100), key(50), wait(100), key(52), wait(60), key(27), wait(200), key(27), wait(100)];
        const byKeys = await openGame(shared.browser, shared.server.url, 'clock=manual&zoom=1');
        await play(byKeys, steps);
        // Right held for a while, and a jump on the way.
        await byKeys.keyboard.down('ArrowRight');
        await play(byKeys, [wait(300)]);
        await byKeys.keyboard.press('KeyZ');
        await play(byKeys, [wait(400)]);
        await byKeys.keyboard.up('ArrowRight');
        await play(byKeys, [wait(300)]);
        const want = await byKeys.evaluate(() => window.brisko.hash());
        await byKeys.close();

        const page = await opened(PHONE, 'clock=manual');
        const touch = await fingers(page);
        await touch.down(1, { x: 2, y: PHONE.height - 2 });
        await touch.up(1);
        await playByTouch(page, touch, steps);
        const right = await centre(page, '#dpad .right');
        // The finger comes onto the pad's middle first (no direction), then slides right.
        await touch.down(1, await centre(page, '#dpad'));
        await touch.move(1, right);
        await play(page, [wait(300)]);
        const jump = await centre(page, '#buttons [data-action="jump"]');
        await touch.down(2, jump);
        await touch.up(2);
        await play(page, [wait(400)]);
        await touch.up(1);
        await play(page, [wait(300)]);
        assert.equal(await page.evaluate(() => window.brisko.hash()), want);
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
    });
});
