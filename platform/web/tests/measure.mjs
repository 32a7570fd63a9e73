// Measures the web build in Debian's headless Chromium on this machine and
// writes build-web/measure.md: what the page fetches before the title shows
// and its tune plays, the whole site, the time from navigation to the first
// painted frame (median of several loads), the real time of a walk and a
// push against their waits, played and watched at each speed, and the
// page's CPU on the idle title.
// Usage: node measure.mjs SITE_FOLDER [LOADS] (scripts/web measure).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, serve } from './site.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

const siteFolder = path.resolve(process.argv[2]);
const loads = Number(process.argv[3] || 7);
const repeats = 10;
const watches = 4;  // watched games at each speed, the speeds taking turns
const patience = 30000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const mb = (bytes) => `${(bytes / 1048576).toFixed(2)} MB`;
const ms = (value) => `${value.toFixed(1)} ms`;

function siteBytes(folder) {
  let total = 0;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    total += entry.isDirectory() ? siteBytes(file) : fs.statSync(file).size;
  }
  return total;
}

const server = await serve(siteFolder);
const browser = await launch();
const lines = [];
const say = (line) => { lines.push(line); console.log(line); };
try {
  // ---- First painted frame, and what the title and its tune need ----------------
  const firstPaints = [];
  const firstPushes = [];
  let needed = null;
  for (let load = 0; load < loads; load++) {
    const context = await browser.createBrowserContext();  // nothing cached, no storage
    const page = await context.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.pellmoraPlatform &&
                                     Module.pellmoraPlatform.screen.firstPaintAt !== null &&
                                     !document.getElementById('overlay').hidden, { timeout: patience, polling: 10 });
    const screen = await page.evaluate(() => ({ push: Module.pellmoraPlatform.screen.firstFrameAt,
                                                paint: Module.pellmoraPlatform.screen.firstPaintAt }));
    firstPushes.push(screen.push);
    firstPaints.push(screen.paint);
    if (load === 0) {
      await page.keyboard.press('KeyX');
      await page.waitForFunction(() => Module.pellmoraPlatform.music.state.started.length > 0 &&
                                       Module.pellmoraPlatform.music.level() > 0, { timeout: patience, polling: 10 });
      needed = await page.evaluate(() => {
        const tuneAt = Module.pellmoraPlatform.music.state.started[0][1];
        const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
        return entries.filter((entry) => entry.responseEnd <= tuneAt)
          .map((entry) => [new URL(entry.name).pathname, entry.encodedBodySize, entry.responseEnd]);
      });
    }
    await context.close();
  }

  // ---- A walk and a push, ten of each, against their waits ---------------------
  // World 1: the first move up is a walk, the move right after it a push. The
  // load key starts the world anew each time, with the lives as they were.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.pellmoraPlatform &&
                                   !document.getElementById('overlay').hidden, { timeout: patience });
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  await page.keyboard.press('KeyX');
  // The idle title, once every tune has been fetched and decoded: ten
  // seconds of the page's main-thread work.
  await page.waitForFunction(() => Module.pellmoraPlatform.music.state.buffers.filter(Boolean).length ===
                                   Module.pellmoraPlatform.music.state.manifest.tunes.length, { timeout: 120000 });
  const metric = async (name) => (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const busyBefore = await metric('TaskDuration');
  const idleStart = await page.evaluate(() => performance.now());
  await page.waitForFunction((from) => performance.now() > from + 10000, { timeout: patience }, idleStart);
  const idleCpu = (await metric('TaskDuration') - busyBefore) / 10;

  await page.keyboard.press('Space');
  await page.waitForFunction(() => Module._game_fact(0) === 1, { timeout: patience });
  const walks = [], pushes = [], lateness = [];
  for (let run = 0; run < repeats; run++) {
    await page.keyboard.press('KeyL');
    await page.waitForFunction(() => Module._game_fact(2) === 0 && Module.pellmoraPlatform.queued() === 0,
                               { timeout: patience });
    const settled = await page.evaluate(() => Module.pellmoraPlatform.timing.waits);
    await page.waitForFunction((from) => Module.pellmoraPlatform.timing.waits > from + 20, { timeout: patience }, settled);
    await page.evaluate(() => { Module.pellmoraPlatform.timing.record = []; });
    await page.keyboard.press('ArrowUp');
    await page.waitForFunction(() => Module._game_fact(2) === 1, { timeout: patience });
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => Module._game_fact(3) === 1, { timeout: patience });
    const after = await page.evaluate(() => Module.pellmoraPlatform.timing.waits);
    await page.waitForFunction((from) => Module.pellmoraPlatform.timing.waits > from + 5, { timeout: patience }, after);
    const record = await page.evaluate(() => { const r = Module.pellmoraPlatform.timing.record; Module.pellmoraPlatform.timing.record = null; return r; });
    // A move runs from the poll that brought its key to the start of the next
    // tick's wait, the last wait before the next poll.
    const keyPolls = record.map((entry, i) => [entry, i]).filter(([entry]) => entry.poll === 2).map(([, i]) => i);
    const moves = keyPolls.map((at) => {
      let next = at + 1;
      while (next < record.length && record[next].poll === undefined) next++;
      const waits = record.slice(at + 1, next).filter((entry) => entry.wait !== undefined);
      const tickWait = waits[waits.length - 1];
      const own = waits.slice(0, -1);
      return { real: tickWait.start - record[at].at, waits: own.reduce((sum, w) => sum + w.wait, 0) };
    });
    if (moves.length !== 2) throw new Error(`expected a walk and a push, found ${moves.length} moves`);
    walks.push(moves[0]);
    pushes.push(moves[1]);
    for (const entry of record) if (entry.wait !== undefined) lateness.push(entry.end - entry.start - entry.wait);
  }
  await context.close();

  // ---- The same, watched at normal, double and fourfold speed ---------------------
  // A game of world 1's first ten moves, given up, made in the page and then
  // watched in it, each time in a fresh load of the page. A move runs from the game's poll that brought its key to
  // the start of the next tick's wait; its waits are those the game asked
  // for, which the speed shortens. The first walk and the first push of the
  // record name the waits of each; every move with the same waits counts.
  const watchContext = await browser.createBrowserContext();
  const viewer = await watchContext.newPage();
  const until = (test, ...args) => viewer.waitForFunction(test, { timeout: patience, polling: 10 }, ...args);
  const started = () => until(() => window.Module && Module.calledRun && !document.getElementById('overlay').hidden);
  await viewer.goto(server.url, { waitUntil: 'load' });
  await started();
  await viewer.keyboard.press('KeyX');
  await viewer.keyboard.press('Space');
  await until(() => Module._game_fact(0) === 1 && Module.pellmoraPlatform.queued() === 0);
  const moves = fs.readFileSync(path.join(top, 'tests', 'world_solutions', 'world_01.txt'), 'latin1').trim().slice(0, 10);
  const keyOf = { U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight' };
  for (let i = 0; i < moves.length; i++) {
    await viewer.keyboard.press(keyOf[moves[i]]);
    await until((count) => Module._game_fact(2) >= count, i + 1);
  }
  const ended = viewer.evaluate(() => new Promise((resolve) => {
    window.addEventListener('pellmora-game-ended', (event) => resolve(event.detail.record), { once: true });
  }));
  await viewer.keyboard.press('Escape');
  const record = await ended;
  // Past the world Hall of Fame's offer, back to the title.
  await viewer.evaluate(() => { document.getElementById('world-offer').hidden = true; });
  await viewer.keyboard.press('Escape');
  await until(() => Module.pellmoraPlatform.shownScreen === 'title');
  const watched = { 1: { walks: [], pushes: [] }, 2: { walks: [], pushes: [] }, 4: { walks: [], pushes: [] } };
  const waitsOf = {};
  for (let run = 0; run < watches; run++) {
    for (const speed of [1, 2, 4]) {
      await Promise.all([viewer.waitForNavigation({ timeout: patience }),
                         viewer.evaluate((record) => PellmoraWatch.watch({ record, name: 'Measure', file: false }), record)]);
      await started();
      await viewer.evaluate(() => { Module.pellmoraPlatform.timing.record = []; });
      // Paused on the title until every tune is fetched and decoded, as the
      // played moves above are measured; then the speed, and on.
      await viewer.keyboard.press('KeyX');
      await viewer.keyboard.press('Space');
      await viewer.waitForFunction(() => (PellmoraWatch.state() & 8) !== 0 && Module.pellmoraPlatform.music.state.manifest &&
                                         Module.pellmoraPlatform.music.state.buffers.filter(Boolean).length ===
                                         Module.pellmoraPlatform.music.state.manifest.tunes.length,
                                   { timeout: 120000, polling: 50 });
      for (let press = 1; press < speed; press *= 2) await viewer.keyboard.press('KeyF');
      await until((speed) => (PellmoraWatch.state() & 7) === speed, speed);
      const from = await viewer.evaluate(() => performance.now());
      await viewer.keyboard.press('Space');
      await until(() => (PellmoraWatch.state() & 8) === 0);
      await until(() => PellmoraWatch.summary() !== null);
      const entries = await viewer.evaluate(() => {
        const list = Module.pellmoraPlatform.timing.record;
        Module.pellmoraPlatform.timing.record = null;
        return list;
      });
      // Every arrow the record fed, with the waits the game asked for until its next poll.
      const polls = entries.map((entry, i) => [entry, i]).filter(([entry]) => entry.polled !== undefined);
      const fed = [];
      polls.forEach(([poll, at], n) => {
        if (poll.polled !== 2 || poll.sym < 273 || poll.sym > 276) return;
        const next = n + 1 < polls.length ? polls[n + 1][1] : entries.length;
        const asked = entries.slice(at + 1, next).filter((entry) => entry.asked !== undefined);
        const tick = asked[asked.length - 1];
        const own = asked.slice(0, -1).map((entry) => entry.asked);
        fed.push({ at: poll.at, real: tick.at - poll.at, pattern: own.join(), waits: own.reduce((sum, ms) => sum + ms, 0) });
      });
      if (fed.length !== moves.length) throw new Error(`the watched game fed ${fed.length} moves, not ${moves.length}`);
      // The record's first move is a walk, its second a push.
      waitsOf.walks = waitsOf.walks || fed[0].pattern;
      waitsOf.pushes = waitsOf.pushes || fed[1].pattern;
      for (const move of fed) {
        if (move.at < from) continue;  // before the speed was seen set
        for (const name of ['walks', 'pushes']) {
          if (waitsOf[name] === move.pattern) watched[speed][name].push({ real: move.real, waits: move.waits / speed });
        }
      }
    }
  }
  await watchContext.close();

  // ---- The report ------------------------------------------------------------------
  const neededBytes = needed.reduce((sum, [, bytes]) => sum + bytes, 0);
  const cpu = os.cpus();
  say(`Measured with \`scripts/web measure\` on ${new Date().toISOString().slice(0, 10)}: ` +
      `${cpu.length} cores of ${cpu[0].model.trim()}, ${os.type()} ${os.release()}, ` +
      `Chromium ${(await browser.version()).replace(/^[^/]*\//, '')} headless, load average ` +
      `${os.loadavg()[0].toFixed(1)} at the end; the site served from this machine.`);
  say('');
  say('| What | Measured | Goal |');
  say('|---|---:|---:|');
  say(`| fetched before the title shows and its tune plays | ${mb(neededBytes)} | under 3 MB |`);
  say(`| the whole site | ${mb(siteBytes(siteFolder))} | under 10 MB |`);
  say(`| navigation to the first painted frame, median of ${loads} | ${ms(median(firstPaints))} | under 1 s |`);
  const share = (list) => {
    const real = median(list.map((m) => m.real));
    const waits = median(list.map((m) => m.waits));
    return `${ms(real)} against ${waits} ms of waits (${(100 * (real - waits) / waits).toFixed(1)}%)`;
  };
  say(`| a walk, median of ${repeats} | ${share(walks)} | within 5% |`);
  say(`| a push, median of ${repeats} | ${share(pushes)} | within 5% |`);
  for (const speed of [1, 2, 4]) {
    const goal = speed === 1 ? 'within 5%' : `within 10% of ${speed === 2 ? 'a half' : 'a quarter'}`;
    for (const [name, what] of [['walks', 'a walk'], ['pushes', 'a push']]) {
      const list = watched[speed][name];
      say(`| ${what} watched at ${speed}x, median of ${list.length} | ${list.length ? share(list) : 'none seen'} | ${goal} |`);
    }
  }
  say('');
  say(`Before the tune plays: ${needed.map(([name, bytes]) => `${name} ${kb(bytes)}`).join(', ')}.`);
  say(`First frame pushed at ${ms(median(firstPushes))} (median), painted at ${ms(median(firstPaints))}; ` +
      `each load: ${firstPaints.map((t) => t.toFixed(0)).join(', ')} ms.`);
  say(`Each wait ended ${ms(median(lateness))} after its time (median), ${ms(Math.max(...lateness))} at most; ` +
      `walks ${walks.map((m) => m.real.toFixed(1)).join(', ')} ms; pushes ${pushes.map((m) => m.real.toFixed(1)).join(', ')} ms.`);
  const each = (list) => list.map((m) => m.real.toFixed(1)).join(', ');
  say(`Watched at 1x: walks ${each(watched[1].walks)} ms; pushes ${each(watched[1].pushes)} ms.`);
  say(`The page's main thread on the idle title, its tune playing, every tune loaded: ${(100 * idleCpu).toFixed(1)}% of a core.`);
} finally {
  await browser.close();
  server.close();
}
fs.writeFileSync(path.join(siteFolder, '..', 'measure.md'), lines.join('\n') + '\n');
