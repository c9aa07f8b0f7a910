// The service worker: keeps one build's files so that the game starts without a network, and
// takes the next build on the first visit after it is served. The build (site.mjs) fills in
// the build id and the list of files.
//  - The game's files carry a hash in their names: taken from the cache, never asked for again.
//  - The page, its loader and the rest: asked for from the network first (a new build shows at
//    once), from the cache when the network fails.
// Installing keeps every file of the build in a cache named after it; activating removes the
// caches of older builds.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = `tumble-${BUILD}`;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("tumble-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

const hashed = (url) => /\.[0-9a-f]{12}\.(js|wasm)$/.test(url.pathname);

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  if (hashed(url)) {
    event.respondWith(caches.match(request).then((hit) => hit || fetch(request)));
    return;
  }
  event.respondWith(fetch(request).catch(() =>
    caches.match(request.mode === "navigate" ? "./" : request, { ignoreSearch: true })
      .then((hit) => hit || Promise.reject(new Error(`offline, and ${url.pathname} is not kept`)))));
});
