// The game's offline copy. Each version of the game keeps all its files in one cache named after
// it: installing fills it with every file (files the page of a first visit put there already are
// not fetched twice) or, when one cannot be had, drops it and leaves the old version whole; once
// it is in, the caches of older versions go. The page is answered from that cache under any
// query string; anything else (the deployment's ads.json) goes to the network. A file is the
// same file whatever encoding brought it (the server's Vary: Accept-Encoding).
// tools/web/package.py writes the version and the list.
const VERSION = '__ORVANTIS_VERSION__';
const FILES = __ORVANTIS_FILES__;
const CACHE = 'orvantis-' + VERSION;
const PAGE = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((f) => cache.match(f, { ignoreVary: true }).then((hit) => hit || cache.add(new Request(f, { cache: 'reload' }))))))
    .catch((e) => caches.delete(CACHE).then(() => { throw e; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('orvantis-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const key = request.mode === 'navigate' ? PAGE : url.origin + url.pathname;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreVary: true }))
    .then((hit) => hit || fetch(request)));
});
