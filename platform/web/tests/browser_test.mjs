// The web build in a real browser: Debian's Chromium, headless, driven
// through puppeteer-core, one session playing as a player would, checks in
// the order a player meets them. Usage: node browser_test.mjs SITE_FOLDER
// (scripts/web test builds the site and runs this). Every wait is for
// something the page shows, with a generous time-out.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { finishChecks, launch, readPalettedPng, readScreenshot, runChecks, serve } from './site.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const siteFolder = path.resolve(process.argv[2] || path.join(top, 'build-web', 'site'));
const patience = 20000;  // ms for anything the game does by itself

// ---- What the game's files say -------------------------------------------
const golden = (name) => readPalettedPng(path.join(top, 'tests', 'golden', `${name}.png`));
const solution = (world) =>
  fs.readFileSync(path.join(top, 'tests', 'world_solutions', `world_${String(world).padStart(2, '0')}.txt`), 'latin1').trim();
const arrows = { U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight' };

// The 16 x 16 squares of a world's exits, whose tile the game picks at random.
function exitSquares(world) {
  const rows = fs.readFileSync(path.join(top, 'assets', 'worlds', `world_${String(world).padStart(2, '0')}.txt`), 'latin1')
    .split('\n').filter((line) => line.length > 0 && !line.startsWith('#'));
  const width = Math.max(...rows.map((row) => row.length));
  const left = 160 - 8 * width, upper = 128 - 8 * rows.length;
  const squares = [];
  rows.forEach((row, r) => [...row].forEach((cell, c) => {
    if (cell === 'X') squares.push([left + 16 * c, upper + 16 * r, 16, 16]);
  }));
  return squares;
}

// ---- The page ---------------------------------------------------------------
const fact = { world: 0, lives: 1, moves: 2, pushes: 3, musicOn: 4 };
let page, client;

const gameFact = (which) => page.evaluate((n) => Module._game_fact(n), which);
const platformValue = (expression) => page.evaluate(`Module.pellmoraPlatform.${expression}`);
const waitFor = (test, ...args) => page.waitForFunction(test, { timeout: patience, polling: 20 }, ...args);
const frame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

// The canvas's 320 x 256 pixels, four bytes each (red, green, blue, alpha).
async function canvasPixels() {
  const text = await page.evaluate(() => {
    const bytes = Module.pellmora.canvas.getContext('2d').getImageData(0, 0, 320, 256).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(text, 'base64');
}

const inside = (x, y, squares) => squares.some(([sx, sy, w, h]) => x >= sx && x < sx + w && y >= sy && y < sy + h);

// Where the canvas differs from a golden picture, outside the `ignored` squares.
function differences(pixels, picture, ignored = []) {
  const found = [];
  for (let y = 0; y < 256; y++) {
    for (let x = 0; x < 320; x++) {
      if (inside(x, y, ignored)) continue;
      const [r, g, b] = picture.palette[picture.indices[y * 320 + x]];
      const at = 4 * (y * 320 + x);
      if (pixels[at] !== r || pixels[at + 1] !== g || pixels[at + 2] !== b || pixels[at + 3] !== 255) {
        found.push(`(${x},${y}) is ${pixels.subarray(at, at + 4).join(',')}, not ${r},${g},${b}`);
      }
    }
  }
  return found;
}

// Polls the canvas until it shows the picture (outside `ignored`).
async function waitForPicture(picture, ignored, what) {
  const until = Date.now() + patience;
  let found = [];
  while (Date.now() < until) {
    found = differences(await canvasPixels(), picture, ignored);
    if (found.length === 0) return;
    await frame();
  }
  throw new Error(`${what}: ${found.length} pixels differ, first ${found.slice(0, 3).join('; ')}`);
}

function region(pixels, [x0, y0, width, height]) {
  const rows = [];
  for (let y = y0; y < y0 + height; y++) rows.push(pixels.subarray(4 * (y * 320 + x0), 4 * (y * 320 + x0 + width)));
  return Buffer.concat(rows);
}

// Waits until the game has taken every key sent and waited `ticks` more times.
async function settle(ticks = 20) {
  const waits = await platformValue('timing.waits');
  await waitFor((from, ticks) => Module.pellmoraPlatform.queued() === 0 &&
                                 Module.pellmoraPlatform.timing.waits >= from + ticks, waits, ticks);
}

async function press(key) {
  await page.keyboard.press(key);
}

// Types the moves of a stored solution, each one after the game took the one before.
async function playSolution(world) {
  const moves = solution(world);
  for (let i = 0; i < moves.length; i++) {
    await press(arrows[moves[i]]);
    await waitFor((world, count) => Module._game_fact(0) !== world || Module._game_fact(2) >= count, world, i + 1);
  }
}

// The save file as the browser keeps it in IndexedDB, not the game's copy in memory.
function storedSaveFile() {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const folder = Module.pellmoraPlatform.saveFolder;
    const open = indexedDB.open(folder);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const request = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(folder + '/Pellmora2.sav');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => resolve(request.result ? Array.from(request.result.contents, (byte) => byte & 0xFF) : null);
    };
  }));
}

