// The page on a phone: headless Chromium with touch, at a device pixel
// ratio of 3, upright and then on its side. The touch buttons are labelled
// for the screen the game shows and work its keys; the picture stays whole
// and clear of them. Usage: node phone_test.mjs SITE_FOLDER (scripts/web
// test runs it after browser_test.mjs).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { finishChecks, launch, runChecks, serve } from './site.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const siteFolder = path.resolve(process.argv[2] || path.join(top, 'build-web', 'site'));
const patience = 20000;
const firstMove = fs.readFileSync(path.join(top, 'tests', 'world_solutions', 'world_01.txt'), 'latin1').trim()[0];
const padButton = { U: '#pad .up', D: '#pad .down', L: '#pad .left', R: '#pad .right' }[firstMove];

let page;
const waitFor = (test, ...args) => page.waitForFunction(test, { timeout: patience, polling: 20 }, ...args);
const labels = () => page.evaluate(() => Array.from(document.querySelectorAll('#actions button'))
  .filter((button) => getComputedStyle(button).visibility === 'visible').map((button) => button.textContent));
const tapLabel = async (label) => {
  const buttons = await page.$$('#actions button');
  for (const button of buttons) {
    if (await button.evaluate((b, label) => b.textContent === label && getComputedStyle(b).visibility === 'visible', label)) {
      await button.tap();
      return;
    }
  }
  throw new Error(`no button "${label}"`);
};
const onScreen = (screen) => waitFor((screen) => Module.pellmoraPlatform.shownScreen === screen &&
                                                 document.body.dataset.screen === screen, screen);

// The picture at a whole scale on whole device pixels, inside the window,
// under none of the buttons.
async function pictureWhole(what) {
  const problem = await page.evaluate(() => {
    const ratio = devicePixelRatio;
    const box = document.getElementById('screen').getBoundingClientRect();
    const scale = box.width * ratio / 320;
    if (scale < 2 || Math.abs(scale - Math.round(scale)) > 1e-6) return `scale ${scale}`;
    if (Math.abs(box.left * ratio - Math.round(box.left * ratio)) > 0.02) return `left at ${box.left * ratio}`;
    if (box.left < 0 || box.top < 0 || box.right > innerWidth || box.bottom > innerHeight) return 'cut off';
    for (const button of document.querySelectorAll('.touch button, #tools button')) {
      const b = button.getBoundingClientRect();
      if (getComputedStyle(button).visibility !== 'visible' || b.width === 0) continue;
      if (b.left < box.right && b.right > box.left && b.top < box.bottom && b.bottom > box.top) {
        return `${button.textContent} lies over the picture`;
      }
    }
    return '';
  });
  if (problem) throw new Error(`${what}: ${problem}`);
}

const checks = [];
const check = (name, body) => checks.push([name, body]);

check('upright, the overlay says "Tap to play" and the title\'s buttons name what they do', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  await waitFor(() => window.Module && Module.pellmoraPlatform && Module.pellmoraPlatform.screen.pushes > 0 &&
                      !document.getElementById('overlay').hidden);
  const words = await page.$eval('#overlay', (overlay) => overlay.textContent.trim());
  if (words !== 'Tap to play') throw new Error(`the overlay says "${words}"`);
  await pictureWhole('upright');
  const shown = (await labels()).join(', ');
  if (shown !== 'Start, Story, Load, Hall of Fame, End') throw new Error(`the title's buttons: ${shown}`);
});

check('a tap starts the sound, Start a world, whose buttons and arrows work its keys', async () => {
  await page.tap('#overlay');
  await waitFor(() => document.getElementById('overlay').hidden);
  await tapLabel('Start');
  await onScreen('world');
  const shown = (await labels()).join(', ');
  if (shown !== 'Load, Save, Retry, Give up') throw new Error(`the world's buttons: ${shown}`);
  // With the keys panel open, the touch buttons hold still.
  await page.tap('#show-legend');
  await waitFor(() => !document.getElementById('legend').hidden);
  await page.tap(padButton);
  const waits = await page.evaluate(() => Module.pellmoraPlatform.timing.waits);
  await waitFor((waits) => Module.pellmoraPlatform.timing.waits >= waits + 10, waits);
  if (await page.evaluate(() => Module._game_fact(2)) !== 0) throw new Error('an arrow reached the game under the panel');
  await page.tap('#close-legend');
  await waitFor(() => document.getElementById('legend').hidden);
  await page.tap(padButton);
  await waitFor(() => Module._game_fact(2) === 1);
  const syncs = await page.evaluate(() => Module.pellmoraPlatform.storage.syncs);
  await tapLabel('Save');
  await waitFor((syncs) => Module.pellmoraPlatform.storage.syncs > syncs, syncs);
});

