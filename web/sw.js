// The service worker: keeps one build's files so that the game starts without a network, and
// serves a page only files of its own build. The build (site.mjs) fills in the build id and
// every file with the first 12 hex digits of the SHA-256 of its bytes.
//  - Installing fetches every file and keeps it in a cache named after the build only once its
//    bytes match its hash (a second try bypasses the browser's HTTP cache); a file that did not
//    arrive whole fails the install, which the next update check tries again.
//  - A new build's worker waits until the page asks it to take over (the player pressed
//    "Update"; the message SKIP_WAITING) or no tab of the old one is left; activating removes
//    the caches of other builds.
//  - Every request is answered from this build's cache (the page itself as "./"), from the
//    network only for what the cache lacks.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = `tumble-${BUILD}`;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");

async function keep(cache, name) {
  for (const mode of ["default", "reload"]) {
    try {
      const response = await fetch(name, { cache: mode });
      const copy = response.clone();
      if (response.ok && hex(await crypto.subtle.digest("SHA-256", await response.arrayBuffer())).startsWith(FILES[name]))
        return cache.put(name, copy);
    } catch (e) {}  // cut off on the way: tried again
  }
  throw new Error(`${name} did not arrive whole`);
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.keys(FILES).map((name) => keep(cache, name)))));
});

self.addEventListener("message", (event) => {
  if (event.data === "SKIP_WAITING") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("tumble-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request.mode === "navigate" ? "./" : request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
