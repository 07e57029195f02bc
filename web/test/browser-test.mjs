// The browser version against the native program, in Debian's Chromium and
// Firefox ESR: runs scripts through the page's test parameter and compares
// the finished screens pixel for pixel with `vicinoscope --headless --shot`,
// then drives the page as a visitor would, with real browser input: the
// start layer, keys and mouse, edge turning and the page around it, the key
// reference, fullscreen and the PNG, the end and a new start, a hidden tab,
// a phone-sized window and its buttons. Also checks that the local server
// compresses, takes the README's screenshots and prints the frame times of
// both builds (measured, not asserted).
//
// Usage: node browser-test.mjs WEB_BUILD_DIR NATIVE_PROGRAM [SCREENSHOT_DIR]
// VICINO_BROWSERS=chromium or firefox runs one browser only.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const [webArgument, nativeArgument, shotsArgument] = process.argv.slice(2);
if (!webArgument || !nativeArgument) {
  console.error('usage: node browser-test.mjs WEB_BUILD_DIR NATIVE_PROGRAM [SCREENSHOT_DIR]');
  process.exit(2);
}
const webDir = path.resolve(webArgument);
const nativeProgram = path.resolve(nativeArgument);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vicinoscope-web-'));
const shotsDir = path.resolve(shotsArgument || path.join(work, 'screenshots'));
fs.mkdirSync(shotsDir, { recursive: true });
const failures = [];
let browserName = '';
function fail(message) {
  failures.push(`${browserName}: ${message}`);
  console.log('  FAIL ' + message);
}
function check(condition, message) {
  if (!condition) fail(message);
  return condition;
}
let reported = 0;  // failures already accounted for by an earlier summary line
function ok(message) {
  if (failures.length === reported) console.log('  ok   ' + message);
  reported = failures.length;
}

// ---- a static server on a free port ----------------------------------------

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };
// The floor of the cost measurement: a bare canvas of the picture's shown
// size that receives a new 640x480 picture 30 times a second.
const floorPage = `<!doctype html><html><body style="margin:0;background:#111">
<canvas id="c"></canvas><script>
const q = new URLSearchParams(location.search);
const c = document.getElementById('c');
c.width = Number(q.get('w')); c.height = Number(q.get('h'));
c.style.width = q.get('cssw') + 'px'; c.style.height = q.get('cssh') + 'px';
const g = c.getContext('2d', { alpha: false });
const pictures = [0, 1].map((k) => {
  const d = new ImageData(640, 480);
  for (let i = 0; i < d.data.length; i += 4) { const v = ((i * 2654435761 + k) >>> 27) < 1 ? 200 : 0; d.data[i] = d.data[i + 1] = d.data[i + 2] = v; d.data[i + 3] = 255; }
  return d;
});
const small = document.createElement('canvas'); small.width = 640; small.height = 480;
const s = small.getContext('2d', { alpha: false });
let n = 0;
setInterval(() => { s.putImageData(pictures[n++ & 1], 0, 0); g.drawImage(small, 0, 0, c.width, c.height); }, 1000 / 30);
</script></body></html>`;

const server = http.createServer({ maxHeaderSize: 1 << 20 }, (request, response) => {  // long scripts in the query
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  if (name === '/floor.html') {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(floorPage);
    return;
  }
  const file = path.join(webDir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(webDir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Content-Length': fs.statSync(file).size });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;

// ---- the browsers, headless, each with a profile of its own ----------------

async function launch(name) {
  if (name === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      protocolTimeout: 600000,
      userDataDir: path.join(work, 'firefox-profile'),
      extraPrefsFirefox: { 'browser.download.dir': path.join(work, 'downloads'), 'browser.download.folderList': 2,
        // Touch events as on a phone, for the driver's touch input.
        'dom.w3c_touch_events.enabled': 1 },
    });
  }
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    protocolTimeout: 600000,
    userDataDir: path.join(work, 'chromium-profile'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage',
      // A hidden tab keeps its full pace unless the page itself pauses.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows'],
  });
}
let browser = null;

function pageUrl(query) {
  const search = new URLSearchParams(query).toString();
  return origin + (search ? '?' + search : '');
}

async function openPage(query, viewport = { width: 1280, height: 800 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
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

async function scriptedRunsAgainstNative() {
  console.log(`== ${browserName}: scripted runs against native`);
  for (const run of scriptedRuns) {
    const web = await webRun(webQuery(run));
    if (!check(web.code === 0 && web.pixels, `${run.name}: the page run did not finish: ${JSON.stringify(web.status || web.errors)}`)) continue;
    const native = nativeRun(nativeArgs(run));
    const difference = comparePictures(web, native);
    if (difference) {
      const stem = path.join(work, `${browserName}-${run.name.replace(/\W+/g, '-')}`);
      savePicture(web, stem + '-web.png');
      savePicture(native, stem + '-native.png');
      fail(`${run.name}: ${difference} (pictures in ${stem}-*.png)`);
    } else {
      ok(`${run.name}: ${web.width}x${web.height} identical after ${web.frames} frames`);
    }
  }
}

// ---- the interactive page, driven like a person ------------------------------------

// The program's picture (640 x 480, before the page scales it).
async function pictureOf(page) {
  return page.evaluate(() => {
    const canvas = window.vicinoscopePicture;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, pixels: btoa(text) };
  });
}

// The pixels that differ between two pictures, as {x, y}.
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
  return a.pixels.length === b.pixels.length ? changedPixels(a, b).length : Infinity;
}

const screenText = (page) => page.evaluate(() => window.vicinoscopeScreenText());
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const status = (page) => page.$eval('#status', (e) => e.textContent);
const focusedId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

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

// Page coordinates of a point of the 640 x 480 picture.
// Waits until the picture stops changing (two pictures 400 ms apart agree),
// so a slow machine's backlog of frames is not taken for motion; false when
// it keeps changing for `timeout` ms.
async function settles(page, timeout = 6000) {
  const end = Date.now() + timeout;
  let last = await pictureOf(page);
  while (Date.now() < end) {
    await pause(400);
    const now = await pictureOf(page);
    if (differentPixels(last, now) === 0) return true;
    last = now;
  }
  return false;
}

async function pictureBox(page) { return (await page.$('#screen')).boundingBox(); }
function at(box, x, y) { return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480]; }
async function centreOf(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// Esc until the program asks "(Y/N)", then y.
async function quit(page) {
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Escape');
    if ((await waitForText(page, (t) => t.includes('(Y/N)'), 1500)).includes('(Y/N)')) break;
  }
  await page.keyboard.press('y');
  return waitForState(page, ['ended', 'failed'], 10000).catch(() => 'still running');
}

