"use strict";
// The page's service worker: after one visit the page loads and plays without a network.
//
// How it works
// - make_site.sh fills in the list below: every file of the site, and a hash of their names
//   and contents (web/tools/service_worker.py). A new build changes the hash, and so this
//   script's bytes, which is how the browser, checking the script on every visit, sees it.
// - install: every file is fetched into one cache named after the hash, "forest-<hash>",
//   revalidated with the server (cache: "no-cache") so that a new cache never takes a stale
//   copy from the HTTP cache. One failed file fails the install: the old worker and its
//   cache stay in charge and the browser tries again at the next visit.
// - activate: every other "forest-" cache is deleted, and the worker takes the open pages
//   at once (skipWaiting, clients.claim) instead of waiting for every tab to close. Then it
//   tells them "activated": a page that an older worker served tells the player once that
//   a new version is ready (app_shell.js); what it has loaded runs on, and its next load is
//   the new build whole.
// - fetch: cache first. The query is ignored (?seed=, ?draws= and ?mute are the page's own),
//   a folder's address is its index.html. What the cache lacks goes to the network as
//   usual, and nothing is added at run time: a cache holds exactly one build.
// The page registers the worker only after the first board and the pictures and cues that
// come after it, so that the first visit's first board shares the network with nothing.
const Build = { hash: "", files: [] };  // filled in by make_site.sh
const Prefix = "forest-";
const CacheName = Prefix + Build.hash;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CacheName);
    await cache.addAll(Build.files.map((f) => new Request(f, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((n) => n.startsWith(Prefix) && n !== CacheName)
      .map((n) => caches.delete(n)));
    await self.clients.claim();
    for (const client of await self.clients.matchAll()) client.postMessage({ activated: Build.hash });
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    const url = new URL(request.url);
    url.search = "";
    if (url.pathname.endsWith("/")) url.pathname += "index.html";
    return (await cache.match(url.href)) || fetch(request);
  })());
});
