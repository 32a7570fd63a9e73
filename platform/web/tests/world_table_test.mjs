// The world Hall of Fame in a real browser: the page served by
// pellmora2-server (its own API beside it), a game finished in the page,
// offered and sent under a typed name, seen in the page's table and through
// the API; a game finished while the server cannot be reached waits in the
// page's storage and is sent once it can. Usage: node world_table_test.mjs
// URL (scripts/server test-page starts the database and the server and runs
// this). Every wait is for something the page shows, with a time-out.
import { launch } from './site.mjs';

const url = process.argv[2];
if (!url) throw new Error('usage: node world_table_test.mjs URL');
const patience = 20000;
const fact = { world: 0, lives: 1 };

let page;
const waitFor = (test, ...args) => page.waitForFunction(test, { timeout: patience, polling: 50 }, ...args);
const gameFact = (which) => page.evaluate((n) => Module._game_fact(n), which);
const api = (path) => fetch(new URL(path, url)).then((response) => response.json());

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

check('no page errors', async () => {
  if (pageErrors.length > 0) throw new Error(pageErrors.join('\n'));
});

const browser = await launch();
let passed = 0;
try {
  page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  for (const [name, body] of checks) {
    const started = Date.now();
    try {
      await body();
    } catch (error) {
      console.log(`not ok - ${name}\n  ${String(error && error.stack || error).split('\n').join('\n  ')}`);
      break;
    }
    passed++;
    console.log(`ok - ${name} (${Date.now() - started} ms)`);
  }
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${checks.length - passed} failed`);
process.exit(passed === checks.length ? 0 : 1);