async function startLayerAndKeys() {
  // Below a 386 the program starts beside the Sun at once.
  const page = await openPage({ cpu: '286' });
  await waitForState(page, ['ready', 'failed'], 60000);
  const layer = await page.$eval('#start', (e) => ({ shown: !e.hidden && e.offsetHeight > 100, text: e.textContent }));
  check(layer.shown && /Vicinoscope/.test(layer.text) && /Click to start/.test(layer.text) && /any key/.test(layer.text),
    'no start layer with the name, "Click to start" and "any key": ' + JSON.stringify(layer));
  await pause(500);
  check(await page.evaluate(() => window.vicinoscopePresents()) === 0, 'the program ran before the visitor started it');
  // The key that starts is not typed: the speed stays at its first level.
  await page.keyboard.press('7');
  let text = await waitForText(page, (t) => t.includes('To Sun'));
  check(text.includes('Speed:   1.0 ly') || /Speed: +1\.0 ly/.test(text), 'the starting key reached the program: ' + text);
  check(await focusedId(page) === 'screen', 'starting by a key did not give the picture the focus');
  check(/has the keys/.test(await status(page)), 'the status line does not say the picture has the keys: ' + await status(page));
  check(await page.$eval('#stage', (e) => getComputedStyle(e).outlineStyle !== 'none' && parseFloat(getComputedStyle(e).outlineWidth) >= 2),
    'no clear focus ring around the focused picture');
  await page.keyboard.press('7');
  text = await waitForText(page, (t) => t.includes('Speed: 10.0 ly'));
  check(text.includes('Speed: 10.0 ly'), 'the speed key 7 did not reach the status panel after the start: ' + text);
  ok('start layer; keys reach the program only after the starting key');
  await page.close();

  // Started by a click instead, which gives the picture the focus and is no click in the sky.
  const clicked = await openPage({ cpu: '286' });
  await waitForState(clicked, ['ready'], 60000);
  await clicked.click('#start-button');
  text = await waitForText(clicked, (t) => t.includes('To Sun'));
  check(text.includes('To Sun') && await focusedId(clicked) === 'screen', 'a click on "Click to start" did not start the program with the focus');
  return clicked;
}

async function mouseKeysAndEdges(page) {
  const box = await pictureBox(page);
  const ratio = box.width / box.height;
  check(Math.abs(ratio - 4 / 3) < 0.01, `the picture is shown at ${box.width}x${box.height}, not 4:3`);
  // The host draws the driver's pointer where the mouse goes: only the
  // pointer's squares around the old and the new place change.
  await page.mouse.move(...at(box, 320, 240));
  await pause(800);
  const before = await pictureOf(page);
  const spot = { x: 560, y: 60 };  // an empty corner of the star field
  await page.mouse.move(...at(box, spot.x, spot.y), { steps: 5 });
  await pause(800);
  const pointed = await pictureOf(page);
  const changes = changedPixels(before, pointed);
  const nearPointer = (p) => (Math.abs(p.x - spot.x) <= 9 && Math.abs(p.y - spot.y) <= 9) ||
    (Math.abs(p.x - 320) <= 9 && Math.abs(p.y - 240) <= 9);  // where the pointer started
  check(changes.some((p) => Math.abs(p.x - spot.x) <= 9 && Math.abs(p.y - spot.y) <= 9),
    `no pointer drawn at (${spot.x}, ${spot.y}) after the mouse went there`);
  check(changes.filter((p) => p.y < 440).every(nearPointer),
    'moving the pointer changed the star field away from the pointer: ' +
    JSON.stringify(changes.filter((p) => p.y < 440 && !nearPointer(p)).slice(0, 5)));
  // A click there turns the view until that point of the sky is in the centre.
  await page.mouse.click(...at(box, spot.x, spot.y), { delay: 80 });
  await pause(1500);
  check(differentPixels(pointed, await pictureOf(page)) > 100, 'a click on the sky did not turn the view');

  // The keyboard: a shifted function key, Ins, Tab with Shift, Space.
  await page.keyboard.press('F4');  // the To Sun line off
  let text = await waitForText(page, (t) => !t.includes('To Sun'));
  check(!text.includes('To Sun'), 'F4 did not switch the To Sun line off: ' + text);
  await page.keyboard.press('F4');
  await page.keyboard.press('Insert');  // Fast becomes Smooth
  text = await waitForText(page, (t) => t.includes('Smooth'));
  check(text.includes('Smooth'), 'Ins did not switch to Smooth: ' + text);
  const turnedBefore = await pictureOf(page);
  let still = null;
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');  // 15 degrees left
  await page.keyboard.up('Shift');
  await pause(1500);
  check(differentPixels(turnedBefore, await pictureOf(page)) > 100, 'Shift+Tab did not turn the view');
  check(await focusedId(page) === 'screen', 'Tab took the focus away from the picture');
  // Alt with an arrow spins (and is not the browser's Back).
  const address = page.url();
  await page.keyboard.down('Alt');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.up('Alt');
  await pause(300);
  still = await pictureOf(page);
  await pause(700);
  check(page.url() === address && differentPixels(still, await pictureOf(page)) > 100, 'Alt-Left did not spin the view on the page');
  await page.keyboard.down('Alt');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.up('Alt');
  check(await settles(page), 'Alt-Left a second time did not stop the spin');

  // Edge turning: on the left edge, and just beyond it, the view turns.
  await page.mouse.move(...at(box, 0, 240), { steps: 8 });
  await pause(300);
  still = await pictureOf(page);
  await pause(1000);
  check(differentPixels(still, await pictureOf(page)) > 100, 'resting on the left edge did not turn the view');
  await page.mouse.move(box.x - 4, box.y + box.height / 2, { steps: 2 });
  await pause(300);
  still = await pictureOf(page);
  await pause(1000);
  check(differentPixels(still, await pictureOf(page)) > 100, 'resting just beyond the left edge did not turn the view');
  // Onto the buttons beside it: the view stops turning and nothing changes while the visitor reads.
  await page.mouse.move(...await centreOf(page, '#toolbar'), { steps: 10 });
  check(await settles(page), 'with the pointer on the buttons, the view kept turning');
  still = await pictureOf(page);
  await pause(3000);
  let changed = differentPixels(still, await pictureOf(page));
  check(changed === 0, `with the pointer on the buttons, ${changed} pixels of the picture changed in 3 s`);
  // Back to the bottom edge, then a click on the text: the focus goes, the turn stops.
  await page.mouse.move(...at(box, 300, 479), { steps: 10 });
  await pause(1000);
  await page.mouse.click(...await centreOf(page, 'header p'));
  await pause(600);
  check(await focusedId(page) !== 'screen', 'a click on the page\'s text left the focus on the picture');
  check(/Click the picture/.test(await status(page)), 'the status line does not ask for a click once the focus left');
  check(await settles(page), 'after the focus left the picture, the view kept turning');
  still = await pictureOf(page);
  await pause(3000);
  changed = differentPixels(still, await pictureOf(page));
  check(changed === 0, `after the focus left the picture, ${changed} pixels of it changed in 3 s`);
  ok('pointer, click, keys; edge turning only at the edge of the focused picture');
}

