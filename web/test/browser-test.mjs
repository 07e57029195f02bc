// The browser version against the native program: runs scripts through the
// page's test parameter in headless Chromium and compares the finished
// screens pixel for pixel with `vicinoscope --headless --shot`, then drives
// the interactive page with real browser input and checks that it reacted.
// Prints the frame times of both builds (measured, not asserted).
//
// Usage: node browser-test.mjs WEB_BUILD_DIR NATIVE_PROGRAM
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const [webArgument, nativeArgument] = process.argv.slice(2);
if (!webArgument || !nativeArgument) {
  console.error('usage: node browser-test.mjs WEB_BUILD_DIR NATIVE_PROGRAM');
  process.exit(2);
}
const webDir = path.resolve(webArgument);
const nativeProgram = path.resolve(nativeArgument);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vicinoscope-web-'));
const failures = [];
function fail(message) {
  failures.push(message);
  console.log('  FAIL ' + message);
}
function check(condition, message) {
  if (!condition) fail(message);
  return condition;
}

// ---- a static server on a free port ----------------------------------------

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer({ maxHeaderSize: 1 << 20 }, (request, response) => {  // long scripts in the query
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.join(webDir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(webDir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;

// ---- Debian's Chromium, headless, with a profile of its own -----------------

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  protocolTimeout: 600000,
  userDataDir: path.join(work, 'profile'),
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'],
});

function pageUrl(query) {
  const search = new URLSearchParams(query).toString();
  return origin + (search ? '?' + search : '');
}

async function openPage(query) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  page.on('pageerror', (error) => console.log('  page error: ' + error.message));
  if (process.env.VICINO_CONSOLE) page.on('console', (m) => console.log('  console: ' + m.text()));
  await page.goto(pageUrl(query));
  return page;
}

async function waitForState(page, states, timeout) {
  await page.waitForFunction((wanted) => wanted.includes(document.body.dataset.vicinoscope),
    { timeout, polling: 50 }, states);
  return page.evaluate(() => document.body.dataset.vicinoscope);
}

function toBase64Pixels() {
  // Runs in the page: RGBA bytes as base64, in pieces small enough for apply().
  const r = window.vicinoscopeResult;
  let text = '';
  for (let i = 0; i < r.pixels.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, r.pixels.subarray(i, i + 0x8000));
  }
  return { code: r.code, width: r.width, height: r.height, frames: r.frames, elapsedMs: r.elapsedMs,
    errors: r.errors, text: r.text, pixels: btoa(text) };
}

// One scripted run in the page; the result with its pixels as a Buffer.
async function webRun(query) {
  const page = await openPage(query);
  const state = await waitForState(page, ['finished', 'failed', 'no-webassembly'], 300000);
  let result = null;
  if (state === 'finished') {
    result = await page.evaluate(toBase64Pixels);
    result.pixels = Buffer.from(result.pixels, 'base64');
  } else {
    result = { state, status: await page.$eval('#status', (e) => e.textContent) };
  }
  await page.close();
  return result;
}

// The same run natively: its shot as RGBA, and its wall time.
function nativeRun(args) {
  const shot = path.join(work, 'native.png');
  const began = process.hrtime.bigint();
  execFileSync(nativeProgram, ['--headless', ...args, '--shot', shot], { stdio: ['ignore', 'ignore', 'inherit'] });
  const elapsedMs = Number(process.hrtime.bigint() - began) / 1e6;
  const png = PNG.sync.read(fs.readFileSync(shot));
  return { width: png.width, height: png.height, pixels: png.data, elapsedMs };
}

function nativeArgs(run) {
  const args = run.script ? ['--script', run.script] : [];  // an empty script is no script
  if (run.cpu) args.push('--cpu', run.cpu);
  if (run.fps !== undefined) args.push('--fps', String(run.fps));
  if (run.frames !== undefined) args.push('--max-frames', String(run.frames));
  if (run.mode) args.push(run.mode);
  return args;
}