async function storageSettled(syncsBefore) {
  await waitFor((before) => Module.pellmoraPlatform.storage.syncs > before && !Module.pellmoraPlatform.storage.busy,
                syncsBefore);
}

// The Hall of Fame's records in the save file: world, pushes, moves, name bytes.
function hallOfFame(bytes) {
  const entries = [];
  for (let i = 0; i < 10; i++) {
    const at = 6 + 24 * i;
    const name = bytes.slice(at + 12, at + 24);
    entries.push({
      world: bytes[at] | bytes[at + 1] << 8,
      name: name.slice(0, name.indexOf(0) < 0 ? 12 : name.indexOf(0)),
    });
  }
  return entries;
}

async function loadPage(url) {
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(() => window.Module && Module.pellmoraPlatform && Module.pellmoraPlatform.screen.pushes > 0 &&
                      !document.getElementById('overlay').hidden);
}

// ---- The checks ---------------------------------------------------------------
// Each one goes on from where the one before left the game.
const checks = [];
const check = (name, body) => checks.push([name, body]);
const pageErrors = [];
let world2Heading = null;
const headingSquare = [100, 0, 100, 8];  // "World NNN" at the top of a world

check('the title appears, in the palette\'s exact colours, at a whole scale', async () => {
  await loadPage(server.url);
  const title = golden('title');
  // The mascot's square and the story's line change on their own.
  const moving = [[160, 128, 16, 16], [66, 112, 206, 8]];
  const found = differences(await canvasPixels(), title, moving);
  if (found.length) throw new Error(`${found.length} pixels differ from tests/golden/title.png: ${found.slice(0, 3).join('; ')}`);
  const scale = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return canvas.getBoundingClientRect().width * devicePixelRatio / 320;
  });
  if (scale !== 3) throw new Error(`the picture is at scale ${scale}; a 1280 x 1000 window fits 3`);
  // The tab's icon: the desktop's, a 32 x 32 PNG.
  const icon = await page.evaluate(async () => {
    const response = await fetch(document.querySelector('link[rel="icon"]').href);
    return response.ok ? Array.from(new Uint8Array(await response.arrayBuffer()).subarray(0, 24)) : [];
  });
  const header = Buffer.from(icon);
  if (icon.length < 24 || header.toString('latin1', 1, 4) !== 'PNG' || header.readUInt32BE(16) !== 32 ||
      header.readUInt32BE(20) !== 32) {
    throw new Error('the page has no 32 x 32 PNG icon');
  }
});

check('the music starts at the first key and m switches it off and on', async () => {
  if (await platformValue('music.level()') !== 0) throw new Error('sound before any key');
  await press('KeyX');  // taken by the page to start the sound, not by the game
  await waitFor(() => Module.pellmoraPlatform.music.state.playing?.slot === 0 &&
                      Module.pellmoraPlatform.music.level() > 0.002);
  await press('KeyM');
  await waitFor(() => Module._game_fact(4) === 0 && Module.pellmoraPlatform.music.level() === 0);
  await press('KeyM');
  await waitFor(() => Module._game_fact(4) === 1 && Module.pellmoraPlatform.music.level() > 0.002);
});