async function pageKeys(page) {
  const box = await pictureBox(page);
  await page.mouse.click(...at(box, 320, 240), { delay: 50 });  // focus again (and turn nowhere)
  await pause(500);
  const helpOn = () => page.evaluate(() => document.body.dataset.help === 'on');
  const shown = async () => page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
    return sum;
  });
  const plain = await shown();
  await page.keyboard.press('?');
  await pause(300);
  check(await helpOn() && await shown() !== plain, '? did not show the key reference over the picture');
  // The next key closes it and is not typed.
  let text = await screenText(page);
  const speedBefore = (text.match(/Speed: *[\d.]+ ly/) || [''])[0];
  await page.keyboard.press('5');
  await pause(500);
  text = await screenText(page);
  check(!await helpOn(), 'a key did not close the key reference');
  check(text.includes(speedBefore), `the key that closed the key reference was typed: ${speedBefore} before, now ${text.match(/Speed: *[\d.]+ ly/)}`);
  await page.keyboard.down('Control');
  await page.keyboard.press('F1');
  await page.keyboard.up('Control');
  await pause(300);
  check(await helpOn(), 'Ctrl-F1 did not show the key reference');
  await page.mouse.click(...at(box, 100, 300), { delay: 50 });
  await pause(300);
  check(!await helpOn(), 'a click did not close the key reference');

  // Fullscreen of the picture by the button, and back by F11.
  await page.click('#fullscreen-button');
  await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage',
    { timeout: 5000 }).catch(() => {});
  check(await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id === 'stage'),
    'the fullscreen button did not make the picture fullscreen');
  check(await focusedId(page) === 'screen', 'the picture lost the focus on going fullscreen');
  await page.keyboard.press('F11');
  await page.waitForFunction(() => !document.fullscreenElement, { timeout: 5000 }).catch(() => {});
  check(await page.evaluate(() => !document.fullscreenElement), 'F11 did not leave fullscreen');

  // F12 saves the picture as a PNG.
  await page.keyboard.press('F12');
  await page.waitForFunction(() => window.vicinoscopeSavedPicture, { timeout: 5000 }).catch(() => {});
  const saved = await page.evaluate(() => window.vicinoscopeSavedPicture);
  check(saved && /^vicinoscope-\d{8}-\d{6}\.png$/.test(saved.name) && saved.bytes > 1000,
    'F12 did not save a PNG of the picture: ' + JSON.stringify(saved));
  ok('? and Ctrl-F1, the fullscreen button and F11, F12');
}

async function hiddenTab(page) {
  await page.keyboard.press('4');
  await page.keyboard.press(' ');  // warp: a new frame every 33 ms
  await pause(1000);
  const other = await browser.newPage();
  await other.bringToFront();
  await pause(300);
  const hidden = await page.evaluate(() => document.visibilityState);
  const presents = await page.evaluate(() => window.vicinoscopePresents());
  const picture = await pictureOf(page);
  await pause(2500);
  const later = await page.evaluate(() => window.vicinoscopePresents());
  check(hidden === 'hidden', 'the page did not become hidden behind another tab: ' + hidden);
  check(later === presents, `the hidden page presented ${later - presents} frames in 2.5 s`);
  await other.close();
  await page.bringToFront();
  await pause(1500);
  const resumed = await page.evaluate(() => window.vicinoscopePresents());
  check(resumed > later + 10, `the page did not go on after it showed again (${resumed - later} frames)`);
  check(differentPixels(picture, await pictureOf(page)) > 100, 'the warp did not go on after the tab showed again');
  await page.keyboard.press(' ');
  ok('a hidden tab presents no frame and goes on when shown');
}

async function endAndStartAgain() {
  // A first visit on a 386: the opening flight plays and is remembered.
  const page = await openPage({});
  await waitForState(page, ['ready'], 60000);
  await page.click('#start-button');
  await pause(2500);
  check(!(await screenText(page)).includes('To Sun'), 'the first visit did not open with the flight');
  await page.keyboard.press('o');
  await page.keyboard.press('k');
  let text = await waitForText(page, (t) => t.includes('To Sun'));
  check(text.includes('To Sun'), 'o, k did not end the opening flight: ' + text);
  let state = await quit(page);
  check(state === 'ended', 'Esc, Esc, y did not end the program: ' + state);
  const end = await page.$eval('#end', (e) => ({ shown: !e.hidden && e.offsetHeight > 100, text: e.textContent }));
  check(end.shown && /Start again/.test(end.text), 'no end screen with "Start again": ' + JSON.stringify(end));
  await page.click('#again');
  text = await waitForText(page, (t) => t.includes('To Sun'), 4000);
  check(text.includes('To Sun'), '"Start again" replayed the opening flight (or did not start): ' + text);
  check(await focusedId(page) === 'screen', '"Start again" did not give the picture the focus');
  await page.keyboard.press('7');
  text = await waitForText(page, (t) => t.includes('Speed: 10.0 ly'));
  check(text.includes('Speed: 10.0 ly'), 'the program does not take keys after "Start again": ' + text);
  // A visitor who saw the flight is not shown it again; intro=1 asks for it.
  await page.reload();
  await waitForState(page, ['ready'], 60000);
  await page.keyboard.press('Enter');
  text = await waitForText(page, (t) => t.includes('To Sun'), 4000);
  check(text.includes('To Sun'), 'the flight played again on the next visit');
  await page.goto(pageUrl({ intro: '1' }));
  await waitForState(page, ['ready'], 60000);
  await page.keyboard.press('Enter');
  await pause(2500);
  check(!(await screenText(page)).includes('To Sun'), 'intro=1 did not bring the flight back');
  ok('end screen, "Start again" without the flight, the flight once per visitor');
  await page.close();
}

async function phone() {
  const page = await openPage({ cpu: '286' }, { width: 390, height: 844 });
  await waitForState(page, ['ready'], 60000);
  await page.click('#start-button');
  let text = await waitForText(page, (t) => t.includes('To Sun'));
  const widths = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth }));
  check(widths.scroll <= widths.client, `at 390x844 the page scrolls sideways: ${widths.scroll} > ${widths.client}`);
  const box = await pictureBox(page);
  check(box.x >= 0 && box.x + box.width <= 390 && box.y + box.height <= 844, 'at 390x844 the picture does not fit: ' + JSON.stringify(box));
  const press = async (command) => page.click(`button[data-command="${command}"]`);
  await press('faster');
  text = await waitForText(page, (t) => /Speed: +2\.0 ly/.test(t));
  check(/Speed: +2\.0 ly/.test(text), 'the Faster button did not raise the speed: ' + text);
  await press('slower');
  await press('slower');
  text = await waitForText(page, (t) => /Speed: +0\.5 ly/.test(t));
  check(/Speed: +0\.5 ly/.test(text), 'the Slower button did not lower the speed: ' + text);
  await press('warp');
  text = await waitForText(page, (t) => t.includes('Warp'));
  check(text.includes('Warp'), 'the warp button did not start the warp: ' + text);
  await press('warp');
  text = await waitForText(page, (t) => !t.includes('Warp'));
  const labels = (t) => t.split('\n').length;
  const before = labels(text);
  await press('more');
  await press('more');
  text = await waitForText(page, (t) => labels(t) > before);
  check(labels(text) > before, 'the More labels button did not add labels');
  await press('goto');
  text = await waitForText(page, (t) => !t.includes('To Sun'));
  check(!text.includes('To Sun'), 'the Goto button did not open the star picker: ' + text);
  await press('escape');
  text = await waitForText(page, (t) => t.includes('To Sun'));
  check(text.includes('To Sun'), 'the Esc button did not close the star picker: ' + text);
  await page.keyboard.press(' ');
  await page.keyboard.press(' ');
  check(await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0), 'Space scrolled the page');
  ok('390x844: no sideways scroll; the command buttons drive the program');
  await page.close();
}

