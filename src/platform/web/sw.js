// The game's offline copy. Each version of the game keeps all its files in one cache named after
// it: installing fetches every file (or fails and keeps the old version whole), and once it is
// in, the caches of older versions go. The page is answered from that cache under any query
// string; anything else (the deployment's ads.json) goes to the network.
// tools/web/package.py writes the version and the list.
const VERSION = '__ORVANTIS_VERSION__';
const FILES = __ORVANTIS_FILES__;
const CACHE = 'orvantis-' + VERSION;
const PAGE = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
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
    .then((cache) => cache.match(key))
    .then((hit) => hit || fetch(request)));
});
