// What the browser tests and the measurements share: a static server for
// build-web/site/ that counts the bytes it sends, Debian's Chromium started
// headless through puppeteer-core, and the committed golden pictures.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.opus': 'audio/ogg',
};

// Serves `folder` on 127.0.0.1 at `port` (a free one by default). `sent`
// lists every answer: [path, bytes, milliseconds since the server started].
// `api`, when given, answers every request under /api/. close() drops the
// open connections too, and resolves once the port is free.
export function serve(folder, { port = 0, api = null } = {}) {
  const started = performance.now();
  const sent = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (api && name.startsWith('/api/')) {
      api(request, response);
      return;
    }
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-store',
    });
    response.end(body);
    sent.push([name, body.length, performance.now() - started]);
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      const close = () => new Promise((closed) => {
        server.close(closed);
        server.closeAllConnections();
      });
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, port: server.address().port, sent, close });
    });
  });
}

export function chromiumPath() {
  for (const candidate of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no Chromium found (scripts/setup web-test installs it; CHROMIUM names another)');
}

// Headless, with no display; the sandbox needs a user namespace that root
// in a container may not have.
export async function launch() {
  const args = ['--headless=new', '--no-first-run', '--no-default-browser-check', '--disable-gpu',
                '--disable-background-timer-throttling',
                '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
                          defaultViewport: { width: 1280, height: 1000 } });
}

// A PNG's chunks in their order, each as its type and body.
function pngChunks(data) {
  const chunks = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    chunks.push([data.toString('latin1', at + 4, at + 8), data.subarray(at + 8, at + 8 + length)]);
    at += 12 + length;
  }
  return chunks;
}

// The rows of a PNG's inflated image data with their filters undone:
// `stride` bytes a row, `bytes` to a pixel.
function unfilteredRows(raw, height, stride, bytes) {
  const rows = [];
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = new Uint8Array(stride);
    for (let x = 0; x < stride; x++) {
      const left = x >= bytes ? row[x - bytes] : 0;
      const up = previous[x];
      const corner = x >= bytes ? previous[x - bytes] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      row[x] = (line[x] + predicted) & 0xFF;
    }
    rows.push(row);
    previous = row;
  }
  return rows;
}

// A committed golden picture (an 8-bit paletted PNG, tests/golden/) as its
// palette and one palette index a pixel.
export function readPalettedPng(file) {
  const data = fs.readFileSync(file);
  let width = 0, height = 0, palette = null;
  const compressed = [];
  for (const [type, body] of pngChunks(data)) {
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error(`${file}: not an 8-bit paletted PNG`);
    } else if (type === 'PLTE') {
      palette = [];
      for (let i = 0; i + 2 < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const indices = new Uint8Array(width * height);
  unfilteredRows(raw, height, width, 1).forEach((row, y) => indices.set(row, y * width));
  return { width, height, palette, indices };
}

// A screenshot (an 8-bit RGB or RGBA PNG, as Chromium writes them) as its
// size and red, green, blue bytes, three a pixel.
export function readScreenshot(data) {
  let width = 0, height = 0, channels = 0;
  const compressed = [];
  for (const [type, body] of pngChunks(data)) {
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('not an 8-bit RGB or RGBA PNG');
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const rgb = new Uint8Array(width * height * 3);
  unfilteredRows(raw, height, width * channels, channels).forEach((row, y) => {
    for (let x = 0; x < width; x++) rgb.set(row.subarray(x * channels, x * channels + 3), (y * width + x) * 3);
  });
  return { width, height, rgb };
}

// Runs `checks`, pairs of a name and an async body, one after another and
// prints "ok" or "not ok" for each. It stops at the first failure, since
// each check starts from where the one before left the page; with `page`
// and `picture` (a file's path) it leaves a picture of the page there.
// Returns how many passed.
export async function runChecks(checks, { page = null, picture = null } = {}) {
  let passed = 0;
  for (const [name, body] of checks) {
    const started = Date.now();
    try {
      await body();
    } catch (error) {
      console.log(`not ok - ${name}\n  ${String(error && error.stack || error).split('\n').join('\n  ')}`);
      if (page && picture) {
        await page.screenshot({ path: picture }).catch(() => {});
        console.log(`  the page as it stood: ${picture}`);
      }
      break;
    }
    passed++;
    console.log(`ok - ${name} (${Date.now() - started} ms)`);
  }
  return passed;
}

// The last line of a test file, and its exit status.
export function finishChecks(passed, checks) {
  console.log(`${passed} passed, ${checks.length - passed} failed`);
  process.exit(passed === checks.length ? 0 : 1);
}
