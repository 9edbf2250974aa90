// The service worker: keeps one build of the game (the files its index.html names, the icons
// included) in a cache of its own version, so a second visit and an offline one start from the
// phone. Each start is the build this worker cached; once the game runs, the page asks the server
// for a newer worker, which caches its whole build beside this one and takes over, so the start
// after that is the new build, online or not. A page already open keeps its own build to the end:
// every file but the page is named by its content, so any build's copy of a name is the right one,
// and an older build's cache goes only when no other page of the site is open.
"use strict";

const VERSION = "{{version}}";
const PREFIX = "tidepoolpair-";
const CACHE = `${PREFIX}${VERSION}`;
const FILES = {{files}};

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // The first visit's page has just loaded these into the HTTP cache: no second download.
      await cache.addAll(FILES);
    } catch (error) {
      // Half a build is no build: the worker in charge (if any) stays, and the next start tries again.
      await caches.delete(CACHE);
      throw error;
    }
    await addStartRoutes(event);
    await self.skipWaiting();
  })());
});

// Where the browser can (Chromium's static routes), the page's start comes straight from this
// build's cache: a browser just started need not start the worker first for the page and each of
// its files. Only this build's own names, and the site's page without a query, are routed; the rest
// (an older build's files under a page still open, a page with a query) goes to the fetch handler
// below, as it does everywhere else. A route finding nothing in the cache asks the network, as the
// handler does.
async function addStartRoutes(event) {
  if (typeof event.addRoutes !== "function") {
    return;
  }
  const scope = new URL(self.registration.scope);
  try {
    await event.addRoutes(FILES.map((file) => {
      const url = new URL(file, scope);
      const pattern = { protocol: url.protocol.slice(0, -1), hostname: url.hostname, port: url.port, pathname: url.pathname, search: "" };
      return { condition: { urlPattern: new URLPattern(pattern) }, source: { cacheName: CACHE } };
    }));
  } catch (error) {
    // A browser that knows routes but not these: the fetch handler serves the build as before.
    console.warn(`tidepoolpair: no static routes (${error.message})`);
  }
}

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

// A page running `version` says so once its game runs: when it is the only page of the site open,
// every other build's cache can go.
self.addEventListener("message", (event) => {
  const data = event.data ?? {};
  if (data.tidepool !== "running" || !event.source) {
    return;
  }
  event.waitUntil((async () => {
    const windows = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
    if (windows.some((client) => client.id !== event.source.id)) {
      return;
    }
    const keep = new Set([CACHE, `${PREFIX}${data.version}`]);
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && !keep.has(name)) {
        await caches.delete(name);
      }
    }
  })());
});

// A start: this worker's build, so that a start never waits for the network and never mixes two
// builds; the network only when this build is not cached (then the server's page, as it is).
async function page(request) {
  const cached = await caches.match("./", { cacheName: CACHE });
  if (cached) {
    return cached;
  }
  try {
    return await fetch(request);
  } catch (error) {
    return Response.error();
  }
}

// A build file never changes under its name: this build's copy (a lookup by its address, the
// quick one on every start), any build's, then the network.
async function buildFile(request) {
  const own = await caches.match(request, { cacheName: CACHE });
  const cached = own ?? await caches.match(request, { ignoreSearch: true });
  return cached ?? fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(request.mode === "navigate" ? page(request) : buildFile(request));
});
