// The world Hall of Fame in a real browser: the page served by
// pellmora2-server (its own API beside it), a game finished in the page,
// offered and sent under a typed name, seen in the page's table and through
// the API; a game finished while the server cannot be reached waits in the
// page's storage and is sent once it can. Usage: node world_table_test.mjs
// URL (scripts/server test-page starts the database and the server and runs
// this). Watch plays an entry's record in the page to its summary, and a
// record file watched in the page is sent from there. Every wait is for
// something the page shows, with a time-out.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { finishChecks, launch, runChecks } from './site.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const recordFile = path.join(top, 'tests', 'records', 'give_up_at_world_3.txt');
const firstMoves = fs.readFileSync(path.join(top, 'tests', 'world_solutions', 'world_01.txt'), 'latin1').trim().slice(0, 4);
const arrows = { U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight' };

const url = process.argv[2];
if (!url) throw new Error('usage: node world_table_test.mjs URL');
const patience = 20000;
const fact = { world: 0, lives: 1, moves: 2 };

let page;
const waitFor = (test, ...args) => page.waitForFunction(test, { timeout: patience, polling: 50 }, ...args);
const gameFact = (which) => page.evaluate((n) => Module._game_fact(n), which);
const api = (path) => fetch(new URL(path, url)).then((response) => response.json());
// The table as it stands now: the server keeps the first page of 100 for a second.
const freshTable = () => api('api/table?per_page=99');

// A key held until the game has taken it from the page's queue.
async function press(key) {
  await page.keyboard.down(key);
  await waitFor(() => Module.pellmoraPlatform.queued() === 0);
  await page.keyboard.up(key);
}

// From the title: a game of world 1 given up at once, which the local
// table does not take; the page then offers it to the world table.
async function playAndGiveUp() {
  await waitFor(() => window.Module && Module._game_fact && Module._game_fact(0) === 1);
  await press('Space');
  await waitFor(() => Module._game_fact(1) === 3);
  await press('Escape');
  await waitFor(() => !document.getElementById('world-offer').hidden);
}

async function send(name) {
  await page.focus('#world-offer-name');
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
  await waitFor(() => document.getElementById('world-offer').hidden);
}

// What the page keeps of the player's: its local storage and the save
// folder in IndexedDB, every file with its bytes and time, as stored.
const kept = () => page.evaluate(() => new Promise((resolve, reject) => {
  const local = {};
  for (let i = 0; i < localStorage.length; i++) local[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
  const open = indexedDB.open(Module.pellmoraPlatform.saveFolder);
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const files = {};
    const cursor = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
    cursor.onerror = () => reject(cursor.error);
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) return resolve(JSON.stringify({ local, files }));
      files[at.key] = { time: String(at.value.timestamp), mode: at.value.mode,
                        bytes: at.value.contents ? Array.from(at.value.contents) : null };
      at.continue();
    };
  };
}));

// A fresh load of the page, its game running.
const loaded = () => waitFor(() => window.Module && Module.calledRun && !document.getElementById('overlay').hidden);

// The Watch button of a row of the page's table.
async function clickWatch(name) {
  await page.click('#world-table-open');
  await waitFor((name) => [...document.querySelectorAll('#world-table tbody tr')]
    .some((row) => row.cells[1].textContent === name), name);
  await page.evaluate((name) => [...document.querySelectorAll('#world-table tbody tr')]
    .find((row) => row.cells[1].textContent === name).querySelector('button.watch').click(), name);
}

const checks = [];
const check = (name, body) => checks.push([name, body]);
const pageErrors = [];

check('a finished game is offered, sent under the typed name and ranked', async () => {
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(() => !document.getElementById('overlay').hidden);
  await press('Space');  // the first key only starts the sound
  await playAndGiveUp();
  // Keys typed into the offer never reach the game: it stays on its summary.
  await send('Tester');
  await waitFor(() => /Tester is number \d+/.test(document.getElementById('world-table-status').textContent));
  if (await gameFact(fact.lives) !== 0) throw new Error('the game left its summary while the name was typed');
  const table = await api('api/table?per_page=100');
  const entry = table.entries.find((e) => e.name === 'Tester');
  if (!entry) throw new Error(`the API's table has no entry of Tester: ${JSON.stringify(table)}`);
  if (entry.world !== 1 || entry.pushes !== 0 || entry.moves !== 0) throw new Error(`Tester's entry: ${JSON.stringify(entry)}`);
});

check("the page's World Hall of Fame shows the entry, as text, among your games", async () => {
  await page.click('#world-table-open');
  await waitFor(() => document.querySelectorAll('#world-table tbody tr').length >= 2);
  const rows = await page.evaluate(() => [...document.querySelectorAll('#world-table tbody tr')]
    .map((row) => [...row.cells].map((cell) => cell.textContent)));
  if (!rows.some((cells) => cells[1] === 'Tester' && cells[2] === '1')) throw new Error(`rows: ${JSON.stringify(rows)}`);
  await page.keyboard.press('Escape');
  await waitFor(() => document.getElementById('world-table').hidden);
});