function webQuery(run) {
  const query = { script: run.script };
  if (run.cpu) query.cpu = run.cpu;
  if (run.fps !== undefined) query.fps = String(run.fps);
  if (run.frames !== undefined) query.frames = String(run.frames);
  if (run.mode) query.mode = run.mode;
  return query;
}

// "" when identical, else where the pictures differ.
function comparePictures(web, native) {
  if (web.width !== native.width || web.height !== native.height) {
    return `size ${web.width}x${web.height} in the browser, ${native.width}x${native.height} natively`;
  }
  let count = 0;
  let first = null;
  let left = Infinity, top = Infinity, right = -1, bottom = -1;
  for (let i = 0; i < web.width * web.height; ++i) {
    const o = i * 4;
    if (web.pixels[o] === native.pixels[o] && web.pixels[o + 1] === native.pixels[o + 1] &&
        web.pixels[o + 2] === native.pixels[o + 2]) continue;
    const x = i % web.width;
    const y = Math.floor(i / web.width);
    if (!first) {
      const hex = (p) => '#' + [p[o], p[o + 1], p[o + 2]].map((v) => v.toString(16).padStart(2, '0')).join('');
      first = `(${x}, ${y}) is ${hex(web.pixels)} in the browser, ${hex(native.pixels)} natively`;
    }
    ++count;
    left = Math.min(left, x); right = Math.max(right, x);
    top = Math.min(top, y); bottom = Math.max(bottom, y);
  }
  if (!count) return '';
  return `${count} pixels differ within x ${left}..${right}, y ${top}..${bottom}; first ${first}`;
}

function savePicture(picture, file) {
  const png = new PNG({ width: picture.width, height: picture.height });
  Buffer.from(picture.pixels).copy(png.data);
  fs.writeFileSync(file, PNG.sync.write(png));
}

// ---- scripted runs, pixel for pixel --------------------------------------------

const scriptedRuns = [
  // The whole opening flight; the others skip it with 'o' then 'k'.
  { name: 'opening view', script: '' },
  { name: 'warp with labels and the panel', script: 'okTTT7<Space><frames 12><Space>' },
  { name: 'picker and Goto', script: 'okG<Right><Down><Down><Down><Enter>' },
  { name: 'EGA run with a turn, a click and the command bar', mode: 'e',
    script: 'ok<PgUp><S-Tab><F1><move 420 150><click><frames 2>' },
  { name: 'floating-point path on a 286, Smooth mode, Nearest', cpu: '286', script: '<Ins>N<F4>' },
  { name: 'constellation figures with names, then a warp', script: 'okSKK5<Space><frames 4><Space>' },
];

const only = process.env.VICINO_WEB_TEST_ONLY || '';  // 'timing' while tuning the build
console.log('== scripted runs: browser against native');
for (const run of only === 'timing' ? [] : scriptedRuns) {
  const web = await webRun(webQuery(run));
  if (!check(web.code === 0 && web.pixels, `${run.name}: the page run did not finish: ${JSON.stringify(web.status || web.errors)}`)) continue;
  const native = nativeRun(nativeArgs(run));
  const difference = comparePictures(web, native);
  if (difference) {
    const stem = path.join(work, run.name.replace(/\W+/g, '-'));
    savePicture(web, stem + '-web.png');
    savePicture(native, stem + '-native.png');
    fail(`${run.name}: ${difference} (pictures in ${stem}-*.png)`);
  } else {
    console.log(`  ok   ${run.name}: ${web.width}x${web.height} identical after ${web.frames} frames`);
  }
}

// ---- the interactive page, driven like a person ------------------------------------

async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, pixels: btoa(text) };
  });
}

// The pixels that differ between two canvas pictures, as {x, y}.
function changedPixels(a, b) {
  const x = Buffer.from(a.pixels, 'base64');
  const y = Buffer.from(b.pixels, 'base64');
  const changed = [];
  for (let i = 0; i < Math.min(x.length, y.length); i += 4) {
    if (x[i] !== y[i] || x[i + 1] !== y[i + 1] || x[i + 2] !== y[i + 2]) {
      changed.push({ x: (i / 4) % a.width, y: Math.floor(i / 4 / a.width) });
    }
  }
  return changed;
}