// The canvas's place on the page, in CSS pixels.
const canvasBox = () => page.evaluate(() => {
  const box = document.getElementById('screen').getBoundingClientRect();
  return { left: box.left, top: box.top, width: box.width, height: box.height };
});
const viewport = { width: 1280, height: 1000, deviceScaleFactor: 1 };

check('every game pixel is the same block of whole device pixels at every ratio', async () => {
  const moving = [[160, 128, 16, 16], [66, 112, 206, 8]];  // the mascot, the story's line
  for (const ratio of [1, 1.25, 1.5, 2, 2.625, 3]) {
    // A change of ratio alone, as a zoom or another monitor makes it.
    await page.setViewport({ width: 640, height: 520, deviceScaleFactor: ratio });
    await waitFor((ratio) => devicePixelRatio === ratio && document.body.dataset.ratio === String(ratio), ratio);
    await frame();
    const box = await canvasBox();
    const scale = Math.round(box.width * ratio / 320);
    const left = box.left * ratio, top = box.top * ratio;
    if (Math.abs(left - Math.round(left)) > 0.02 || Math.abs(top - Math.round(top)) > 0.02 ||
        Math.abs(box.width * ratio - 320 * scale) > 0.05 || Math.abs(box.height * ratio - 256 * scale) > 0.05) {
      throw new Error(`at ratio ${ratio} the canvas is ${JSON.stringify(box)}, not whole device pixels`);
    }
    const shot = readScreenshot(await page.screenshot({ type: 'png' }));
    const pixels = await canvasPixels();
    const x0 = Math.round(left), y0 = Math.round(top);
    // The page's buttons may lie over the picture's corner in so small a window.
    const tools = await page.evaluate(() => {
      const box = document.getElementById('tools').getBoundingClientRect();
      return [box.left, box.top, box.width, box.height].map((v) => v * devicePixelRatio);
    });
    const covered = (x, y) => inside(x0 + x, y0 + y, [[tools[0] - 4, tools[1] - 4, tools[2] + 8, tools[3] + 8]]);
    const wrong = [];
    for (let y = 0; y < 256 * scale && wrong.length < 3; y++) {
      for (let x = 0; x < 320 * scale && wrong.length < 3; x++) {
        const gx = Math.floor(x / scale), gy = Math.floor(y / scale);
        if (inside(gx, gy, moving) || covered(x, y)) continue;
        const at = 3 * ((y0 + y) * shot.width + x0 + x), want = 4 * (gy * 320 + gx);
        if (shot.rgb[at] !== pixels[want] || shot.rgb[at + 1] !== pixels[want + 1] ||
            shot.rgb[at + 2] !== pixels[want + 2]) {
          wrong.push(`device pixel (${x0 + x},${y0 + y}) is ${shot.rgb.subarray(at, at + 3).join(',')}, ` +
                     `game pixel (${gx},${gy}) is ${pixels.subarray(want, want + 3).join(',')}`);
        }
      }
    }
    if (wrong.length) throw new Error(`at ratio ${ratio}, scale ${scale}: ${wrong.join('; ')}`);
  }
  await page.setViewport(viewport);
});

