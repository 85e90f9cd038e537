// The extras in headless Chromium: the ghost of a kept best run drawn on
// level 1 with the level timer, the game rewound by holding Backspace, the
// best scores' box, and the game kept as the page goes (or File > Exit ends
// it) and continued at the next visit exactly as it was.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import { chooseMenu, clickNext, root, sharedBrowser } from './harness.mjs';

const shared = sharedBrowser();

// The level timer's time, read from its line.
const timerMs = (page) =>
    page.evaluate(() => {
        const line = window.brisko.game.extraLines().find((l) => l.text.startsWith('TIME '));
        if (!line) return null;
        const parts = line.text.slice(5).split(':').map(Number);
        return Math.round(parts.reduce((t, p) => t * 60 + p, 0) * 1000);
    });

describe('the extras', () => {
    it('races the ghost of the best run, rewinds on a held Backspace, lists the best scores and continues a kept game', async () => {
        const page = await shared.browser.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(String(e)));
        await page.goto(`${shared.server.url}?zoom=1&test`);
        // The best run of level 1: the whole game, as recorded.
        const run = 'format brisko-replay 1\n' + readFileSync(join(root, 'replays/whole_game.bsk'), 'utf8');
        await page.evaluate((run) => {
            localStorage.clear();
            localStorage.setItem('brisko.kept.ghost-1.bsk', run);
            // The page keeps its settings as one settings text.
            localStorage.setItem('brisko.settings', JSON.stringify('[General]\nlevelTimer=true\nghost=true\n'));
        }, run);
        await page.reload();
        await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
        await clickNext(page);
        await clickNext(page);
        await page.waitForFunction(() => window.brisko.game.ghost() !== null, { timeout: 5000 });
        const ghost = await page.evaluate(() => window.brisko.game.ghost());
        assert.match(ghost.picture, /brisko/);
        mkdirSync(join(root, 'build-web-shots'), { recursive: true });
        await page.screenshot({ path: join(root, 'build-web-shots/ghost.png') });

        // Held, Backspace takes the game back; let go, it plays on.
        await new Promise((r) => setTimeout(r, 1500));
        const before = await timerMs(page);
        await page.keyboard.down('Backspace');
        await page.waitForFunction(() => window.brisko.game.rewinding());
        await new Promise((r) => setTimeout(r, 500));
        await page.keyboard.up('Backspace');
        const back = await timerMs(page);
        assert.equal(await page.evaluate(() => window.brisko.game.rewinding()), false);
        assert.ok(back < before - 400, `the level's time went from ${before} back to ${back}`);

        // The best scores: a box of the page's own.
        await chooseMenu(page, 'mnuBestScores');
        await page.waitForSelector('#box[open]');
        assert.equal(await page.$eval('#box .caption', (e) => e.textContent), 'Best Scores');
        await page.click('#box button');

        // The page goes: the game under way is kept, and the next visit
        // continues it from File > Continue.
        await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
        const kept = await page.evaluate(() => localStorage.getItem('brisko.kept.continue.bsk'));
        assert.match(kept ?? '', /expect hash [0-9a-f]{16}\n$/);
        await page.reload();
        await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
        assert.equal(await page.evaluate(() => window.brisko.page.menus.entries.find((e) => e.name === 'mnuContinue').enabled), true);
        await chooseMenu(page, 'mnuContinue');
        assert.equal(await page.evaluate(() => window.brisko.rect('pictitle')), null, 'the title card is gone: the game is back');
        assert.equal(await page.evaluate(() => window.brisko.page.menus.entries.find((e) => e.name === 'mnuContinue').enabled), false);

        // Continued, then left by File > Exit: kept again without the Exit,
        // and the next visit continues it once more.
        await new Promise((r) => setTimeout(r, 300));
        await chooseMenu(page, 'mnuExit');
        const again = await page.evaluate(() => localStorage.getItem('brisko.kept.continue.bsk'));
        assert.match(again ?? '', /expect hash [0-9a-f]{16}\n$/);
        assert.doesNotMatch(again, /mnuExit/);
        await page.reload();
        await page.waitForSelector('body[data-pictures="loaded"]', { timeout: 20000 });
        await chooseMenu(page, 'mnuContinue');
        assert.equal(await page.evaluate(() => window.brisko.rect('pictitle')), null, 'continued a second time');
        assert.deepEqual(errors, []);
        await page.close();
    });
});