function differentPixels(a, b) {
  if (a.pixels.length !== b.pixels.length) return Infinity;
  const x = Buffer.from(a.pixels, 'base64');
  const y = Buffer.from(b.pixels, 'base64');
  let count = 0;
  for (let i = 0; i < x.length; i += 4) if (x[i] !== y[i] || x[i + 1] !== y[i + 1] || x[i + 2] !== y[i + 2]) ++count;
  return count;
}

const screenText = (page) => page.evaluate(() => window.vicinoscopeScreenText());
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until the screen text satisfies `test`; returns the last text read.
async function waitForText(page, test, timeout = 10000) {
  const end = Date.now() + timeout;
  let text = '';
  while (Date.now() < end) {
    text = await screenText(page);
    if (test(text)) return text;
    await pause(100);
  }
  return text;
}

console.log('== the interactive page');
if (only !== 'timing') {
  // Below a 386 the program starts beside the Sun at once, with or without an introduction.
  const page = await openPage({ cpu: '286' });
  await waitForState(page, ['running', 'failed'], 60000);
  let text = await waitForText(page, (t) => t.includes('To Sun'));
  check(text.includes('To Sun'), 'the status panel never appeared: ' + text);
  const canvas = await page.$('#screen');
  const box = await canvas.boundingBox();
  check(Math.abs(box.width / box.height - 4 / 3) < 0.01, `the canvas is shown at ${box.width}x${box.height}, not 4:3`);
  // A click on the centre focuses the canvas (and turns to where the view
  // already looks). Then the host draws the driver's pointer where the mouse
  // goes: only the pointer's squares around the old and the new place change.
  const at = (p) => [box.x + (p.x + 0.5) * box.width / 640, box.y + (p.y + 0.5) * box.height / 480];
  await page.mouse.click(...at({ x: 320, y: 240 }), { delay: 80 });
  check(await page.evaluate(() => document.activeElement.id === 'screen'), 'a click did not focus the canvas');
  await pause(800);
  const before = await canvasPixels(page);
  const spot = { x: 560, y: 60 };  // an empty corner of the star field
  await page.mouse.move(...at(spot), { steps: 5 });
  await pause(800);
  const pointed = await canvasPixels(page);
  const changes = changedPixels(before, pointed);
  const nearPointer = (p) => (Math.abs(p.x - spot.x) <= 9 && Math.abs(p.y - spot.y) <= 9) ||
    (Math.abs(p.x - 320) <= 9 && Math.abs(p.y - 240) <= 9);  // where the pointer started
  check(changes.some((p) => Math.abs(p.x - spot.x) <= 9 && Math.abs(p.y - spot.y) <= 9),
    `no pointer drawn at (${spot.x}, ${spot.y}) after the mouse went there`);
  check(changes.filter((p) => p.y < 440).every(nearPointer),
    'moving the pointer changed the star field away from the pointer: ' +
    JSON.stringify(changes.filter((p) => p.y < 440 && !nearPointer(p)).slice(0, 5)));
  // A click there turns the view until that point of the sky is in the centre.
  await page.mouse.click(...at(spot), { delay: 80 });
  await pause(1500);
  check(differentPixels(pointed, await canvasPixels(page)) > 100, 'a click on the sky did not turn the view');

  // The keyboard: a speed digit, a shifted function key, Alt, Tab with Shift.
  await page.keyboard.press('7');
  text = await waitForText(page, (t) => t.includes('Speed: 10.0 ly'));
  check(text.includes('Speed: 10.0 ly'), 'the speed key 7 did not reach the status panel: ' + text);
  await page.keyboard.press('F4');  // the To Sun line off
  text = await waitForText(page, (t) => !t.includes('To Sun'));
  check(!text.includes('To Sun'), 'F4 did not switch the To Sun line off: ' + text);
  await page.keyboard.press('F4');
  await page.keyboard.press('Insert');  // Fast becomes Smooth
  text = await waitForText(page, (t) => t.includes('Smooth'));
  check(text.includes('Smooth'), 'Ins did not switch to Smooth: ' + text);
  const turnedBefore = await canvasPixels(page);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');  // 15 degrees left
  await page.keyboard.up('Shift');
  await pause(1500);
  const turned = await canvasPixels(page);
  check(differentPixels(turnedBefore, turned) > 100, 'Shift+Tab did not turn the view');

  // The picker with the mouse: motion moves the choice, a click chooses, and
  // the journey brings another star to the centre.
  await page.keyboard.press('G');
  await pause(800);
  const listBefore = await canvasPixels(page);
  for (let i = 0; i < 6; ++i) await page.mouse.move(box.x + box.width * 0.5, box.y + box.height * (0.3 + 0.05 * (i % 2)));
  await page.mouse.move(box.x + box.width * 0.5, box.y + box.height * 0.6, { steps: 10 });
  await pause(500);
  check(differentPixels(listBefore, await canvasPixels(page)) > 0, 'moving the mouse did not move the picker\'s choice');
  await page.mouse.down();
  await pause(80);
  await page.mouse.up();
  text = await waitForText(page, (t) => /^\d+: Center *: (?!Sol )\S/m.test(t) && t.includes('To Sun'));
  check(/^\d+: Center *: (?!Sol )\S/m.test(text), 'a click in the picker did not bring another star to the centre: ' + text);

  // Esc asks, y leaves; the page then says so instead of freezing.
  await page.keyboard.press('Escape');
  await pause(1500);
  await page.keyboard.press('y');
  const state = await waitForState(page, ['ended', 'failed'], 10000).catch(() => 'still running');
  check(state === 'ended', 'Esc, y did not end the program: ' + state);
  const status = await page.$eval('#status', (e) => e.textContent);
  check(/ended.*reload/i.test(status), 'the page does not say how to start again: ' + status);
  const last = await canvasPixels(page);
  check(differentPixels(last, turned) > 1000, 'the canvas still shows the stars after the end');
  if (!failures.length) console.log('  ok   click, pointer, keys, picker by mouse and exit through browser events');
  await page.close();
}