// ---- phones and small windows: sizes, touch, skip, the lists, links ----------------

// A page in a window of that size; the phone sizes with a touch screen
// (Firefox's driver may not emulate one: then a plain window).
async function openSized(query, width, height, touch) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width, height, hasTouch: touch });
  } catch (error) {
    await page.setViewport({ width, height });
  }
  page.on('pageerror', (error) => console.log('  page error: ' + error.message));
  await page.goto(pageUrl(query));
  return page;
}

const windowSizes = [
  // width, height, touch, the smallest picture, and whether the page may scroll
  { width: 390, height: 844, touch: true, picture: [390, 292], scrolls: true },
  { width: 844, height: 390, touch: true, picture: [500, 375] },
  { width: 667, height: 375, touch: true, picture: [460, 345] },
  { width: 1366, height: 400, touch: false, picture: [500, 375] },
  { width: 1366, height: 657, touch: false, picture: [640, 480] },
  { width: 1280, height: 800, touch: false, picture: [640, 480] },
];

async function windowSizesAndLayout() {
  for (const size of windowSizes) {
    const name = `${size.width}x${size.height}`;
    const page = await openSized({ cpu: '286' }, size.width, size.height, size.touch);
    await waitForState(page, ['ready'], 60000);
    const m = await page.evaluate(() => {
      const rect = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height }; };
      const doc = document.documentElement;
      const side = document.getElementById('side');
      const layer = rect(document.getElementById('start'));
      const spills = [...document.querySelectorAll('#start > *')].filter((e) => e.offsetParent !== null).some((e) => {
        const r = e.getBoundingClientRect();
        return r.top < layer.top - 0.5 || r.bottom > layer.bottom + 0.5 || r.left < layer.left - 0.5 || r.right > layer.right + 0.5;
      });
      const header = document.querySelector('header');
      return { picture: rect(document.getElementById('screen')), side: rect(side), layout: document.body.className,
        sideOver: getComputedStyle(side).position === 'absolute', viewWidth: doc.clientWidth, viewHeight: window.innerHeight,
        scrollWidth: doc.scrollWidth, scrollHeight: doc.scrollHeight, spills, layer,
        headerBottom: header.offsetParent === null ? 0 : header.getBoundingClientRect().bottom };
    });
    // The buttons over the picture show once the program runs.
    if (size.touch) await tapOn(page, '#start-button');
    else await page.keyboard.press('Enter');
    await waitForText(page, (t) => t.includes('To Sun'));
    m.side = await page.$eval('#side', (e) => { const r = e.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top }; });
    const p = m.picture;
    check(p.width >= size.picture[0] - 0.5 && p.height >= size.picture[1] - 0.5,
      `at ${name} the picture is ${p.width}x${p.height}, smaller than ${size.picture.join('x')}`);
    check(Math.abs(p.width / p.height - 4 / 3) < 0.01, `at ${name} the picture is not 4:3: ${p.width}x${p.height}`);
    if (size.width === 390) check(p.left === 0 && p.width === 390, `at ${name} the picture does not take the full width: ${JSON.stringify(p)}`);
    check(m.scrollWidth <= m.viewWidth, `at ${name} the page scrolls sideways: ${m.scrollWidth} > ${m.viewWidth}`);
    if (!size.scrolls) check(m.scrollHeight <= m.viewHeight, `at ${name} the page scrolls by ${m.scrollHeight - m.viewHeight} px`);
    // Centred: the picture with the buttons beside it, or the picture alone.
    const beside = / beside|^beside/.test(m.layout);
    const left = beside ? Math.min(p.left, m.side.left) : p.left;
    const right = beside ? Math.max(p.right, m.side.right) : p.right;
    check(Math.abs(left - (m.viewWidth - right)) <= 8, `at ${name} the page is off-centre: ${left} px left, ${m.viewWidth - right} px right (${m.layout})`);
    check(!m.spills && m.layer.top >= m.headerBottom - 0.5, `at ${name} the start layer's text spills out of it`);
    if (m.sideOver) {
      check(m.side.left < p.right && m.side.right > p.right - 1 && m.side.top >= p.top - 1,
        `at ${name} the buttons over the picture are not at its edge: ${JSON.stringify(m.side)}`);
    }
    console.log(`  ${name}: picture ${p.width}x${p.height} (${m.layout})`);
    await page.close();
  }
  ok('the picture sizes at 390x844, 844x390, 667x375, 1366x400, 1366x657 and 1280x800; no needless scroll, centred');
}

// A finger, through the driver's touch input. Firefox's driver refuses
// puppeteer's altitude angle, so there the actions go without it.
async function fingerDown(page, x, y) {
  if (browserName !== 'firefox') return page.touchscreen.touchStart(x, y);
  return page.mainFrame().browsingContext.performActions([{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
    actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, { type: 'pointerDown', button: 0 }] }]);
}
async function fingerUp(page) {
  if (browserName !== 'firefox') return page.touchscreen.touchEnd();
  return page.mainFrame().browsingContext.performActions([{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
    actions: [{ type: 'pointerUp', button: 0 }] }]);
}
async function tap(page, x, y) {
  await fingerDown(page, x, y);
  await fingerUp(page);
}
async function tapOn(page, selector) { await tap(page, ...await centreOf(page, selector)); }
async function longPress(page, place) {
  await fingerDown(page, ...place);
  await pause(800);
  await fingerUp(page);
}

// The panel's lines of the screen text (rows in the bottom 56 screen rows).
function panelLines(text, screenHeight = 480) {
  return text.split('\n').map((l) => /^(\d+): (.*)$/.exec(l)).filter((m) => m && Number(m[1]) >= screenHeight - 56)
    .map((m) => m[2].replace(/\s+$/, ''));
}