check('the table says plainly when the server cannot be reached, and fills again when the network is back', async () => {
  const noteSays = (pattern) => waitFor((source) => new RegExp(source).test(
    document.querySelector('#world-table .note').textContent), pattern.source);
  const offline = (request) => request.abort('internetdisconnected');
  const unwell = (request) => request.respond({ status: 503, contentType: 'application/json', body: '{}' });
  await page.setRequestInterception(true);
  // [how the API's answer fails, what the table says]: the last one is left open.
  for (const [fail, says] of [[unwell, /^The world Hall of Fame cannot answer now \(status 503\)/],
                              [offline, /^Offline: the world Hall of Fame cannot be reached now/]]) {
    const refuse = (request) => (request.url().includes('/api/') ? fail(request) : request.continue());
    page.on('request', refuse);
    if (await page.evaluate(() => !document.getElementById('world-table').hidden)) {
      await page.keyboard.press('Escape');
      await waitFor(() => document.getElementById('world-table').hidden);
    }
    await page.click('#world-table-open');
    await noteSays(says);
    page.off('request', refuse);
  }
  await page.setRequestInterception(false);
  // The open table is fetched again when the browser says the network is back.
  await page.evaluate(() => window.dispatchEvent(new Event('online')));
  await noteSays(/^1 game in the world Hall of Fame/);
  await page.keyboard.press('Escape');
  await waitFor(() => document.getElementById('world-table').hidden);
});

check('a game finished while the server is away waits and is sent later', async () => {
  await press('Escape');  // the summary back to the title
  await page.setRequestInterception(true);
  const refuse = (request) => (request.url().includes('/api/') ? request.abort() : request.continue());
  page.on('request', refuse);
  await playAndGiveUp();
  await send('Waiter');
  await waitFor(() => /Offline/.test(document.getElementById('world-table-status').textContent));
  const waiting = await page.evaluate(() => PellmoraWorldTable.waiting().map((game) => game.name));
  if (JSON.stringify(waiting) !== '["Waiter"]') throw new Error(`waiting: ${JSON.stringify(waiting)}`);
  page.off('request', refuse);
  await page.setRequestInterception(false);
  await page.evaluate(() => PellmoraWorldTable.send());
  await waitFor(() => PellmoraWorldTable.waiting().length === 0);
  // The same game, played the same way, was already there: one entry for it.
  const table = await api('api/table?per_page=100');
  const names = table.entries.map((e) => e.name);
  if (!names.includes('Tester') || table.total !== 1) throw new Error(`table: ${JSON.stringify(table)}`);
});

check("the server's page is kept for offline play: its worker is taken and runs", async () => {
  // A worker served with the wrong type, or a file the server refuses, would fail here.
  await waitFor(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return Boolean(registration && registration.active && registration.active.state === 'activated' &&
                   navigator.serviceWorker.controller);
  });
});

