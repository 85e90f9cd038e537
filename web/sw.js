// The game offline: a service worker that keeps every file of the site in the
// browser's Cache Storage and answers the page from there, so a visit with no
// network plays as any other (sounds included, each cached with the rest).
//
// Each assembly of the site is a build with a name of its own: when the site
// is assembled (scripts/web-worker.py) the two lines below get the name, a
// hash of every file, and every file with the start of its SHA-256. A new
// build is therefore a new sw.js, which the browser finds when it checks for
// one on a visit; that worker fetches the new files into a cache of the new
// name, checking each against its hash (a file that does not match, a site
// changing under it, fails the install: the next visit tries again), and
// waits while the old worker answers the page from the old build. It takes
// over (skipWaiting, clients.claim) when the page, untouched, asks it to, or
// when no page of the site is open any more, and then deletes the caches of
// older builds (web/offline.js has the page's side).
//
// Served unassembled (straight from web/), the worker has no files: it
// caches nothing and everything comes from the network.
const BUILD = 'unbuilt';
const FILES = {};

// The site's folder: every name in FILES is relative to it, so the site works
// from any folder of any host.
const BASE = new URL('./', self.location.href);
// Caches of this site's builds, not those of another site on the same host.
const PREFIX = `brisko ${BASE.pathname} `;
const CACHE = PREFIX + BUILD;

// The file of the site a request asks for, as a name of FILES, or null.
function fileOf(request) {
    if (request.method !== 'GET') return null;
    const url = new URL(request.url);
    if (url.origin !== BASE.origin || !url.pathname.startsWith(BASE.pathname)) return null;
    let name;
    try {
        name = decodeURIComponent(url.pathname.slice(BASE.pathname.length));
    } catch {
        return null;
    }
    // The page itself, with whatever query it is opened with.
    if (request.mode === 'navigate' && name === '') name = 'index.html';
    if (url.search !== '' && !(request.mode === 'navigate' && name === 'index.html')) return null;
    return Object.hasOwn(FILES, name) ? name : null;
}

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file from the server, checked against its hash, as it goes into the
// cache: the body (decoded: the server may send it compressed) and its type.
async function fetchChecked(name) {
    const response = await fetch(new URL(name, BASE), { cache: 'no-cache' });
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    const body = await response.arrayBuffer();
    const digest = hex(await crypto.subtle.digest('SHA-256', body));
    if (!digest.startsWith(FILES[name])) throw new Error(`${name} is not the file of build ${BUILD}`);
    const headers = new Headers();
    const type = response.headers.get('Content-Type');
    if (type) headers.set('Content-Type', type);
    return new Response(body, { status: 200, headers });
}

async function fill() {
    const names = Object.keys(FILES);
    if (names.length === 0) return;
    const cache = await caches.open(CACHE);
    try {
        const responses = await Promise.all(names.map(fetchChecked));
        await Promise.all(names.map((name, i) => cache.put(new URL(name, BASE), responses[i])));
    } catch (e) {
        // No half-filled build is left to answer from.
        await caches.delete(CACHE);
        throw e;
    }
}

self.addEventListener('install', (event) => {
    event.waitUntil(fill());
});

self.addEventListener('message', (event) => {
    if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        (async () => {
            for (const name of await caches.keys()) if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
            await self.clients.claim();
        })(),
    );
});

// A file of the build from the cache; the network for anything else, and for
// a file the cache has lost (the browser may clear storage it needs).
async function answer(name, request) {
    const cache = await caches.open(CACHE);
    return (await cache.match(new URL(name, BASE))) ?? fetch(request);
}

self.addEventListener('fetch', (event) => {
    const name = fileOf(event.request);
    if (name !== null) event.respondWith(answer(name, event.request));
});