async function touchPhone() {
  const page = await openSized({ intro: '1' }, 390, 844, true);
  await waitForState(page, ['ready'], 60000);
  // Chromium tells the page of its emulated touch screen; Firefox's page
  // learns it from the first touch.
  if (await page.evaluate(() => navigator.maxTouchPoints > 0)) {
    check(/Tap to start/.test(await page.$eval('#start', (e) => e.textContent)), 'the start layer does not say "Tap to start" on a touch screen');
  }
  let box = await pictureBox(page);
  await tap(page, ...at(box, 320, 240));
  check(await page.evaluate(() => document.body.classList.contains('touch')), 'a touch did not make the page a touch page');
  // The opening flight: the Skip control shows, a tap on the picture ends it.
  await page.waitForFunction(() => !document.getElementById('skip').hidden, { timeout: 20000 }).catch(() => {});
  check(await page.$eval('#skip', (e) => !e.hidden && e.offsetHeight > 20), 'no Skip control during the opening flight');
  const during = await status(page);
  check(/Tap/.test(during) && !/Click/.test(during), 'the status line does not speak of taps on a touch screen: ' + during);
  check(!(await screenText(page)).includes('To Sun'), 'the opening flight did not play');
  await tap(page, ...at(box, 320, 240));
  let text = await waitForText(page, (t) => t.includes('To Sun'));
  check(text.includes('To Sun'), 'a tap on the picture did not skip the opening flight');
  await page.waitForFunction(() => document.getElementById('skip').hidden, { timeout: 5000 }).catch(() => {});
  check(await page.$eval('#skip', (e) => e.hidden), 'the Skip control stayed after the flight');
  check(!/Click outside/.test(await status(page)), 'the status line says "Click outside it" on a touch screen');

  // Goto by its button, then a tap on a name in the second list.
  await page.evaluate(() => window.scrollTo(0, 0));
  await tapOn(page, 'button[data-command="goto"]');
  await page.evaluate(() => window.scrollTo(0, 0));
  text = await waitForText(page, (t) => t.split('\n').some((l) => l.startsWith('40: ')));
  const row = text.split('\n').find((l) => l.startsWith('40: ')) || '';
  const wanted = row.slice(4).substr(16, 16).trim();
  check(wanted !== '' && wanted !== 'Sol', 'the Goto lists did not open: ' + row);
  box = await pictureBox(page);
  await tap(page, ...at(box, 128 + 30, 40 + 4));
  const centre = new RegExp('Center *: ' + wanted.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + ' ');
  text = await waitForText(page, (t) => centre.test(t), 15000);
  check(centre.test(text), `a tap on "${wanted}" in the Goto list did not fly there: ` + panelLines(text).join(' | '));

  // A long press starts the warp, another stops it.
  await longPress(page, at(box, 300, 200));
  text = await waitForText(page, (t) => / Warp /.test(t.split('\n').find((l) => l.includes('To Sun')) || ''));
  check(text.includes('Warp'), 'a long press did not start the warp: ' + panelLines(text).join(' | '));
  await longPress(page, at(box, 300, 200));
  text = await waitForText(page, (t) => !/Warp/.test(t.split('\n').find((l) => l.includes('To Sun')) || ''));
  check(!/Warp/.test(text.split('\n').find((l) => l.includes('To Sun')) || ''), 'a second long press did not stop the warp');
  check(await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0), 'touching the picture scrolled the page');

  // A finger held at the left edge turns the view; lifted, the turning stops.
  // A turn in place: the distance to the Sun stays as it was, and no warp starts.
  const toSun = (t) => {
    const line = t.split('\n').find((l) => l.includes('To Sun')) || '';
    return ((/To Sun *: *([\d.]+ \w+)/.exec(line) || [])[1] || '?') + (/Warp/.test(line) ? ' warping' : '');
  };
  check(await settles(page), 'the view did not settle after the warp');
  const still = await pictureOf(page);
  const place = toSun(await screenText(page));
  await fingerDown(page, box.x + 6, box.y + box.height / 2);
  await pause(1500);
  const turned = differentPixels(still, await pictureOf(page));
  await fingerUp(page);
  check(turned > 100 && toSun(await screenText(page)) === place,
    `a finger held at the left edge did not turn the view in place (${turned} pixels changed; ${toSun(await screenText(page))})`);
  check(await settles(page), 'the view kept turning after the finger left the edge');

  // A double tap is a double click: a journey (a single tap only turns).
  const before = toSun(await screenText(page));
  await tap(page, ...at(box, 500, 150));
  await pause(120);
  await tap(page, ...at(box, 500, 150));
  text = await waitForText(page, (t) => toSun(t) !== before, 8000);
  check(toSun(text) !== before, 'a double tap did not travel: ' + before);
  await settles(page);

  // The page text under the picture: the panel's lines, large enough to read.
  await settles(page);
  await pause(500);
  const shown = await page.$eval('#page-text', (e) => ({ text: e.textContent, size: parseFloat(getComputedStyle(e).fontSize),
    visible: e.offsetParent !== null }));
  text = await screenText(page);
  const lines = shown.text.split('\n').filter((l) => !l.startsWith('Under the finger: '));
  check(shown.visible && shown.size >= 12, `no page text of at least 12 px under the picture: ${JSON.stringify(shown)}`);
  check(JSON.stringify(lines) === JSON.stringify(panelLines(text)),
    `the page text is not the screen's panel: ${JSON.stringify(lines)} against ${JSON.stringify(panelLines(text))}`);
  check(await page.$eval('#turn-hint', (e) => e.offsetParent !== null && /larger picture/.test(e.textContent)),
    'no hint that turning the phone gives a larger picture');

  // "Go to star" with a name typed on the keyboard.
  await tapOn(page, '#star-name');
  await page.keyboard.type('Vega');
  await page.keyboard.press('Enter');
  text = await waitForText(page, (t) => /Center *: Vega /.test(t), 15000);
  check(/Center *: Vega /.test(text), '"Go to star" with Vega did not fly there: ' + panelLines(text).join(' | '));
  check(await page.$eval('#star-names', (e) => e.options.length > 1000), 'the "Go to star" field has no names to suggest');
  ok('touch at 390x844: Skip by a tap, a tap in the Goto list, long presses for the warp, a finger at the edge, ' +
    'a double tap, the page text, "Go to star"');
  await page.close();
}

// The desktop's hint and Skip control during the opening flight.
async function desktopSkip() {
  const page = await openPage({ intro: '1' });
  await waitForState(page, ['ready'], 60000);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('skip').hidden, { timeout: 20000 }).catch(() => {});
  const title = await page.title();
  check(title === 'Vicinoscope - type o then k to skip', 'the desktop page does not give the window\'s hint: ' + title);
  check(/o then k/.test(await status(page)), 'the status line does not tell how to skip the flight');
  await page.click('#skip');
  const text = await waitForText(page, (t) => t.includes('To Sun'));
  check(text.includes('To Sun'), 'the Skip control did not end the opening flight');
  await page.waitForFunction(() => document.title !== 'Vicinoscope - type o then k to skip', { timeout: 5000 }).catch(() => {});
  check(await page.title() !== 'Vicinoscope - type o then k to skip', 'the hint stayed in the title after the flight');
  ok('a desktop browser shows the window\'s hint and a Skip control during the flight');
  await page.close();
}