let mover;
check('a sent game saves as a file; Watch asks before giving up a game, plays it to its summary, keeps nothing', async () => {
  // A game with moves and a push, the world saved on the way, a retry, sent as Mover.
  await press('Escape');  // the summary back to the title
  await press('Space');
  await waitFor(() => Module._game_fact(0) === 1 && Module._game_fact(1) === 3);
  for (let i = 0; i < firstMoves.length; i++) {
    await press(arrows[firstMoves[i]]);
    await waitFor((count) => Module._game_fact(2) >= count, i + 1);
  }
  const syncs = await page.evaluate(() => Module.pellmoraPlatform.storage.syncs);
  await press('KeyS');
  await waitFor((before) => Module.pellmoraPlatform.storage.syncs > before && !Module.pellmoraPlatform.storage.busy, syncs);
  // A retry books the world's moves and pushes into the game's totals.
  await press('KeyR');
  await waitFor(() => Module._game_fact(1) === 2 && Module._game_fact(2) === 0);
  await press('Escape');
  await waitFor(() => !document.getElementById('world-offer').hidden);
  await send('Mover');
  await waitFor(() => /Mover is number \d+/.test(document.getElementById('world-table-status').textContent));
  mover = (await freshTable()).entries.find((e) => e.name === 'Mover');
  if (!mover || mover.moves !== firstMoves.length || mover.pushes < 1) throw new Error(`Mover's entry: ${JSON.stringify(mover)}`);
  // Saved as a file from the table's panel: the record the server keeps, named as the desktop names it.
  await page.evaluate(() => {
    window.savedFile = null;
    HTMLAnchorElement.prototype.click = function () {
      const name = this.download;
      fetch(this.href).then((response) => response.text()).then((text) => { window.savedFile = { name, text }; });
    };
  });
  await page.click('#world-table-open');
  // The panel's rows arrive from the server and move the button: it is pressed where it stands.
  await waitFor(() => !document.getElementById('watch-save-last').disabled);
  await page.$eval('#watch-save-last', (button) => button.click());
  await waitFor(() => window.savedFile !== null);
  const saved = await page.evaluate(() => window.savedFile);
  const stored = await api(`api/games/${mover.id}`);
  if (!/^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_world-01_\d+-pushes_4-moves\.txt$/.test(saved.name) || saved.text !== stored.record) {
    throw new Error(`the saved file ${saved.name}: ${JSON.stringify(saved.text)}, the server's ${JSON.stringify(stored.record)}`);
  }
  await page.keyboard.press('Escape');
  await waitFor(() => document.getElementById('world-table').hidden);

  // A new game in progress: what the player keeps, before Watch.
  await press('Escape');
  await press('Space');
  await waitFor(() => Module.pellmoraPlatform.shownScreen === 'world');
  const before = await kept();
  // The record cannot be fetched: said plainly, and the game goes on.
  await page.setRequestInterception(true);
  const refuse = (request) => (request.url().includes('/api/games/') ? request.abort() : request.continue());
  page.on('request', refuse);
  await clickWatch('Mover');
  await waitFor(() => /needs the network/.test(document.getElementById('watch-panel').textContent));
  page.off('request', refuse);
  await page.setRequestInterception(false);
  await page.click('#watch-no');
  if (await page.evaluate(() => Module.pellmoraPlatform.shownScreen) !== 'world') throw new Error('the game was left');
  // Now it is fetched, and the page asks before giving the game up.
  await clickWatch('Mover');
  await waitFor(() => /Give it up/.test(document.getElementById('watch-panel').textContent));
  await Promise.all([page.waitForNavigation({ timeout: patience }), page.click('#watch-yes')]);
  await loaded();
  await press('KeyX');  // the watched game starts at the viewer's first key
  await press('KeyF');
  await press('KeyF');
  await waitFor(() => /Watching Mover\u2019s game: world 1, .* \u00b7 4x$/.test(document.getElementById('watch-what').textContent));
  await waitFor(() => PellmoraWatch.summary() !== null);
  const summary = await page.evaluate(() => PellmoraWatch.summary());
  if (summary.world !== mover.world || summary.pushes !== mover.pushes || summary.moves !== mover.moves) {
    throw new Error(`the watched summary ${JSON.stringify(summary)}, the entry ${JSON.stringify(mover)}`);
  }
  // Nothing is offered, and Escape goes back to the title.
  if (await page.evaluate(() => !document.getElementById('world-offer').hidden)) throw new Error('a watched game was offered');
  await Promise.all([page.waitForNavigation({ timeout: patience }), page.keyboard.press('Escape')]);
  await loaded();
  if (await page.evaluate(() => PellmoraWatch.watched() !== null || Module.pellmoraPlatform.shownScreen !== 'title')) {
    throw new Error('the page did not go back to the title');
  }
  const after = await kept();
  if (after !== before) throw new Error(`what the player keeps changed:\n${before}\n${after}`);
});

check('a record file is watched and sent to the world Hall of Fame from there', async () => {
  await press('KeyX');  // the sound's first key; the game stays on the title
  await page.click('#world-table-open');
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: patience }), page.click('#watch-open-file')]);
  // On the title there is nothing to give up: the page goes straight to the game.
  await Promise.all([page.waitForNavigation({ timeout: patience }), chooser.accept([recordFile])]);
  await loaded();
  await press('KeyX');
  const watched = await page.evaluate(() => PellmoraWatch.watched());
  await page.click('#watch-send');
  await waitFor(() => !document.getElementById('world-offer').hidden);
  await send('Deskie');
  await waitFor(() => /Deskie is number \d+/.test(document.getElementById('world-table-status').textContent));
  const entry = (await freshTable()).entries.find((e) => e.name === 'Deskie');
  if (!entry || entry.world !== 3 || entry.pushes !== watched.pushes || entry.moves !== watched.moves) {
    throw new Error(`Deskie's entry ${JSON.stringify(entry)}, the file's game ${JSON.stringify(watched)}`);
  }
  await Promise.all([page.waitForNavigation({ timeout: patience }), page.keyboard.press('Escape')]);
  await loaded();
});

check('no page errors', async () => {
  if (pageErrors.length > 0) throw new Error(pageErrors.join('\n'));
});

const browser = await launch();
let passed = 0;
try {
  page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  passed = await runChecks(checks);
} finally {
  await browser.close();
}
finishChecks(passed, checks);
