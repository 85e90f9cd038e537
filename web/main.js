// The game in a web page: the core compiled to WebAssembly (brisko.mjs), the
// scene painted on a canvas, the menus in HTML, the help boxes as modal
// dialogs. Start-up: the module compiles while the title card's pictures
// come, the game starts, the title card is drawn with its face, and the rest
// of the pictures and faces come while it shows.
//
// A test may ask for more: `?clock=manual` hands the clock to the test (the
// tests' module, test/brisko-test.mjs, built from the same sources with the
// tests' entries), and `?test` gives the page's hooks (window.brisko,
// test/hooks.js) on the module as it ships. Neither is loaded otherwise.
import createBrisko from './brisko.mjs';
import { listen } from './input.js';
import { Page } from './page.js';
import { Pictures } from './pictures.js';

// The faces' fonts are there: text on a canvas is not drawn again when its
// face arrives.
function fontsLoaded(fonts) {
    if (!document.fonts) return Promise.resolve();
    return Promise.all(fonts.map((f) => document.fonts.load(f).catch(() => {})));
}

// The title card's picture index.html shows before the game is ready.
function hideEarlyCard() {
    const card = document.getElementById('card');
    if (card) card.hidden = true;
}

// The title card's picture index.html shows is on screen, or is not coming
// (a tab in the background makes no frames; three seconds at most): the
// page is built only then, so that building it does not hold back the
// frame that shows the picture.
function earlyCardShown() {
    const card = document.getElementById('card');
    if (!card || document.visibilityState === 'hidden') return Promise.resolve();
    const shown = card.decode().then(
        () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))),
        () => {},
    );
    return Promise.race([shown, new Promise((resolve) => setTimeout(resolve, 3000))]);
}

function painted(page) {
    return new Promise((resolve) => {
        const check = () => (page.painter.frame ? requestAnimationFrame(check) : resolve());
        requestAnimationFrame(check);
    });
}

async function main() {
    const cardShown = earlyCardShown();
    const params = new URLSearchParams(location.search);
    const manual = params.get('clock') === 'manual';
    // The title card's picture, which index.html asked for first and shows
    // itself, is taken up.
    const pictures = new Pictures('pictures/', { 'pictitle.jpg': document.getElementById('card') });
    pictures.load('pictitle.jpg');
    // So are the regular faces the page ships (brisko.css): NEXT is written
    // in one. The others come once the title card shows.
    for (const face of document.fonts ?? []) if (face.weight === 'normal' && face.style === 'normal') face.load().catch(() => {});
    const create = manual ? (await import('./test/brisko-test.mjs')).default : createBrisko;
    const M = await create();
    performance.mark('brisko-module');
    await cardShown;
    const page = new Page(M, { manual, pictures });
    listen(page);
    page.start(Number(params.get('zoom')) || 0);
    if (manual || params.has('test')) window.brisko = (await import('./test/hooks.js')).hooks(page, M, painted);
    // What the title card shows, and then the faces of what shows in front
    // of its picture.
    await page.painter.loadShownPictures();
    await fontsLoaded(page.painter.fonts());
    page.painter.invalidate();
    await painted(page);
    hideEarlyCard();
    document.body.dataset.state = 'title';
    performance.mark('brisko-title');
    await Promise.all([page.painter.loadAllPictures(), fontsLoaded(page.painter.fonts(true)), page.loadExtras().catch((e) => console.warn('brisko: no controls dialog, touch or pad:', e))]);
    page.painter.invalidate();
    document.body.dataset.pictures = 'loaded';
    // The whole site kept for offline play, once the page has what it needs.
    import('./offline.js').then((m) => m.keepOffline(), (e) => console.warn('brisko: no offline play:', e));
}

main().catch((e) => {
    console.error(e);
    document.body.dataset.state = 'failed';
    hideEarlyCard();
    const p = document.getElementById('failed');
    if (p) p.hidden = false;
});