// A link made by "Link to this view" opens on the same picture; a broken one is noted.
async function linkToView() {
  const page = await openPage({ intro: '0' });
  await waitForState(page, ['ready'], 60000);
  await page.keyboard.press('Enter');
  await waitForText(page, (t) => t.includes('To Sun'));
  await page.keyboard.press('N');  // off to the nearest star, turned a little, figures on
  await waitForText(page, (t) => /Center *: Alpha Centauri/.test(t) || /Distance: +1\.00 au/.test(t), 10000);
  await page.keyboard.press('K');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  // The pointer rests where it will be compared, and the button is pressed
  // without the mouse, whose way out of the picture would cross its edge.
  await page.mouse.move(...at(await pictureBox(page), 600, 30));
  await settles(page);
  await page.$eval('#link-button', (button) => button.click());
  await page.waitForFunction(() => window.vicinoscopeLink, { timeout: 5000 }).catch(() => {});
  const link = await page.evaluate(() => window.vicinoscopeLink);
  check(link && page.url() === link && /[?&]view=[-\d.e,]+$/.test(link), 'the address does not hold the view: ' + link);
  const fresh = await browser.newPage();
  await fresh.setViewport({ width: 1280, height: 800 });
  await fresh.goto(link || pageUrl({}));
  await waitForState(fresh, ['ready'], 60000);
  await fresh.keyboard.press('Enter');
  let text = await waitForText(fresh, (t) => t.includes('To Sun'), 4000);
  check(text.includes('To Sun'), 'the link started with the opening flight');
  // Which labels show depends on the frames before (a label stays while it
  // can), so both switch them off; the pointers go to the same place; then
  // every pixel alike: stars, figures, panel.
  // A hidden tab stands still: each in turn comes to the front.
  const pictures = [];
  for (const p of [page, fresh]) {
    await p.bringToFront();
    await p.keyboard.press('t');
    await p.mouse.move(...at(await pictureBox(p), 600, 30));
    await settles(p);
    pictures.push(await pictureOf(p));
  }
  const [made, opened] = pictures;
  const changed = differentPixels(made, opened);
  if (!check(changed === 0, `the linked page shows another picture: ${changed} pixels differ (pictures in ${work}/link-*.png)`)) {
    for (const [picture, name] of [[made, 'made'], [opened, 'opened']]) {
      savePicture({ width: picture.width, height: picture.height, pixels: Buffer.from(picture.pixels, 'base64') },
        path.join(work, `link-${browserName}-${name}.png`));
    }
    console.log(panelLines(await screenText(page)).join('\n') + '\n--\n' + panelLines(await screenText(fresh)).join('\n'));
  }
  check(panelLines(await screenText(page)).join('\n') === panelLines(await screenText(fresh)).join('\n'),
    'the linked page\'s panel differs from the page that made the link');
  await fresh.close();
  await page.close();

  for (const broken of ['1,2,3', '0,0,0,2,0,0,0,1,0,0,0,1,0', 'a,b,c,d,e,f,g,h,i,j,k,l,m']) {
    const bad = await openPage({ view: broken, intro: '0' });
    await waitForState(bad, ['ready', 'failed'], 60000);
    const note = await bad.$eval('#link-note', (e) => e.textContent);
    check(/^The view in this link was left out \(.+\); the program starts as usual\.$/.test(note) && !note.includes('\n'),
      `a malformed link (${broken}) gave no one-line note: ` + note);
    await bad.keyboard.press('Enter');
    text = await waitForText(bad, (t) => t.includes('To Sun'));
    check(text.includes('To Sun'), `the program did not start normally after the malformed link ${broken}`);
    await bad.close();
  }
  ok('"Link to this view" opens on the same picture in a fresh page; a malformed link is noted and left out');
}

// Nothing to press while nothing runs, also without WebAssembly.
async function buttonsWhileNothingRuns() {
  let page = await openPage({});
  await waitForState(page, ['ready'], 60000);
  let enabled = await page.$$eval('#commands button, #link-button, #png-button, #go-button', (b) => b.filter((e) => !e.disabled).length);
  check(enabled === 0, `${enabled} command buttons are enabled before the program runs`);
  await page.close();
  page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(pageUrl({}));
  await waitForState(page, ['no-webassembly'], 20000).catch(() => {});
  enabled = await page.$$eval('button', (b) => b.filter((e) => !e.disabled && e.offsetParent !== null).length);
  check(enabled === 0, `without WebAssembly ${enabled} buttons are enabled`);
  await page.close();
  ok('buttons disabled while nothing runs, and without WebAssembly');
}

async function screenshots() {
  for (const [width, height, touch] of [[1280, 800, false], [844, 390, true], [390, 844, true]]) {
    const page = await openSized({ intro: '0' }, width, height, touch);
    await waitForState(page, ['ready'], 60000);
    if (touch) await tapOn(page, '#start-button');
    else await page.keyboard.press('Enter');
    await waitForText(page, (t) => t.includes('To Sun'));
    await page.keyboard.press('S');  // from where the flight would start to the Sun
    await page.keyboard.press('5');
    await waitForText(page, (t) => /Center *: Sol/.test(t) || /Distance: +1\.00 au/.test(t), 5000);
    const box = await pictureBox(page);
    if (!touch) await page.mouse.move(...at(box, 400, 150));
    await pause(1000);
    const file = path.join(shotsDir, `web-${width}x${height}.png`);
    await page.screenshot({ path: file });
    console.log(`  shot ${file}`);
    await page.close();
  }
}

// ---- the local server compresses ---------------------------------------------

async function serverCompresses() {
  console.log('== scripts/web-serve.py');
  const script = path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..', 'scripts', 'web-serve.py');
  const child = spawn('python3', [script, webDir, '--port', '0', '--idle-minutes', '2'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve) => {
    child.stdout.on('data', (chunk) => {
      const m = String(chunk).match(/http:\/\/localhost:(\d+)\//);
      if (m) resolve(`http://127.0.0.1:${m[1]}/`);
    });
  });
  const get = (name, gzip) => new Promise((resolve, reject) => {
    http.get(address + name, { headers: gzip ? { 'Accept-Encoding': 'gzip, deflate' } : {} }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
  for (const [name, type] of [['vicinoscope.wasm', 'application/wasm'], ['vicinoscope.js', 'text/javascript'], ['', 'text/html']]) {
    const file = fs.readFileSync(path.join(webDir, name || 'index.html'));
    const packed = await get(name, true);
    const plain = await get(name, false);
    check(packed.headers['content-encoding'] === 'gzip' && (packed.headers['content-type'] || '').startsWith(type) &&
      Number(packed.headers['content-length']) === packed.body.length && zlib.gunzipSync(packed.body).equals(file) &&
      /Accept-Encoding/i.test(packed.headers.vary || ''),
    `${name || '/'} is not served gzip-compressed with its type: ${JSON.stringify(packed.headers)}`);
    check(!plain.headers['content-encoding'] && plain.body.equals(file), `${name || '/'} without gzip is not served as it is`);
    console.log(`  ${(name || 'index.html').padEnd(16)} ${file.length} bytes, ${packed.body.length} gzipped`);
  }
  const favicon = await get('favicon.png', true);
  check(favicon.headers['content-type'] === 'image/png' && favicon.body.length > 100, 'no favicon.png');
  child.kill();
}

// ---- frame times, browser and native --------------------------------------------

async function frameTimes() {
  console.log(`== ${browserName}: frame times (measured, not asserted)`);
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

// ---- the browser's CPU: warping, idle, and the floor ------------------------------

// CPU seconds used so far by the browser's processes, all of them.
function browserCpuSeconds() {
  const root = browser.process().pid;
  const parent = new Map();
  const used = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(pid), Number(fields[1]));
      used.set(Number(pid), Number(fields[11]) + Number(fields[12]));
    } catch (error) { /* gone meanwhile */ }
  }
  const inTree = (pid) => { for (let p = pid; p > 1; p = parent.get(p)) if (p === root) return true; return false; };
  let ticks = 0;
  for (const [pid, t] of used) if (inTree(pid)) ticks += t;
  return ticks / 100;  // clock ticks of 10 ms
}
async function cpuShare(seconds) {
  const began = browserCpuSeconds();
  const start = Date.now();
  await pause(seconds * 1000);
  return (browserCpuSeconds() - began) / ((Date.now() - start) / 1000);
}

async function cpuCost() {
  console.log(`== ${browserName}: the browser's CPU at 1280x800 (all its processes, 10 s each; measured, not asserted)`);
  const page = await openPage({ intro: '0' });
  await waitForState(page, ['ready'], 60000);
  await page.keyboard.press('Enter');
  await waitForText(page, (t) => t.includes('To Sun'));
  await page.mouse.move(...at(await pictureBox(page), 320, 240));
  const shown = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssw: r.width, cssh: r.height };
  });
  await page.keyboard.press(' ');
  await pause(2000);
  const warping = await cpuShare(10);
  await page.keyboard.press(' ');
  await pause(3000);
  const idle = await cpuShare(10);
  await page.close();
  const floor = await browser.newPage();
  await floor.setViewport({ width: 1280, height: 800 });
  await floor.goto(origin + 'floor.html?' + new URLSearchParams(shown).toString());
  await pause(2000);
  const bare = await cpuShare(10);
  await floor.close();
  const percent = (v) => (100 * v).toFixed(1) + '%';
  console.log(`  warping at 30 fps ${percent(warping)}, idle ${percent(idle)}; the floor (a bare ${shown.cssw}x${shown.cssh} canvas` +
    ` receiving 30 pictures a second) ${percent(bare)}: ${(warping / bare).toFixed(2)} times the floor`);
  return { warping, idle, bare };
}

