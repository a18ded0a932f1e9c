// Offline play after the first visit: every file of the page is cached when the worker is
// installed, and served from the cache first. A new build is a new cache (its version is the
// files' hash, written in by scripts/web-page); the old one goes once the new one is active.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'skyhop-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('skyhop-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  // The page's address may carry options (?seed=...): the same page either way.
  const asked = event.request.mode === 'navigate' ? new Request('./') : event.request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(asked, {ignoreSearch: true}))
    .then((hit) => hit || fetch(event.request)));
});