check('small windows get the largest whole scale, the heading and legend giving way', async () => {
  const seen = (selector) => page.evaluate((s) => {
    const box = document.querySelector(s).getBoundingClientRect();
    return box.width > 0 && box.height > 0 && box.bottom <= innerHeight && box.right <= innerWidth;
  }, selector);
  // [width, height, scale, heading shown]: a laptop's window, a desktop's, a tall one.
  for (const [width, height, scale, heading] of [[1280, 620, 2, false], [1280, 800, 3, false],
                                                  [1280, 1000, 3, true], [700, 620, 2, false]]) {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    await waitFor((w, h) => innerWidth === w && innerHeight === h, width, height);
    await frame();
    const box = await canvasBox();
    const problem = box.width !== 320 * scale ? `scale ${box.width / 320}` :
      box.left < 0 || box.top < 0 || box.left + box.width > width || box.top + box.height > height ? 'cut off' :
      !await seen('footer') && width >= 1000 ? 'no legend' :
      await seen('header h1') !== heading ? `heading ${heading ? 'hidden' : 'shown'}` : '';
    if (problem) throw new Error(`${width} x ${height}: ${problem}`);
  }
  await page.setViewport(viewport);
});

check('space starts world 1, drawn as on the desktop, with its tune', async () => {
  await press('Space');
  await waitForPicture(golden('world_01'), exitSquares(1), 'world 1');
  await waitFor(() => Module._game_fact(0) === 1 && Module.pellmoraPlatform.music.state.playing?.slot === 2);
});

check('the keys panel takes the keyboard: no key it gets reaches the game', async () => {
  await page.click('#show-legend');
  await waitFor(() => !document.getElementById('legend').hidden &&
                      document.activeElement.id === 'close-legend');
  const queued = await platformValue('timing.waits');
  for (const key of ['ArrowRight', 'KeyQ', 'Tab', 'Tab', 'KeyR', 'Escape']) await press(key);
  await waitFor(() => document.getElementById('legend').hidden);
  // The Escape that closed the panel did not give up the world, nor moved the arrow.
  await settle();
  const inWorld1 = () => page.evaluate(() => Module._game_fact(0) === 1 && Module._game_fact(2) === 0 &&
                                             Module._game_fact(1) === 3 &&
                                             Module.pellmoraPlatform.music.state.wanted === 2);
  if (!await inWorld1()) {
    throw new Error('a key on the panel reached the game');
  }
  if (await platformValue('timing.waits') <= queued) throw new Error('the game stood still');
  // The button of the page, focused from the keyboard, takes Return; Escape gives the keys back.
  await page.focus('#show-legend');
  await press('Enter');
  await waitFor(() => !document.getElementById('legend').hidden);
  await press('Escape');
  await waitFor(() => document.getElementById('legend').hidden && document.activeElement.id === 'show-legend');
  await press('Escape');
  if (await page.evaluate(() => document.activeElement !== document.body)) throw new Error('the focus stayed on the page');
  await settle();
  if (!await inWorld1()) throw new Error('an Escape reached the game');
  await press('KeyM');  // the keyboard is the game's again
  await waitFor(() => Module._game_fact(4) === 0);
  await press('KeyM');
  await waitFor(() => Module._game_fact(4) === 1);
});

check('the page\'s buttons work the game\'s music switch and the page\'s fullscreen', async () => {
  const sound = (on, slot) => waitFor((on, slot) =>
    Module._game_fact(4) === on && document.getElementById('sound-button').getAttribute('aria-pressed') === String(!!on) &&
    (on ? Module.pellmoraPlatform.music.state.playing?.slot === slot && Module.pellmoraPlatform.music.level() > 0.002
        : Module.pellmoraPlatform.music.level() === 0), on, slot);
  await page.click('#sound-button');
  await sound(0);
  await page.click('#sound-button');
  await sound(1, 2);  // world 1's tune, as `m` in world 1 starts it
  await press('KeyM');  // and the key agrees with the button
  await sound(0);
  await page.click('#sound-button');
  await sound(1, 2);
  await page.click('#fullscreen-button');
  await waitFor(() => document.fullscreenElement === document.getElementById('stage'));
  await page.click('#fullscreen-button');
  await waitFor(() => document.fullscreenElement === null);
  // The buttons gave the keyboard back, and the world goes on as it was.
  if (await page.evaluate(() => document.activeElement !== document.body)) throw new Error('a button kept the focus');
  if (await gameFact(fact.world) !== 1 || await gameFact(fact.moves) !== 0) throw new Error('the game took a key');
});

