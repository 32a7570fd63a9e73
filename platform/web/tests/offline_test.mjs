// The page offline, in Debian's headless Chromium: a first visit leaves the
// whole site in the service worker's cache; with the server stopped (the
// DevTools offline switch does not reach the worker's own fetches) the page
// and the game load and play from it, the world Hall of Fame says it is
// offline, and a game finished then waits and is sent once a server
// answers; a changed site replaces the cached one at the next visit, the
// game's script and its WebAssembly together. Usage: node offline_test.mjs
// SITE_FOLDER (scripts/web test). Every wait is for something the page
// shows, with a time-out.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { finishChecks, launch, readScreenshot, runChecks, serve } from './site.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const siteFolder = path.resolve(process.argv[2] || path.join(top, 'build-web', 'site'));
const patience = 30000;  // ms; the first visit fetches and hashes the whole site

// ---- The site as the build made it ------------------------------------------------
function filesIn(folder, under = '') {
  return fs.readdirSync(path.join(folder, under), { withFileTypes: true }).flatMap((entry) => {
    const name = under ? `${under}/${entry.name}` : entry.name;
    return entry.isDirectory() ? filesIn(folder, name) : [name];
  });
}
// The version and the list the build wrote into the worker.
function workerList(folder) {
  const text = fs.readFileSync(path.join(folder, 'service_worker.js'), 'utf8');
  const version = /const siteVersion = '([0-9a-f]+)';/.exec(text)[1];
  const files = [...text.matchAll(/\['([^']+)', '[0-9a-f]{64}'\]/g)].map((match) => match[1]);
  return { version, files };
}
const siteCache = (version) => `pellmora2-site-${version}`;

// ---- The page -----------------------------------------------------------------------
let page, server;
const waitFor = (test, ...args) => page.waitForFunction(test, { timeout: patience, polling: 50 }, ...args);
const pageErrors = [];

async function loadTitle(load) {
  await load();
  await waitFor(() => window.Module && Module.pellmoraPlatform && Module.pellmoraPlatform.screen.pushes > 0 &&
                      !document.getElementById('overlay').hidden);
}
const reload = () => loadTitle(() => page.reload({ waitUntil: 'load' }));

// The worker of `version` active with its cache, and the page in its hands.
function versionActive(version) {
  return waitFor(async (cache) => {
    const registration = await navigator.serviceWorker.getRegistration();
    return Boolean(registration && registration.active && registration.active.state === 'activated' &&
                   !registration.installing && !registration.waiting && navigator.serviceWorker.controller &&
                   await caches.has(cache));
  }, siteCache(version));
}

// What the page gets for a file now: its length and its last bytes.
const fileSeen = (file) => page.evaluate(async (file) => {
  const bytes = new Uint8Array(await (await fetch(file)).arrayBuffer());
  return { length: bytes.length, tail: Array.from(bytes.subarray(bytes.length - 40)) };
}, file);

async function press(key) {
  await page.keyboard.down(key);
  await waitFor(() => Module.pellmoraPlatform.queued() === 0);
  await page.keyboard.up(key);
}

// ---- The checks ---------------------------------------------------------------------
// Each one goes on from where the one before left the page.
const checks = [];
const check = (name, body) => checks.push([name, body]);
const first = workerList(siteFolder);

check('the build lists every file of the site for the worker, the tunes and the app icons included', async () => {
  const expected = filesIn(siteFolder).filter((file) => file !== 'service_worker.js').sort();
  if (JSON.stringify(first.files) !== JSON.stringify(expected)) {
    throw new Error(`the worker lists ${JSON.stringify(first.files)}, the folder holds ${JSON.stringify(expected)}`);
  }
  const tunes = first.files.filter((file) => /^tunes\/.*\.opus$/.test(file));
  if (tunes.length !== 18) throw new Error(`${tunes.length} tunes listed, not 18`);
  for (const file of ['index.html', 'game.js', 'game.wasm', 'manifest.json', 'tunes/tunes.json',
                      'icons/pellmora2-192.png', 'icons/pellmora2-512.png']) {
    if (!first.files.includes(file)) throw new Error(`${file} is not listed`);
  }
});

check('the app icons are the desktop art enlarged by a whole factor', async () => {
  const icon = (size) => readScreenshot(fs.readFileSync(path.join(siteFolder, 'icons', `pellmora2-${size}.png`)));
  // [size, a desktop icon, the factor between them]
  for (const [size, from, factor] of [[192, 16, 12], [512, 256, 2]]) {
    const big = icon(size), small = icon(from);
    if (big.width !== size || big.height !== size) throw new Error(`the ${size} icon is ${big.width} x ${big.height}`);
    for (let y = 0; y < size; y++) {
      for (let x = 0; x < size; x++) {
        const at = 3 * (y * size + x), was = 3 * (Math.floor(y / factor) * from + Math.floor(x / factor));
        if (big.rgb.subarray(at, at + 3).join() !== small.rgb.subarray(was, was + 3).join()) {
          throw new Error(`the ${size} icon's pixel (${x},${y}) is not the ${from} icon's (${x / factor | 0},${y / factor | 0})`);
        }
      }
    }
  }
});

check('the first visit leaves the whole site in the cache, and the manifest names the app', async () => {
  await loadTitle(() => page.goto(server.url, { waitUntil: 'load' }));
  await versionActive(first.version);
  const cached = await page.evaluate(async (cache) => {
    const keys = await (await caches.open(cache)).keys();
    return keys.map((request) => new URL(request.url).pathname.slice(1)).sort();
  }, siteCache(first.version));
  if (JSON.stringify(cached) !== JSON.stringify(first.files)) {
    throw new Error(`cached: ${JSON.stringify(cached)}`);
  }
  const manifest = await page.evaluate(async () => {
    const response = await fetch(document.querySelector('link[rel="manifest"]').href);
    const probe = document.createElement('div');
    document.body.appendChild(probe);
    const colour = (value) => { probe.style.color = value; return getComputedStyle(probe).color; };
    const body = await response.json();
    const result = { body, background: colour(body.background_color), theme: colour(body.theme_color),
                     page: getComputedStyle(document.body).backgroundColor,
                     meta: colour(document.querySelector('meta[name="theme-color"]').content) };
    probe.remove();
    return result;
  });
  const { body } = manifest;
  const icons = (body.icons || []).map((icon) => `${icon.src} ${icon.sizes} ${icon.type}`).sort().join('; ');
  const problem = body.name !== 'Pellmora 2' ? `name ${body.name}` :
    !body.short_name ? 'no short name' :
    body.display !== 'standalone' ? `display ${body.display}` :
    new URL(body.start_url, server.url).href !== server.url ? `start_url ${body.start_url}` :
    manifest.background !== manifest.page || manifest.theme !== manifest.page || manifest.meta !== manifest.page
      ? `colours ${JSON.stringify(manifest)}` :
    icons !== 'icons/pellmora2-192.png 192x192 image/png; icons/pellmora2-512.png 512x512 image/png' ? `icons ${icons}` : '';
  if (problem) throw new Error(`the manifest: ${problem}`);
  // And the browser's own verdict on installing it as an app.
  const client = await page.createCDPSession();
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  await client.detach();
  if (installabilityErrors.length > 0) throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
});

check('with the server stopped the page and the game load from the cache and play, every tune with them', async () => {
  await server.close();
  if (await fetch(server.url).then(() => true, () => false)) throw new Error('the server still answers');
  await reload();
  await press('KeyX');  // the first key only starts the sound: the title tune plays
  await waitFor(() => Module.pellmoraPlatform.music.state.playing?.slot === 0 &&
                      Module.pellmoraPlatform.music.level() > 0.002);
  await press('Space');
  await waitFor(() => Module._game_fact(0) === 1 && Module._game_fact(1) === 3 &&
                      Module.pellmoraPlatform.music.state.playing?.slot === 2);
  // The rest follow the first tune, one after another.
  await waitFor(() => Module.pellmoraPlatform.music.state.buffers.filter(Boolean).length === 18);
});

check('the world Hall of Fame says it is offline, and a game finished offline waits to be sent', async () => {
  // The browser offline too, as it says when the network is gone.
  await page.setOfflineMode(true);
  await waitFor(() => !navigator.onLine);
  await page.click('#world-table-open');
  await waitFor(() => /^Offline: /.test(document.querySelector('#world-table .note').textContent));
  await page.keyboard.press('Escape');
  await waitFor(() => document.getElementById('world-table').hidden);
  await press('Escape');  // world 1 given up: the page offers the game
  await waitFor(() => !document.getElementById('world-offer').hidden);
  const offer = await page.evaluate(() => document.querySelector('#world-offer p').textContent);
  if (!/You are offline: it waits here/.test(offer)) throw new Error(`the offer says: ${offer}`);
  await page.focus('#world-offer-name');
  await page.keyboard.type('Roamer');
  await page.keyboard.press('Enter');
  await waitFor(() => /^Offline: /.test(document.getElementById('world-table-status').textContent));
  const waiting = await page.evaluate(() => PellmoraWorldTable.waiting().map((game) => game.name));
  if (JSON.stringify(waiting) !== '["Roamer"]') throw new Error(`waiting: ${JSON.stringify(waiting)}`);
});

check('the waiting game outlives a reload and is sent when the network and a server are back', async () => {
  await reload();
  const received = [];
  // The server back, with an API that takes the game (the real one's answers
  // are tested in world_table_test.mjs).
  server = await serve(siteFolder, { port: server.port, api: (request, response) => {
    let text = '';
    request.on('data', (chunk) => { text += chunk; });
    request.on('end', () => {
      received.push([request.method, request.url, text]);
      response.writeHead(201, { 'Content-Type': 'application/json' });
      response.end(JSON.stringify({ id: 1, rank: 1, name: 'Roamer', world: 1, pushes: 0, moves: 0 }));
    });
  } });
  if (await page.evaluate(() => PellmoraWorldTable.waiting().length) !== 1) throw new Error('the waiting game is gone');
  await page.setOfflineMode(false);  // the browser tells the page it is online again
  await waitFor(() => PellmoraWorldTable.waiting().length === 0 &&
                      /Roamer is number 1/.test(document.getElementById('world-table-status').textContent));
  const games = received.filter(([method, url]) => method === 'POST' && url === '/api/games');
  const sent = games.map(([, , text]) => JSON.parse(text));
  if (sent.length !== 1 || sent[0].name !== 'Roamer' || !sent[0].record) throw new Error(`received: ${JSON.stringify(received)}`);
});

let second;
check('a changed site replaces the cached one at the next visit, game.js and game.wasm together', async () => {
  // The same site, its script and its WebAssembly changed (a custom section
  // named "mark"), listed anew by the build's own step.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pellmora-site-'));
  try {
    fs.cpSync(siteFolder, folder, { recursive: true });
    fs.appendFileSync(path.join(folder, 'game.js'), "\nwindow.pellmoraSiteMark = 'second';\n");
    fs.appendFileSync(path.join(folder, 'game.wasm'), Buffer.from([0, 6, 4, 0x6d, 0x61, 0x72, 0x6b, 2]));
    execFileSync('cmake', [`-Dsite=${folder}`, `-Dworker=${path.join(top, 'platform', 'web', 'service_worker.js')}`,
                           '-P', path.join(top, 'platform', 'web', 'service_worker.cmake')]);
    second = workerList(folder);
    if (second.version === first.version) throw new Error('the changed site kept its version');
    const oldWasm = fs.statSync(path.join(siteFolder, 'game.wasm')).size;
    await server.close();
    server = await serve(folder, { port: server.port });
    // This visit still runs the version it opened with, and keeps it while
    // the new one is fetched and takes over.
    await reload();
    await versionActive(second.version);
    const fetched = server.sent.map(([name]) => name).filter((name) => name !== '/service_worker.js').sort();
    if (fetched.join() !== '/game.js,/game.wasm') throw new Error(`the new version fetched ${fetched.join(', ')}`);
    if (await page.evaluate(() => window.pellmoraSiteMark) !== undefined) throw new Error('the open page ran the new game.js');
    const kept = await fileSeen('game.wasm');
    if (kept.length !== oldWasm) throw new Error(`the open page was given the new game.wasm (${kept.length} bytes)`);
    // The next visit: both new.
    await reload();
    if (await page.evaluate(() => window.pellmoraSiteMark) !== 'second') throw new Error('the next visit ran the old game.js');
    const wasm = await fileSeen('game.wasm');
    if (wasm.length !== oldWasm + 8 || wasm.tail.slice(-4).join() !== '97,114,107,2') {
      throw new Error(`the next visit was given game.wasm of ${wasm.length} bytes, not the new one`);
    }
    // Once no open page uses it, the old version's cache is deleted.
    await reload();
    await waitFor(async (keep) => (await caches.keys()).filter((name) => name.startsWith('pellmora2-site-')).join() === keep,
                  siteCache(second.version));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

check('no page errors', async () => {
  if (pageErrors.length > 0) throw new Error(pageErrors.join('\n'));
});

server = await serve(siteFolder);
const browser = await launch();
let passed = 0;
try {
  page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  passed = await runChecks(checks);
} finally {
  await browser.close();
  await server.close();
}
finishChecks(passed, checks);
