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

// ---- the browsers, headless, each with a profile of its own ----------------

async function launch(name) {
  if (name === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      protocolTimeout: 600000,
      userDataDir: path.join(work, 'firefox-profile'),
      extraPrefsFirefox: { 'browser.download.dir': path.join(work, 'downloads'), 'browser.download.folderList': 2 },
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
  check(Number.isInteger(box.width / 640) || box.width < 640, `at 1280x800 the picture is scaled by ${box.width / 640}, not a whole number`);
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
  // Onto the key list: the view stops turning and nothing changes while the visitor reads.
  await page.mouse.move(...await centreOf(page, '#reference pre'), { steps: 10 });
  check(await settles(page), 'with the pointer on the key list, the view kept turning');
  still = await pictureOf(page);
  await pause(3000);
  let changed = differentPixels(still, await pictureOf(page));
  check(changed === 0, `with the pointer on the key list, ${changed} pixels of the picture changed in 3 s`);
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

async function screenshots() {
  for (const [width, height] of [[1280, 800], [390, 844]]) {
    const page = await openPage({ intro: '0' }, { width, height });
    await waitForState(page, ['ready'], 60000);
    await page.keyboard.press('Enter');
    await waitForText(page, (t) => t.includes('To Sun'));
    await page.keyboard.press('S');  // from where the flight would start to the Sun
    await page.keyboard.press('5');
    await waitForText(page, (t) => /Center *: Sol/.test(t) || /Distance: +1\.00 au/.test(t), 5000);
    const box = await pictureBox(page);
    await page.mouse.move(...at(box, 400, 150));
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

// ---- the whole test -------------------------------------------------------------

const only = process.env.VICINO_WEB_TEST_ONLY || '';  // 'timing' while tuning the build
const browsers = (process.env.VICINO_BROWSERS || 'chromium,firefox').split(',');
if (only !== 'timing') await serverCompresses();
for (const name of browsers) {
  browserName = name;
  browser = await launch(name);
  try {
    if (only !== 'timing') {
      await scriptedRunsAgainstNative();
      console.log(`== ${browserName}: the interactive page`);
      const page = await startLayerAndKeys();
      await mouseKeysAndEdges(page);
      await pageKeys(page);
      await hiddenTab(page);
      await page.close();
      await endAndStartAgain();
      await phone();
      if (name === 'chromium') await screenshots();
    }
    if (name === 'chromium' && only !== 'interactive') await frameTimes();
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
