// The service worker: keeps the whole site (the page, the game's script and
// its WebAssembly, the tunes, the icons, the app manifest) in the browser
// after the first visit, so that the page and the game load and play with
// no network. The build puts siteVersion and siteFiles in front of this.
//
// Each version of the site has a cache of its own, filled completely and
// checked against the build's hashes before the version is used, so that
// game.js and game.wasm always come from the same build. A page keeps the
// version it was opened with while it stays open (the tunes it fetches
// later come from the same cache); the next page opened gets the newest
// version. A version's cache is deleted once no open page uses it. The
// server's API (api/...) never passes through here: it goes to the network.
const cachePrefix = 'pellmora2-site-';
const currentCache = cachePrefix + siteVersion;
// Which version each open page was opened with, kept where a restarted
// worker finds it: one small entry a page.
const pagesCache = 'pellmora2-pages';
const scope = new URL(self.registration.scope);
const siteUrl = (file) => new URL(file, scope).href;
const pageKey = (id) => siteUrl('pellmora2-page/' + encodeURIComponent(id));
const pageVersions = new Map();

// Kept with its type only: the body is the decoded file, so the server's
// length and encoding no longer describe it.
const kept = (bytes, from) => new Response(bytes, {
  status: 200, headers: { 'Content-Type': from.headers.get('Content-Type') || 'application/octet-stream' } });

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A file of this version: from an older version's cache when it has not
// changed, else from the server past the browser's HTTP cache. Either way
// its hash must be the build's, or the install fails, and the browser
// tries again at a later visit (a file changed on the server meanwhile).
async function siteFile(file, hash, older) {
  for (const cache of older) {
    const old = await cache.match(siteUrl(file));
    if (!old) continue;
    const bytes = await old.arrayBuffer();
    if (await sha256(bytes) === hash) return kept(bytes, old);
  }
  const response = await fetch(siteUrl(file), { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${file}: status ${response.status}`);
  const bytes = await response.arrayBuffer();
  if (await sha256(bytes) !== hash) throw new Error(`${file}: not the file of version ${siteVersion}`);
  return kept(bytes, response);
}

async function fill() {
  const names = (await caches.keys()).filter((name) => name.startsWith(cachePrefix) && name !== currentCache);
  const older = await Promise.all(names.map((name) => caches.open(name)));
  const files = await Promise.all(siteFiles.map(([file, hash]) => siteFile(file, hash, older)));
  const cache = await caches.open(currentCache);
  await Promise.all(files.map((response, n) => cache.put(siteUrl(siteFiles[n][0]), response)));
}

// Forgets the closed pages and deletes the caches that no open page uses.
// The browser answers for a page still being opened once it is ready.
// While a newer worker is being installed, its cache is being filled:
// the caches are left to it.
async function tidy() {
  const pages = await caches.open(pagesCache);
  const used = new Set([currentCache]);
  for (const key of await pages.keys()) {
    const id = decodeURIComponent(key.url.slice(pageKey('').length));
    const found = await pages.match(key);
    if (!found) continue;  // forgotten by another tidy meanwhile
    const entry = await found.json();
    if (await self.clients.get(id)) {
      used.add(cachePrefix + entry.version);
    } else {
      pageVersions.delete(id);
      await pages.delete(key);
    }
  }
  if (self.registration.installing || self.registration.waiting) return;
  for (const name of await caches.keys()) {
    if (name.startsWith(cachePrefix) && !used.has(name)) await caches.delete(name);
  }
}

async function versionOf(clientId) {
  if (!clientId) return siteVersion;
  if (!pageVersions.has(clientId)) {
    const entry = await (await caches.open(pagesCache)).match(pageKey(clientId));
    pageVersions.set(clientId, entry ? (await entry.json()).version : siteVersion);
  }
  return pageVersions.get(clientId);
}

async function fromCache(version, file, request) {
  const found = await (await caches.open(cachePrefix + version)).match(siteUrl(file));
  return found || fetch(request);
}

// A page opened: this version's page, and the page remembers the version.
function openPage(event, file) {
  const id = event.resultingClientId;
  if (id) {
    pageVersions.set(id, siteVersion);
    const entry = JSON.stringify({ version: siteVersion });
    event.waitUntil(caches.open(pagesCache)
      .then((pages) => pages.put(pageKey(id), new Response(entry)))
      .then(tidy));
  }
  return fromCache(siteVersion, file, event.request);
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim().then(tidy));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const path = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (path === 'api' || path.startsWith('api/')) return;
  if (request.mode === 'navigate') {
    event.respondWith(openPage(event, path === '' ? 'index.html' : path));
  } else {
    event.respondWith(versionOf(event.clientId).then((version) => fromCache(version, path, request)));
  }
});
