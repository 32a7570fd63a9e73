// Measures the web build in Debian's headless Chromium on this machine and
// writes build-web/measure.md: what the page fetches before the title shows
// and its tune plays, the whole site, the time from navigation to the first
// painted frame (median of several loads), the real time of a walk and a
// push against their waits, and the page's CPU on the idle title.
// Usage: node measure.mjs SITE_FOLDER [LOADS] (scripts/web measure).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from './site.mjs';

const siteFolder = path.resolve(process.argv[2]);
const loads = Number(process.argv[3] || 7);
const repeats = 10;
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
  say('');
  say(`Before the tune plays: ${needed.map(([name, bytes]) => `${name} ${kb(bytes)}`).join(', ')}.`);
  say(`First frame pushed at ${ms(median(firstPushes))} (median), painted at ${ms(median(firstPaints))}; ` +
      `each load: ${firstPaints.map((t) => t.toFixed(0)).join(', ')} ms.`);
  say(`Each wait ended ${ms(median(lateness))} after its time (median), ${ms(Math.max(...lateness))} at most; ` +
      `walks ${walks.map((m) => m.real.toFixed(1)).join(', ')} ms; pushes ${pushes.map((m) => m.real.toFixed(1)).join(', ')} ms.`);
  say(`The page's main thread on the idle title, its tune playing, every tune loaded: ${(100 * idleCpu).toFixed(1)}% of a core.`);
} finally {
  await browser.close();
  server.close();
}
fs.writeFileSync(path.join(siteFolder, '..', 'measure.md'), lines.join('\n') + '\n');
