// Keeps the site for playing without a network: everything is put in the cache on the first
// visit, and every later request goes to the network first (so a new version is seen at once)
// and to the cache when there is no network.
'use strict';

const Cache = 'palisander';
const Site = ['./', 'index.html', 'palisander.css', 'palisander.js', 'unzip.js', 'quiz.js',
  'quiz.wasm', 'font.bin', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png',
  'game/files.json'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(Cache);
    await cache.addAll(Site);
    const names = await (await cache.match('game/files.json')).json();
    await cache.addAll(names.map((n) => 'game/' + encodeURI(n)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(Cache);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (offline) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw offline;
    }
  })());
});