// ---- frame times, browser and native --------------------------------------------

console.log('== frame times (measured, not asserted)');
{
  // Whole scripted runs at fps 0, less the same start-up without the
  // frames, per frame; the best of three of each against noise.
  const timed = [
    { name: 'full redraw', script: 'okR', frames: 6000 },  // drifting: every star recomputed each frame
    { name: 'warp frame', script: 'ok9<Space>', frames: 6000 },
  ];
  const best = async (measure) => {
    let result = null;
    for (let i = 0; i < 3; ++i) {
      const r = await measure();
      if (!result || r.elapsedMs < result.elapsedMs) result = r;
    }
    return result;
  };
  const rows = [];
  for (const run of timed) {
    const base = { script: 'ok', fps: 0 };
    const full = { script: run.script, fps: 0, frames: run.frames };
    const webBase = await best(() => webRun(webQuery(base)));
    const webFull = await best(() => webRun(webQuery(full)));
    const nativeBase = await best(async () => nativeRun(nativeArgs(base)));
    const nativeFull = await best(async () => nativeRun(nativeArgs(full)));
    const frames = webFull.frames - webBase.frames;
    const webMs = (webFull.elapsedMs - webBase.elapsedMs) / frames;
    const nativeMs = (nativeFull.elapsedMs - nativeBase.elapsedMs) / frames;
    rows.push(`  ${run.name.padEnd(12)} ${frames} frames: browser ${webMs.toFixed(2)} ms, native ${nativeMs.toFixed(2)} ms,` +
      ` ratio ${(webMs / nativeMs).toFixed(2)}`);
  }
  console.log(rows.join('\n'));
}

await browser.close();
server.close();
if (failures.length) {
  console.log(`browser test: ${failures.length} failure(s); files kept in ${work}`);
  process.exit(1);
}
fs.rmSync(work, { recursive: true, force: true });
console.log('browser test: all passed');