let world1Heading;
check('world 1\'s stored solution, typed, leaves it and world 2 starts', async () => {
  world1Heading = region(await canvasPixels(), headingSquare);
  await playSolution(1);
  await waitFor(() => Module._game_fact(0) === 2 && Module._game_fact(2) === 0);
  await settle();
  world2Heading = region(await canvasPixels(), headingSquare);
  if (world2Heading.equals(world1Heading)) throw new Error('the heading still reads as world 1\'s');
  if (await gameFact(fact.lives) !== 4) throw new Error('a finished world gives a life');
});

check('s saves world 2 into the browser\'s storage', async () => {
  const syncs = await platformValue('storage.syncs');
  await press('KeyS');
  await storageSettled(syncs);
  const stored = await storedSaveFile();
  if (!stored || stored.length !== 246) throw new Error(`stored save file: ${stored && stored.length} bytes`);
  if (stored[4] !== 2 || stored[5] !== 0) throw new Error(`saved world ${stored[4] | stored[5] << 8}`);
});

check('a name typed in Cyrillic enters the Hall of Fame and is stored at once', async () => {
  await playSolution(2);
  await waitFor(() => Module._game_fact(0) === 3);
  await settle();
  await press('Escape');  // gives up: world 3 ranks above every world-2 entry
  await waitFor(() => Module.pellmoraPlatform.textEntry() && Module.pellmoraPlatform.shownScreen === 'name-entry');
  // The sound button switches the music here too, and types nothing.
  await page.click('#sound-button');
  await waitFor(() => Module._game_fact(4) === 0);
  const syncs = await platformValue('storage.syncs');
  // "Вера" on a Russian layout: the keys D, T, H and F.
  for (const [key, code, keyCode] of [['В', 'KeyD', 68], ['е', 'KeyT', 84], ['р', 'KeyH', 72], ['а', 'KeyF', 70]]) {
    await client.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code, text: key, unmodifiedText: key,
                                                  windowsVirtualKeyCode: keyCode });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
  }
  await press('Enter');
  await waitFor(() => !Module.pellmoraPlatform.textEntry());
  await storageSettled(syncs);
  const stored = await storedSaveFile();
  const entry = hallOfFame(stored).slice(1).find((e) => e.world === 3);
  // The font's codes: Cyrillic capitals from 192, small letters from 224.
  if (!entry || entry.name.join(',') !== '194,229,240,224') {
    throw new Error(`no world-3 entry named "Вера": ${JSON.stringify(hallOfFame(stored))}`);
  }
  if (stored[4] !== 2) throw new Error(`the saved world became ${stored[4]}`);
});

check('after a reload the entry is still there and l loads the saved world', async () => {
  await loadPage(server.url);
  const entry = hallOfFame(await storedSaveFile()).find((e) => e.world === 3);
  if (!entry || entry.name.join(',') !== '194,229,240,224') throw new Error('the entry is gone');
  await press('KeyX');
  await press('KeyL');
  await waitFor(() => Module._game_fact(0) === 2 && Module._game_fact(1) === 3);
  await settle();
  if (!region(await canvasPixels(), headingSquare).equals(world2Heading)) throw new Error('the heading is not world 2\'s');
});

