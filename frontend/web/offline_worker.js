// The service worker of the web pages (offline.js in the build): it keeps the pages' files in
// the browser's cache, so that both pages open and compute without a network after a first
// visit. The build writes CACHE (the version and a hash of the files) and FILES into it, so that
// a new build's worker is a new file: the browser installs it, it caches that build's files and
// removes the cache of the build before.
'use strict';

var CACHE = '@LOBEMAP_OFFLINE_CACHE@';
var FILES = [@LOBEMAP_OFFLINE_FILES@];
var PREFIX = 'lobemap-offline-';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // From the server, not the HTTP cache, which may still hold the build before.
    return cache.addAll(FILES.map(function (name) {
      return new Request(name, { cache: 'reload' });
    }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// A page's file from the cache (whatever its query: lobemap.html?BW is lobemap.html); anything
// else, and a file missing from the cache, from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  var folder = new URL('./', self.location.href);
  if (url.origin !== folder.origin || url.pathname.indexOf(folder.pathname) !== 0) return;
  var name = url.pathname.slice(folder.pathname.length);
  if (FILES.indexOf(name) < 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name);
  }).then(function (kept) { return kept || fetch(request); }));
});