// ---- star tables: a file of one's own, the deep catalogue -----------------------

const repoDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const smallTable = 'name,ra,dec,parallax_mas,vmag\n' +
  'Near,10,20,600,1\nFar Red,200,-30,20,3.5\n"Comma, Star",45,60,90,0.5\nDim,300,5,150,8\n';

// A table through the file input, gzip-compressed (the page unpacks it), in
// a script run; and the deep table by catalog=deep: both pixel for pixel
// against native runs of the same files.
async function tablesAgainstNative() {
  console.log(`== ${browserName}: star tables against native`);
  const small = path.join(work, 'small.csv.gz');
  fs.writeFileSync(small, zlib.gzipSync(smallTable));
  const runs = [
    { name: 'a small table from the file input', table: small, script: 'G<Down><Enter><frames 30>' },
    { name: 'the deep table', deep: true, script: 'okTT7<Space><frames 12><Space>' },
  ];
  for (const run of runs) {
    const page = await openPage({ script: run.script, catalog: run.deep ? 'deep' : 'file', intro: '0' });
    if (run.table) {
      await page.waitForFunction(() => document.readyState === 'complete', { timeout: 60000 });
      await (await page.$('#table-file')).uploadFile(run.table);
    }
    const state = await waitForState(page, ['finished', 'failed'], 300000);
    const web = state === 'finished' ? await page.evaluate(toBase64Pixels) : { status: await status(page) };
    await page.close();
    if (!check(web.code === 0 && web.pixels, `${run.name}: the page run did not finish: ${JSON.stringify(web.status || web.errors)}`)) continue;
    web.pixels = Buffer.from(web.pixels, 'base64');
    const native = nativeRun(['--no-intro', '--catalog', run.deep ? path.join(repoDir, 'data', 'deep-catalog.csv.gz') : run.table,
      '--script', run.script]);
    const difference = comparePictures(web, native);
    if (difference) {
      const stem = path.join(work, `${browserName}-${run.name.replace(/\W+/g, '-')}`);
      savePicture(web, stem + '-web.png');
      savePicture(native, stem + '-native.png');
      fail(`${run.name}: ${difference} (pictures in ${stem}-*.png)`);
    } else {
      ok(`${run.name}: ${web.width}x${web.height} identical after ${web.frames} frames`);
    }
  }
}

// The "Go to star" suggestions come from the running program's own lists.
const offered = (page, name) => page.evaluate((n) => [...document.querySelectorAll('#star-names option')]
  .some((o) => o.value === n), name);