check('a held key walks one move per tick, with the browser\'s repeats dropped', async () => {
  // World 7 has five free cells right of the start: a save file naming it, and l.
  await page.evaluate(() => {
    const file = Module.FS.readFile('Pellmora2.sav');
    file[4] = 7;
    file[5] = 0;
    Module.FS.writeFile('Pellmora2.sav', file);
  });
  await press('KeyL');
  await waitFor(() => Module._game_fact(0) === 7);
  await settle();
  // The page notes, frame by frame, when the move counter changes.
  await page.evaluate(() => {
    window.moveTimes = [];
    let last = Module._game_fact(2);
    (function watch() {
      const now = Module._game_fact(2);
      if (now !== last) window.moveTimes.push(performance.now());
      last = now;
      requestAnimationFrame(watch);
    })();
  });
  let repeats = 0;
  await page.keyboard.down('ArrowRight');
  // Until two moves have come of it and the repeats were many, however
  // slowly a loaded machine draws its frames.
  while (await gameFact(fact.moves) < 2 || repeats < 5) {
    await frame();
    await page.keyboard.down('ArrowRight');  // the browser's auto-repeat
    repeats++;
  }
  await page.keyboard.up('ArrowRight');
  const atRelease = await gameFact(fact.moves);
  await settle();
  const final = await gameFact(fact.moves);
  if (repeats < 5) throw new Error(`only ${repeats} repeats were sent`);
  if (final > atRelease + 1) throw new Error(`${final - atRelease} moves after the key was let go`);
  // A walk's eight frames and the tick's wait: 162 ms a move, seen to a frame or so.
  const times = await page.evaluate(() => window.moveTimes);
  for (let i = 1; i < times.length; i++) {
    if (times[i] - times[i - 1] < 162 - 40) throw new Error(`moves ${times[i] - times[i - 1]} ms apart`);
  }
});

check('a hidden page lets go of a held key, stops its sound and the game, and goes on when shown', async () => {
  // Headless Chromium's page is never hidden: the page's state is played here.
  await page.evaluate(() => {
    window.pageHidden = false;
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => window.pageHidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                         get: () => (window.pageHidden ? 'hidden' : 'visible') });
  });
  const setHidden = (hidden) => page.evaluate((hidden) => {
    window.pageHidden = hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await waitFor(() => Module.pellmoraPlatform.music.state.context.state === 'running' &&
                      Module.pellmoraPlatform.music.level() > 0.002);
  const start = await gameFact(fact.moves);
  await page.keyboard.down('ArrowLeft');  // back over the free cells the held key walked
  await waitFor((start) => Module._game_fact(2) > start, start);
  await setHidden(true);
  const waits = await platformValue('timing.waits');
  const moves = await gameFact(fact.moves);
  await waitFor(() => Module.pellmoraPlatform.music.state.context.state === 'suspended');
  for (let i = 0; i < 30; i++) await frame();  // half a second, and more, of the page's frames
  if (await platformValue('timing.waits') > waits + 1) throw new Error('the game ran on in the hidden page');
  if (await gameFact(fact.moves) > moves + 1) throw new Error('the held key walked on in the hidden page');
  await page.keyboard.up('ArrowLeft');
  await setHidden(false);
  await waitFor(() => Module.pellmoraPlatform.music.state.context.state === 'running' &&
                      Module.pellmoraPlatform.music.level() > 0.002 && Module._game_fact(0) === 7);
  await settle();
  if (await gameFact(fact.moves) > moves + 1) throw new Error('the held key walked on after the page showed again');
});

check('the arrow keys and space never scroll the page', async () => {
  const seen = await page.evaluate(() => window.scrollKeys);
  if (seen.length === 0 || seen.some((prevented) => !prevented)) {
    throw new Error(`keydowns left to the browser: ${seen.filter((p) => !p).length} of ${seen.length}`);
  }
});

check('quitting on the title shows the thanks panel, whose button Return presses', async () => {
  await press('Escape');  // gives up: a loaded game waits on "GAME OVER!"
  await waitFor(() => Module._game_fact(1) === 0);
  await settle();
  await press('Space');
  await waitFor(() => Module._game_fact(0) === 1 && Module._game_fact(1) === 3);  // the title
  await press('Escape');
  await waitFor(() => !document.getElementById('thanks').hidden);
  // The panel takes the keyboard: its button has the focus, plain to see, Tab keeps it there.
  await press('Tab');
  const focus = await page.evaluate(() => [document.activeElement.id, document.activeElement.matches(':focus-visible'),
                                           getComputedStyle(document.activeElement).outlineStyle]);
  if (focus.join() !== 'again,true,solid') throw new Error(`the focus on the thanks panel: ${focus}`);
  await Promise.all([page.waitForNavigation({ timeout: patience }), press('Enter')]);
  await waitFor(() => window.Module && Module.pellmoraPlatform && Module.pellmoraPlatform.screen.pushes > 0 &&
                      !document.getElementById('overlay').hidden);
});

