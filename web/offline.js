// The page's side of playing offline: registers the service worker (sw.js,
// which keeps every file of the site in the browser) and lets a new build in.
// The page calls it once it has everything the title card and the first
// screens need, so filling the worker's cache never competes with them.
//
// The first visit's worker takes over at once. A later build's worker, found
// by the browser's own check on a visit, fills its cache beside the old one
// and waits; it takes over when the page is untouched (no key, click or touch
// since it opened: the browser's sticky user activation), and the page then
// loads itself again from the new build. A game under way is never reloaded:
// the new build waits for the next visit, and the old worker goes on
// answering the game from the old build's files meanwhile.

// A worker that waits with a new build: let it take over, and load the page
// again from it, if nobody has touched the page yet.
function offerTakeOver(workers, worker) {
    // The first visit: no build to replace, the worker takes over by itself.
    if (!worker || !workers.controller) return;
    // Without the browser's word that nothing was done, nothing is risked.
    if (navigator.userActivation?.hasBeenActive !== false) return;
    workers.addEventListener('controllerchange', () => location.reload(), { once: true });
    worker.postMessage('take over');
}

// Registers the worker; resolves to its registration, or null where there is
// none (no service workers in this browser, a page not from https or
// localhost, a refusal).
export async function keepOffline(scriptUrl = 'sw.js') {
    const workers = navigator.serviceWorker;
    if (!workers || !window.isSecureContext) return null;
    let registration;
    try {
        registration = await workers.register(scriptUrl);
    } catch (e) {
        console.warn(`brisko: no offline play: ${e.message ?? e}`);
        return null;
    }
    // A new build waiting already, one being installed now, or one found later.
    const watch = (worker) =>
        worker?.addEventListener('statechange', () => {
            if (worker.state === 'installed') offerTakeOver(workers, worker);
        });
    offerTakeOver(workers, registration.waiting);
    watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
    return registration;
}
