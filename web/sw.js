// The service worker: keeps one build of the game (the files its index.html names) in a cache of
// its own version, so a second visit and an offline one start from the phone. A new build installs
// beside the old, then takes over and drops the old cache; since every file but the page is named
// by its content and the page names its whole set, a page never mixes two builds.
"use strict";

const VERSION = "{{version}}";
const CACHE = `tidepoolpair-${VERSION}`;
const FILES = {{files}};

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Every file but the page is named by its content, so the copy the page itself just loaded
    // into the HTTP cache is the right one: installing costs no second download.
    await cache.addAll(FILES);
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("tidepoolpair-") && name !== CACHE) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// The page: from the network when it answers (a new build is seen at once), else this build's copy.
async function page(request) {
  try {
    const response = await fetch(request);
    if (response.ok) {
      return response;
    }
  } catch (error) {
    // Offline: the cached page below.
  }
  const cached = await caches.match("./", { cacheName: CACHE });
  return cached ?? Response.error();
}

// A build file never changes under its name: the cache first, then the network.
async function buildFile(request) {
  const cached = await caches.match(request, { cacheName: CACHE, ignoreSearch: true });
  return cached ?? fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(request.mode === "navigate" ? page(request) : buildFile(request));
});
