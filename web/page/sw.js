// Keeps the game's files so it starts offline and from the home screen after the first visit.
// The cache is named after the build: a new build's worker fills a new cache and drops old ones.
"use strict";
const CACHE = "squadrun-@SQUADRUN_BUILD@";
// Fetched over the network with the browser's own Accept-Encoding, so they cross the wire
// compressed; the cache keeps the decoded bodies and serves them without a second decoding.
const FILES = ["./", "index.html", "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png",
               "squadrun-web.js", "squadrun-web.wasm", "squadrun-web.data"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(
                                keys.filter((k) => k.startsWith("squadrun-") && k !== CACHE).map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

// Cache first (the page's settings in the address do not make another page); what is not
// cached yet is fetched and kept.
self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(req, {ignoreSearch: true}).then((hit) => {
    if (hit) return hit;
    return fetch(req).then((res) => {
      if (res.ok && res.type === "basic") cache.put(req, res.clone());
      return res;
    });
  })));
});
