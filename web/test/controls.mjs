// The player's controls in the page: View > Controls... rebinding by key
// presses and warning of a key taken from another action, the keys kept after
// a reload, every preset playing level 1 as the classic keys do, and a pad
// (a mocked navigator.getGamepads) walking, jumping, throwing and pressing
// NEXT, connected and removed mid-game.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { chooseMenu, keyName, levelOneMoment, openGame, play, sharedBrowser } from './harness.mjs';

const shared = sharedBrowser();

// What the dialog shows: each action's two key buttons, and the warning.
function dialog(page) {
    return page.evaluate(() => {
        const d = document.getElementById('controls');
        const rows = {};
        for (const tr of d.querySelectorAll('tbody tr')) rows[tr.dataset.action] = [...tr.querySelectorAll('button')].map((b) => b.textContent);
        return { open: d.open, rows, warning: d.querySelector('.warning').textContent };
    });
}

describe('the controls dialog', () => {
    it('rebinds a key by pressing it, warns of the key it takes, and keeps the keys after a reload', async () => {
        const context = await shared.browser.createBrowserContext();
        const page = await context.newPage();
        await page.goto(`${shared.server.url}?test`);
        await page.waitForSelector('body[data-state="title"]', { timeout: 20000 });
        await chooseMenu(page, 'mnuControls');
        let d = await dialog(page);
        assert.equal(d.open, true);
        assert.deepEqual(Object.keys(d.rows), ['walkLeft', 'walkRight', 'climbUp', 'climbDown', 'jump', 'throw', 'pause', 'rewind']);
        assert.deepEqual(d.rows.jump, ['Z', 'Keypad 0']);
        // Jump's first key: Space, which throws.
        await page.click('#controls tr[data-action="jump"] button[data-slot="0"]');
        await page.keyboard.press('Space');
        d = await dialog(page);
        assert.deepEqual(d.rows.jump, ['Space', 'Keypad 0']);
        assert.deepEqual(d.rows.throw, ['—', '—']);
        assert.equal(d.warning, 'Space did Throw an acorn; now it does Jump. Throw an acorn has no key left.');
        // Throw's second key: X (its first place is empty: it shows first).
        // Escape, pressed while listening, is a key like any other, and does
        // not close the dialog: Pause's second key, in place of P.
        await page.click('#controls tr[data-action="throw"] button[data-slot="1"]');
        await page.keyboard.press('KeyX');
        await page.click('#controls tr[data-action="pause"] button[data-slot="1"]');
        await page.keyboard.press('Escape');
        d = await dialog(page);
        assert.equal(d.open, true);
        assert.deepEqual(d.rows.throw, ['X', '—']);
        assert.deepEqual(d.rows.pause, ['Esc', '—']);
        assert.equal(d.warning, '', 'Esc was Pause\'s own');
        await page.click('#controls .buttons button[value="ok"]');
        assert.equal((await dialog(page)).open, false);

        await page.reload();
        await page.waitForSelector('body[data-state="title"]', { timeout: 20000 });
        assert.deepEqual(
            await page.evaluate(() => ['jump', 'throw', 'pause'].map((a) => window.brisko.game.keysOf(a))),
            [['Space', 'Numpad0'], ['KeyX'], ['Escape']],
        );
        await chooseMenu(page, 'mnuControls');
        assert.deepEqual((await dialog(page)).rows.jump, ['Space', 'Keypad 0']);
        // A preset puts every key back at once, kept too.
        await page.click('#controls button[data-preset="classic"]');
        await page.keyboard.press('Escape');
        await page.reload();
        await page.waitForSelector('body[data-state="title"]', { timeout: 20000 });
        assert.deepEqual(await page.evaluate(() => window.brisko.game.keysOf('throw')), ['Space']);
        await context.close();
    });

    // Level 1's moment of play, typed with each preset's keys.
    const PRESET_KEYS = {
        classic: { 52: 'ArrowLeft', 48: 'KeyZ', 32: 'Space' },
        arrows: { 52: 'ArrowLeft', 48: 'Space', 32: 'KeyX' },
        wasd: { 52: 'KeyA', 48: 'Space', 32: 'KeyJ' },
    };
    it('plays level 1 with every preset as with the keys the game has always had', async () => {
        const classic = await openGame(shared.browser, shared.server.url);
        await play(classic, levelOneMoment());
        const want = await classic.evaluate(() => window.brisko.hash());
        await classic.close();
        for (const [preset, keys] of Object.entries(PRESET_KEYS)) {
            const context = await shared.browser.createBrowserContext();
            const page = await context.newPage();
            await page.goto(`${shared.server.url}?clock=manual&zoom=1`);
            await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
            await page.evaluate((p) => window.brisko.game.usePreset(p), preset);
            for (const s of levelOneMoment()) {
                if (s.op === 'key') await page.keyboard.press(keys[s.code] ?? keyName(s.code));
                else await play(page, [s]);
            }
            assert.equal(await page.evaluate(() => window.brisko.hash()), want, preset);
            await context.close();
        }
    });
});