// The interactive page: a table chosen while the program runs restarts it
// with that table; a bad table's one-line message shows on the page as the
// program says it natively; the deep catalogue by its button, timed,
// remembered, in the link, and the way back to the built-in stars.
async function tablesOnThePage() {
  console.log(`== ${browserName}: star tables on the page`);
  const page = await openPage({ intro: '0' });
  await waitForState(page, ['ready'], 60000);
  check(await page.evaluate(() => localStorage.getItem('vicinoscope.catalog') === null && document.body.dataset.table === 'builtin'),
    'a script run with catalog=deep changed the table a visitor gets');
  await page.keyboard.press('Enter');
  await waitForText(page, (t) => t.includes('To Sun'));
  check(!(await offered(page, 'Near')) && await offered(page, 'Sirius'), 'the built-in run does not offer the built-in names');
  const plain = path.join(work, 'small.csv');
  fs.writeFileSync(plain, smallTable);
  await (await page.$('#table-file')).uploadFile(plain);
  await page.waitForFunction(() => [...document.querySelectorAll('#star-names option')].some((o) => o.value === 'Near'),
    { timeout: 20000 }).catch(() => {});
  check(await offered(page, 'Comma, Star') && !(await offered(page, 'Sirius')),
    'a table chosen while the program ran did not restart it with that table');
  check(await page.evaluate(() => document.body.dataset.vicinoscope === 'running' && document.body.dataset.table === 'file' &&
    !document.getElementById('builtin-button').hidden), 'the page does not run the chosen table, with the way back');
  ok('a table from the file input restarts the program with its stars');

  // A bad table: the program's own line, as natively.
  const bad = path.join(work, 'bad.csv');
  fs.writeFileSync(bad, 'name,ra,dec,parallax_mas,vmag\nGood,10,20,600,1\nBad,10,91,600,1\n');
  let nativeLine = '';
  try {
    execFileSync(nativeProgram, ['--headless', '--catalog', 'bad.csv'], { cwd: work, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    nativeLine = String(error.stderr).trim();
  }
  check(/^vicinoscope: bad\.csv:3: /.test(nativeLine), 'the native program does not refuse the bad table: ' + nativeLine);
  await (await page.$('#table-file')).uploadFile(bad);
  await waitForState(page, ['ended', 'failed'], 20000).catch(() => {});
  const note = await page.$eval('#table-note', (e) => e.textContent);
  check(note === nativeLine && (await page.$eval('#table-note', (e) => e.offsetHeight > 0)),
    `a bad table's message on the page is "${note}", natively "${nativeLine}"`);
  // The damaged gzip data the page itself unpacks is named the same way.
  const broken = path.join(work, 'broken.csv.gz');
  fs.writeFileSync(broken, zlib.gzipSync(smallTable).subarray(0, 30));
  await (await page.$('#table-file')).uploadFile(broken);
  await page.waitForFunction(() => /broken/.test(document.getElementById('table-note').textContent), { timeout: 10000 }).catch(() => {});
  const damaged = await page.$eval('#table-note', (e) => e.textContent);
  check(/^vicinoscope: broken\.csv\.gz: .*gzip/.test(damaged), 'damaged gzip data is not reported as such: ' + damaged);
  ok('a bad table and damaged gzip data: their one line on the page');

  // The deep catalogue by its button, from the end layer, timed.
  await page.click('#deep-button');
  await page.waitForFunction(() => window.vicinoscopeDeepFirstFrameMs !== undefined, { timeout: 60000 }).catch(() => {});
  const timing = await page.evaluate(() => ({ first: window.vicinoscopeDeepFirstFrameMs, fetch: window.vicinoscopeDeepFetch }));
  check(timing.fetch && timing.fetch.bytes === fs.statSync(path.join(repoDir, 'data', 'deep-catalog.csv.gz')).size,
    'the deep catalogue was not fetched whole: ' + JSON.stringify(timing));
  const running = await page.evaluate(() => [document.body.dataset.vicinoscope, document.body.dataset.table,
    document.getElementById('table-note').textContent].join(' | '));
  check(running.startsWith('running | deep |'), 'the deep catalogue does not run after its button: ' + running);
  await page.waitForFunction(() => [...document.querySelectorAll('#star-names option')].some((o) => o.value === 'Sirius'),
    { timeout: 20000 }).catch(() => {});
  check(await offered(page, 'Sirius') && !(await offered(page, 'Near')), 'the deep run still offers the small table\'s names');
  if (timing.fetch) {
    console.log(`  the deep catalogue: ${(timing.fetch.bytes / 1e6).toFixed(2)} MB fetched in ${timing.fetch.ms.toFixed(0)} ms,` +
      ` the first deep frame ${timing.first === undefined ? '-' : timing.first.toFixed(0)} ms after the click`);
  }
  await page.$eval('#link-button', (button) => button.click());
  await page.waitForFunction(() => window.vicinoscopeLink, { timeout: 5000 }).catch(() => {});
  const link = await page.evaluate(() => window.vicinoscopeLink) || '';
  check(/[?&]catalog=deep&/.test(link), 'the link to the view leaves out the deep table: ' + link);
  await page.close();

  // Remembered: a new page without the option runs the deep table, and the
  // built-in stars come back by their button, in the link too.
  const again = await openPage({ intro: '0' });
  await waitForState(again, ['ready'], 60000);
  check(await again.evaluate(() => document.body.dataset.table === 'deep'), 'the deep table was not remembered');
  await again.keyboard.press('Enter');
  await waitForText(again, (t) => t.includes('To Sun'));
  await again.click('#builtin-button');
  await again.waitForFunction(() => [...document.querySelectorAll('#star-names option')].length > 0 &&
    document.body.dataset.table === 'builtin' && document.body.dataset.vicinoscope === 'running', { timeout: 20000 }).catch(() => {});
  await again.$eval('#link-button', (button) => button.click());
  await again.waitForFunction(() => window.vicinoscopeLink, { timeout: 5000 }).catch(() => {});
  const back = await again.evaluate(() => window.vicinoscopeLink) || '';
  const after = await again.evaluate(() => [document.body.dataset.vicinoscope, document.body.dataset.table,
    document.getElementById('table-note').textContent].join(' | '));
  check(/[?&]catalog=builtin&/.test(back) && await again.evaluate(() => document.getElementById('deep-button').hidden === false),
    `the way back to the built-in table did not take: ${back} (${after})`);
  check(await again.evaluate(() => localStorage.getItem('vicinoscope.catalog')) === 'builtin', 'the built-in table was not remembered');
  await again.evaluate(() => localStorage.removeItem('vicinoscope.catalog'));
  await again.close();
  ok('the deep catalogue: its button, remembered, in the link, and back');
}

// A touch screen's fullscreen keeps the command buttons on the screen,
// upright as on its side.
async function touchFullscreen() {
  for (const [width, height] of [[390, 844], [844, 390]]) {
    const page = await openSized({ intro: '0' }, width, height, true);
    await waitForState(page, ['ready'], 60000);
    const box = await pictureBox(page);
    await tap(page, ...at(box, 320, 240));
    await waitForText(page, (t) => t.includes('To Sun'));
    await page.evaluate(() => window.scrollTo(0, 0));
    await tapOn(page, '#fullscreen-button');
    // Every command button inside the screen and on top where it is tapped
    // (Firefox resizes its headless window to the screen's size a moment later).
    const reachable = () => !!document.fullscreenElement &&
      [...document.querySelectorAll('#commands button, #fullscreen-button')].every((b) => {
        const r = b.getBoundingClientRect();
        return r.width > 0 && r.right <= innerWidth && r.bottom <= innerHeight &&
          document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === b;
      });
    await page.waitForFunction(reachable, { timeout: 5000, polling: 100 }).catch(() => {});
    const where = await page.evaluate(() => [document.fullscreenElement && document.fullscreenElement.tagName,
      innerWidth, innerHeight, JSON.stringify(document.getElementById('fullscreen-button').getBoundingClientRect())].join(' '));
    check(await page.evaluate(reachable), `${width}x${height}: in fullscreen the buttons are out of reach: ${where}`);
    const picture = await pictureBox(page);
    const screen = await page.evaluate(() => [innerWidth, innerHeight]);
    check(picture.width >= Math.min(screen[0], screen[1] * 4 / 3) - 2,
      `${width}x${height}: the fullscreen picture is ${picture.width} wide on a screen of ${screen.join('x')}`);
    await page.close();
  }
  ok('fullscreen on a touch screen keeps the buttons, upright and on its side');
}

// ---- the whole test -------------------------------------------------------------

const only = process.env.VICINO_WEB_TEST_ONLY || '';  // 'timing' while tuning the build, 'phone' for the phone parts, 'tables' for the star tables
const browsers = (process.env.VICINO_BROWSERS || 'chromium,firefox').split(',');
if (!['timing', 'phone', 'cost', 'tables'].includes(only)) await serverCompresses();
for (const name of browsers) {
  browserName = name;
  browser = await launch(name);
  try {
    if (only === 'cost') {
      await cpuCost();
    } else if (only === 'tables') {
      await tablesAgainstNative();
      await tablesOnThePage();
      await touchFullscreen();
    } else if (only === 'phone') {
      await windowSizesAndLayout();
      await touchPhone();
      await desktopSkip();
      await linkToView();
      await buttonsWhileNothingRuns();
      if (name === 'chromium') await screenshots();
    } else if (only !== 'timing') {
      await scriptedRunsAgainstNative();
      console.log(`== ${browserName}: the interactive page`);
      const page = await startLayerAndKeys();
      await mouseKeysAndEdges(page);
      await pageKeys(page);
      await hiddenTab(page);
      await page.close();
      await endAndStartAgain();
      await phone();
      await windowSizesAndLayout();
      await touchPhone();
      await desktopSkip();
      await linkToView();
      await buttonsWhileNothingRuns();
      await tablesAgainstNative();
      await tablesOnThePage();
      await touchFullscreen();
      if (name === 'chromium') await screenshots();
      await cpuCost();
    }
    if (name === 'chromium' && !['interactive', 'phone', 'cost', 'tables'].includes(only)) await frameTimes();
  } catch (error) {
    fail('the test stopped: ' + (error && error.stack || error));
  }
  await browser.close();
}

server.close();
if (failures.length) {
  console.log(`browser test: ${failures.length} failure(s); files kept in ${work}`);
  for (const f of failures) console.log('  ' + f);
  process.exit(1);
}
if (shotsArgument) fs.rmSync(work, { recursive: true, force: true });
console.log('browser test: all passed');