check('a gamepad that shows up after the start is taken: fire starts, the cross moves', async () => {
  // The browser's gamepad list, as it is once a pad's button was pressed on the page.
  await page.evaluate(() => {
    const button = () => ({ pressed: false, touched: false, value: 0 });
    window.testPad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', timestamp: 0,
                       axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button) };
    navigator.getGamepads = () => [window.testPad];
    window.dispatchEvent(new Event('gamepadconnected'));
    window.testPad.buttons[0].pressed = true;
  });
  await waitFor(() => Module._game_fact(0) === 1 && Module._game_fact(2) === 0 &&
                      document.getElementById('overlay').hidden);
  await page.evaluate(() => { window.testPad.buttons[0].pressed = false; });
  await waitFor(() => Module.pellmoraPlatform.music.state.playing?.slot === 2);  // world 1's tune: a world runs
  await settle();
  await page.evaluate(() => { window.testPad.buttons[12].pressed = true; });  // the cross, up
  await waitFor(() => Module._game_fact(2) >= 1);
  await page.evaluate(() => { window.testPad.buttons[12].pressed = false; });
});

// A record file opened in the page, chosen in the World Hall of Fame's panel.
async function openRecordFile(file) {
  await page.click('#world-table-open');
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: patience }), page.click('#watch-open-file')]);
  await chooser.accept([file]);
}
const panelSays = (pattern) => waitFor((source) => !document.getElementById('watch-panel').hidden &&
  new RegExp(source).test(document.getElementById('watch-panel').textContent), pattern.source);