check('on its side the picture stays whole and clear of the buttons', async () => {
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await waitFor(() => innerWidth === 844 && document.body.dataset.ratio === '3');
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  await pictureWhole('on its side');
});

check('giving up leads to game over, whose button goes to the title', async () => {
  await tapLabel('Give up');
  await onScreen('game-over');
  const shown = (await labels()).join(', ');
  if (shown !== 'Title') throw new Error(`game over's buttons: ${shown}`);
  // A result for the Hall of Fame asks for a name first: the device's keyboard and Done alone.
  await waitFor(() => Module.pellmoraPlatform.shownScreen === 'name-entry' ||
                      Module.pellmoraPlatform.timing.waits > 0 && Module._game_fact(1) === 0);
  if (await page.evaluate(() => Module.pellmoraPlatform.shownScreen === 'name-entry')) {
    const entry = (await labels()).join(', ');
    if (entry !== 'Done') throw new Error(`the name entry's buttons: ${entry}`);
    await tapLabel('Done');
    await waitFor(() => !Module.pellmoraPlatform.textEntry());
  }
  for (let tries = 0; tries < 50 && await page.evaluate(() => Module.pellmoraPlatform.shownScreen !== 'title'); tries++) {
    await tapLabel('Title');  // taken once the game-over screen waits for it
    const waits = await page.evaluate(() => Module.pellmoraPlatform.timing.waits);
    await waitFor((waits) => Module.pellmoraPlatform.timing.waits >= waits + 10 ||
                             Module.pellmoraPlatform.shownScreen === 'title', waits);
  }
  await onScreen('title');
});

check('watching, the buttons pause, speed up and stop, and the label keeps off the picture', async () => {
  const record = fs.readFileSync(path.join(top, 'tests', 'records', 'give_up_at_world_3.txt'), 'latin1');
  await Promise.all([page.waitForNavigation({ timeout: patience }),
                     page.evaluate((record) => PellmoraWatch.watch({ record, name: 'Tester', file: false }), record)]);
  await waitFor(() => window.Module && Module.calledRun && !document.getElementById('overlay').hidden);
  await page.tap('#overlay');
  await waitFor(() => Module.pellmoraPlatform.shownScreen === 'world' && document.body.dataset.screen === 'watching');
  const shown = (await labels()).join(', ');
  if (shown !== 'Pause, Stop, Speed') throw new Error(`the buttons while watching: ${shown}`);
  await pictureWhole('watching upright');
  const label = await page.evaluate(() => {
    const picture = document.getElementById('screen').getBoundingClientRect();
    const box = document.getElementById('watch-label').getBoundingClientRect();
    return box.height > 0 && box.bottom <= picture.top;
  });
  if (!label) throw new Error('the label is not above the picture');
  const what = (pattern) => waitFor((source) => new RegExp(source).test(document.getElementById('watch-what').textContent),
                                    pattern.source);
  await tapLabel('Speed');
  await what(/ 2x$/);
  await tapLabel('Pause');
  await what(/paused$/);
  await Promise.all([page.waitForNavigation({ timeout: patience }), tapLabel('Stop')]);
  await waitFor(() => window.Module && Module.calledRun && Module.pellmoraPlatform.shownScreen === 'title');
});

const server = await serve(siteFolder);
const browser = await launch();
let passed = 0;
try {
  page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  check('nothing went wrong in the page', async () => {
    if (errors.length) throw new Error(errors.join('\n'));
  });
  passed = await runChecks(checks, { page, picture: path.join(siteFolder, '..', 'phone_test_failure.png') });
} finally {
  await browser.close();
  server.close();
}
finishChecks(passed, checks);
