// The README's picture of the game in the browser (after scripts/web --site-only):
//   node web/test/screenshot.mjs docs/browser.png
// Level 1 a moment into play, the page as a player sees it, menu bar included.
import { launch, levelOneMoment, openGame, play, serve } from './harness.mjs';

const out = process.argv[2] ?? 'browser.png';
const server = await serve();
const browser = await launch();
try {
    const page = await openGame(browser, server.url);
    await play(page, levelOneMoment());
    await page.evaluate(() => window.brisko.painted());
    const window_ = await page.$('#window');
    await window_.screenshot({ path: out });
    console.log(`wrote ${out}`);
} finally {
    await browser.close();
    server.close();
}