// ---- The pad -------------------------------------------------------------------

// A pad the page reads through navigator.getGamepads, in the standard layout.
async function withPad(page) {
    await page.evaluateOnNewDocument(() => {
        const pad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
        window.testPad = { pad, plugged: false };
        navigator.getGamepads = () => [window.testPad.plugged ? pad : null, null, null, null];
    });
}

// Sets the pad (buttons by index, the left stick), tells of a plug or unplug,
// and waits two frames for the page to read it.
function padState(page, { plugged, buttons = {}, x = 0, y = 0 }) {
    return page.evaluate(
        async (plugged, buttons, x, y) => {
            const t = window.testPad;
            const was = t.plugged;
            if (plugged !== undefined) t.plugged = plugged;
            t.pad.buttons.forEach((b, i) => {
                b.pressed = Boolean(buttons[i]);
                b.value = b.pressed ? 1 : 0;
            });
            t.pad.axes[0] = x;
            t.pad.axes[1] = y;
            if (was !== t.plugged) window.dispatchEvent(new Event(t.plugged ? 'gamepadconnected' : 'gamepaddisconnected'));
            await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        },
        plugged,
        buttons,
        x,
        y,
    );
}

describe('the pad', () => {
    it('presses NEXT, walks, jumps and throws as the keys do, and is polled only while connected', async () => {
        const byKeys = await openGame(shared.browser, shared.server.url);
        await play(byKeys, levelOneMoment());
        const want = await byKeys.evaluate(() => window.brisko.hash());
        await byKeys.close();

        const page = await shared.browser.newPage();
        await withPad(page);
        await page.goto(`${shared.server.url}?clock=manual&zoom=1`);
        await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
        assert.equal(await page.evaluate(() => window.brisko.page.pads.frame), 0, 'no polling without a pad');
        await padState(page, { plugged: true });
        assert.notEqual(await page.evaluate(() => window.brisko.page.pads.frame), 0);
        // A (South) on NEXT, left on the stick, A to jump, X (West) to throw.
        const PAD = { 52: { x: -1 }, 48: { buttons: { 0: true } }, 32: { buttons: { 2: true } } };
        for (const s of levelOneMoment()) {
            if (s.op === 'next' || s.op === 'key') {
                await padState(page, s.op === 'next' ? { buttons: { 0: true } } : PAD[s.code]);
                await padState(page, {});
            } else await play(page, [s]);
        }
        assert.equal(await page.evaluate(() => window.brisko.hash()), want);
        await page.close();
    });

    it('walks on every tick while a direction is held, and lets go when the pad is removed mid-game', async () => {
        const page = await shared.browser.newPage();
        await withPad(page);
        await page.goto(`${shared.server.url}?clock=manual&zoom=1`);
        await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
        await padState(page, { plugged: true });
        for (let i = 0; i < 2; ++i) {
            await padState(page, { buttons: { 9: true } }); // Start presses NEXT too
            await padState(page, {});
            await play(page, [{ op: 'wait', ms: 200 }]);
        }
        await play(page, [{ op: 'wait', ms: 1500 }]);
        const x = () => page.evaluate(() => ['briskoright', 'briskoleft'].map((n) => window.brisko.rect(n)).find((r) => r && r.x >= 0)?.x);
        // Right on the D-pad (button 15), held: a step every tick.
        await padState(page, { buttons: { 15: true } });
        const xs = [await x()];
        for (let i = 0; i < 4; ++i) {
            await play(page, [{ op: 'wait', ms: 50 }]);
            xs.push(await x());
        }
        for (let i = 1; i < xs.length; ++i) assert.ok(xs[i] > xs[i - 1], `walks on every tick: ${xs}`);
        // Pulled out while held: he stops, and nothing polls.
        await padState(page, { plugged: false, buttons: { 15: true } });
        assert.equal(await page.evaluate(() => window.brisko.page.pads.frame), 0);
        await play(page, [{ op: 'wait', ms: 100 }]);
        const stopped = await x();
        await play(page, [{ op: 'wait', ms: 200 }]);
        assert.equal(await x(), stopped, 'no walking once the pad is gone');
        // Plugged in again, it walks again.
        await padState(page, { plugged: true, buttons: { 15: true } });
        await play(page, [{ op: 'wait', ms: 100 }]);
        assert.ok((await x()) > stopped);
        await page.close();
    });
});
