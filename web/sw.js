// The browser edition's service worker: it keeps every file of this build in
// the browser's cache when the page is first loaded, and answers the page's
// requests from there, so the workbench goes on working offline. A new build
// comes with a new version (scripts/web_site.py fills in both lists below):
// its files are fetched once, then the caches of older versions go.
'use strict';

const VERSION = '__QUORVEL_VERSION__';
const FILES = __QUORVEL_FILES__;
const CACHE = 'quorvel-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quorvel-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