check('a record file is checked, watched to its summary after asking, and changes nothing', async () => {
  const good = fs.readFileSync(path.join(top, 'tests', 'records', 'give_up_at_world_3.txt'), 'latin1');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pellmora-records-'));
  try {
    // [file's text, what the page says]: nothing starts for any of them.
    const damaged = [
      [good.replace('pellmora2-record 1', 'pellmora2-record 7'), /not a game record: .* \(at byte 0\)/],
      [good.replace(/Q\n$/, '\n'), /not a whole game of these worlds: .*ends before/],
      [good.replace('URUU', 'LRUU'), /not a whole game of these worlds: .* \(at event 1\)/],
      ['\u0089PNG\r\n\u001a\n', /not a game record/],
    ];
    for (const [text, said] of damaged) {
      const file = path.join(folder, 'damaged.txt');
      fs.writeFileSync(file, text, 'latin1');
      await openRecordFile(file);
      await panelSays(said);
      // The panel takes the keys: an arrow moves nothing, Escape closes it.
      const moves = await gameFact(fact.moves);
      await press('ArrowLeft');
      await press('Escape');
      await waitFor(() => document.getElementById('watch-panel').hidden);
      if (await gameFact(fact.moves) !== moves || await platformValue('shownScreen') !== 'world') {
        throw new Error(`${said}: a key went past the panel to the game`);
      }
      if (await page.evaluate(() => sessionStorage.getItem('pellmora2.watch')) !== null) {
        throw new Error(`${said}: a record was handed over`);
      }
    }
    // A game in progress (world 1, from the gamepad's check): the page asks,
    // and "Go on playing" leaves it as it is.
    const before = await storedSaveFile();
    const file = path.join(folder, '2026-12-18_03-45-12_world-03_6-pushes_20-moves_Tester.txt');
    fs.writeFileSync(file, good, 'latin1');
    await openRecordFile(file);
    await panelSays(/Give it up and watch the game in 2026-12-18_03-45-12_world-03_6-pushes_20-moves_Tester\?/);
    await page.click('#watch-no');
    await settle();
    if (await gameFact(fact.world) !== 1 || await platformValue('shownScreen') !== 'world') throw new Error('the game was left');
    await openRecordFile(file);
    await panelSays(/Give it up/);
    await Promise.all([page.waitForNavigation({ timeout: patience }), page.click('#watch-yes')]);
    await waitFor(() => window.Module && Module.calledRun && !document.getElementById('overlay').hidden &&
                        /to watch the game in 2026/.test(document.getElementById('overlay').textContent));
    // Nothing moves until the viewer's first key.
    if (await gameFact(fact.moves) !== 0 || await platformValue('screen.pushes') !== 0) throw new Error('the game started alone');
    await press('KeyX');
    await press('KeyF');
    await waitFor(() => / \u00b7 2x$/.test(document.getElementById('watch-what').textContent));
    // Space pauses: the game stands still while the page's ticks go on.
    await waitFor(() => Module._game_fact(2) >= 2);
    await press('Space');
    await waitFor(() => /paused$/.test(document.getElementById('watch-what').textContent));
    const moves = await gameFact(fact.moves);
    await settle(30);
    if (await gameFact(fact.moves) !== moves) throw new Error('the paused game moved on');
    await press('Space');
    await waitFor(() => PellmoraWatch.summary() !== null);
    const [checked, summary] = await page.evaluate(() => [PellmoraWatch.watched(), PellmoraWatch.summary()]);
    if (summary.world !== 3 || summary.pushes !== checked.pushes || summary.moves !== checked.moves) {
      throw new Error(`the summary ${JSON.stringify(summary)}, the record's replay ${JSON.stringify(checked)}`);
    }
    await Promise.all([page.waitForNavigation({ timeout: patience }), page.keyboard.press('Escape')]);
    await waitFor(() => window.Module && Module.calledRun && Module.pellmoraPlatform.screen.pushes > 0 &&
                        !document.getElementById('overlay').hidden);
    if (await platformValue('shownScreen') !== 'title') throw new Error('the page did not go back to the title');
    if (JSON.stringify(await storedSaveFile()) !== JSON.stringify(before)) throw new Error('the save file changed');
    // From the title the file is watched at once; the legend names the
    // viewer's keys, and Escape before the first key goes back to the title.
    await press('KeyX');
    await Promise.all([page.waitForNavigation({ timeout: patience }), openRecordFile(file)]);
    await waitFor(() => window.Module && Module.calledRun && /to watch/.test(document.getElementById('overlay').textContent));
    const shown = (selector) => page.evaluate((s) => [...document.querySelectorAll(`#keys ${s}`)].map((p) => getComputedStyle(p).display !== 'none'), selector);
    if (String(await shown('.watching-keys')) !== 'true' || String(await shown('.play-keys')) !== 'false,false') {
      throw new Error('the legend does not name the viewer\'s keys while watching');
    }
    await Promise.all([page.waitForNavigation({ timeout: patience }), page.keyboard.press('Escape')]);
    await waitFor(() => window.Module && Module.calledRun && Module.pellmoraPlatform.screen.pushes > 0);
    if (await platformValue('shownScreen') !== 'title' || await page.evaluate(() => PellmoraWatch.watched()) !== null) {
      throw new Error('Escape before the watched game started did not go back to the title');
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

check('nothing went wrong in the page', async () => {
  if (pageErrors.length) throw new Error(pageErrors.join('\n'));
});

const server = await serve(siteFolder);
const browser = await launch();
let passed = 0;
try {
  page = await browser.newPage();
  client = await page.createCDPSession();
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  // Every keydown of an arrow or space, and whether the page kept the browser from scrolling.
  await page.evaluateOnNewDocument(() => {
    window.scrollKeys = [];
    window.addEventListener('keydown', (event) => {
      if (/^Arrow|^Space$/.test(event.code)) window.scrollKeys.push(event.defaultPrevented);
    });
  });
  passed = await runChecks(checks, { page, picture: path.join(siteFolder, '..', 'browser_test_failure.png') });
} finally {
  await browser.close();
  server.close();
}
finishChecks(passed, checks);
