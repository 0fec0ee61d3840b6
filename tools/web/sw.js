// The page's service worker: keeps one whole build of the game for play without a network.
// tools/web/page_site.py writes it beside the page with the build's name (a hash of its files) and
// its files with their hashes in place of the two lines below.
'use strict';
var BUILD = '@BUILD@';
var FILES = /*@FILES@*/ {};
// Fetched by the page only when a text needs it (the whole font); kept once fetched, and
// carried from the cache of an earlier build that holds the same file.
var ON_DEMAND = /*@ON_DEMAND@*/ {};
var PREFIX = 'teeter-build-';
var CACHE = PREFIX + BUILD;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return (b < 16 ? '0' : '') + b.toString(16);
  }).join('');
}

// The file at `name` from the server, checked against the build's hash of it: a server in the
// middle of an update gives a mix of two builds, which must not be kept.
function fetchChecked(name, hash) {
  return fetch(new Request(name, {cache: 'no-cache'})).then(function (response) {
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    return response.clone().arrayBuffer().then(function (bytes) {
      return crypto.subtle.digest('SHA-256', bytes);
    }).then(function (digest) {
      if (hex(digest) !== hash) throw new Error(name + ' is not the one of build ' + BUILD);
      return response;
    });
  });
}

// Installing fills this build's cache whole, or fails and leaves the build in use as it is.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(Object.keys(FILES).map(function (name) {
      return fetchChecked(name, FILES[name]).then(function (response) { return cache.put(name, response); });
    }));
  }).then(function () {
    // The page holds its files from its start on (only the whole font comes later, and it
    // is the same in every build that lists it), so the new build may take over at once: it
    // serves the next start.
    return self.skipWaiting();
  }).catch(function (error) {
    return caches.delete(CACHE).then(function () { throw error; });
  }));
});

// The whole font fetched for an earlier build, when this build lists the same file.
function carryOver(cache, names) {
  return Promise.all(Object.keys(ON_DEMAND).map(function (name) {
    return cache.match(name).then(function (kept) {
      if (kept) return;
      return Promise.all(names.map(function (old) {
        return caches.open(old).then(function (oldCache) { return oldCache.match(name); });
      })).then(function (found) {
        var hit = found.filter(Boolean)[0];
        if (!hit) return;
        return hit.clone().arrayBuffer().then(function (bytes) {
          return crypto.subtle.digest('SHA-256', bytes);
        }).then(function (digest) {
          if (hex(digest) === ON_DEMAND[name]) return cache.put(name, hit);
        });
      });
    });
  }));
}

// Taking over drops every other build's cache; the profile lives in IndexedDB, untouched.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    var others = names.filter(function (name) { return name.indexOf(PREFIX) === 0 && name !== CACHE; });
    return caches.open(CACHE).then(function (cache) { return carryOver(cache, others); }).then(function () {
      return Promise.all(others.map(function (name) { return caches.delete(name); }));
    });
  }).then(function () {
    return self.clients.claim();
  }));
});

// The build's own files by their names beside this worker; the page under any address of its
// folder (its options in the query, the folder itself) is the page.
function nameOf(request) {
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'teeter.html')) return 'teeter.html';
  if (url.search) return null;
  return FILES[name] || ON_DEMAND[name] ? name : null;
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var name = nameOf(request);
  if (!name) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (kept) {
      if (kept) return kept;
      if (FILES[name]) return fetchChecked(name, FILES[name]);
      return fetchChecked(name, ON_DEMAND[name]).then(function (response) {
        return cache.put(name, response.clone()).then(function () { return response; });
      });
    });
  }));
});
