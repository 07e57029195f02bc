// The page around the program: reads the query into a command line, loads
// the WebAssembly build, shows its pictures on the canvas, queues key and
// mouse events for the web host (src/hosts/web_host.cpp), and keeps the
// page's own parts: the start and end layers, the key reference screen,
// fullscreen, the PNG, the command buttons, the layout and the pause while
// the tab is hidden.
//
// Query parameters: mode (e, v or 8), cpu (386, 286, 8086), fps, adapter,
// memory, fpu=0, mouse=0, intro=0 or 1; for tests, script=TEXT runs the
// script on the virtual clock exactly like --headless (frames=N adds
// --max-frames), and the finished screen is left in window.vicinoscopeResult.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const column = document.getElementById('column');
  const statusLine = document.getElementById('status');
  const startLayer = document.getElementById('start');
  const startButton = document.getElementById('start-button');
  const endLayer = document.getElementById('end');
  const endText = document.getElementById('end-text');
  const againButton = document.getElementById('again');
  const reference = document.getElementById('reference');
  const keysDetails = document.getElementById('keys');
  const screenContext = canvas.getContext('2d', { alpha: false });
  const headless = params.has('script');
  const errors = [];
  let state = 'loading';    // loading, ready, running, ended, failed, finished
  let running = false;      // the program takes input
  let runtimeReady = false;
  let startWanted = false;  // clicked before the program had loaded
  let presents = 0;         // pictures presented, for the test of the hidden tab

  function say(text) { statusLine.textContent = text; }
  function setState(next) {
    state = next;
    document.body.dataset.vicinoscope = next;
    // The command buttons type into a running program only.
    for (const button of document.querySelectorAll('#commands button')) button.disabled = next !== 'running' || headless;
    updateStatus();
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    startLayer.hidden = true;
    say('This browser cannot run WebAssembly, which Vicinoscope needs. ' +
        'A current Firefox, Chromium, Edge or Safari can, unless WebAssembly was switched off.');
    document.body.dataset.vicinoscope = 'no-webassembly';
    return;
  }

  // ---- the picture: exact at 640 x 480, shown scaled ----------------------
  // The program's picture stays in an off-page canvas; the page's canvas has
  // as many pixels as it covers on the screen. Whole-number scales repeat
  // pixels; other scales first repeat them up to the next whole number and
  // then reduce smoothly, so every line of the picture keeps the same width.

  const picture = document.createElement('canvas');
  picture.width = 640;
  picture.height = 480;
  const pictureContext = picture.getContext('2d', { alpha: false });
  const composed = document.createElement('canvas');  // picture under the key reference
  composed.width = 640;
  composed.height = 480;
  const composedContext = composed.getContext('2d', { alpha: false });
  const enlarged = document.createElement('canvas');  // the whole-number step of an uneven scale
  const enlargedContext = enlarged.getContext('2d', { alpha: false });
  let referenceScreen = null;  // canvas with the key reference, made on first use
  let helpShown = false;
  let view = { width: 640, height: 480, whole: true };

  function draw() {
    let source = picture;
    if (helpShown && referenceScreen) {
      composedContext.drawImage(picture, 0, 0);
      composedContext.drawImage(referenceScreen, 0, 0);
      source = composed;
    }
    if (view.whole) {
      screenContext.imageSmoothingEnabled = false;
      screenContext.drawImage(source, 0, 0, view.width, view.height);
      return;
    }
    const factor = Math.max(1, Math.ceil(view.width / 640));
    if (enlarged.width !== 640 * factor) {
      enlarged.width = 640 * factor;
      enlarged.height = 480 * factor;
    }
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(source, 0, 0, enlarged.width, enlarged.height);
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'high';
    screenContext.drawImage(enlarged, 0, 0, view.width, view.height);
  }

  // The largest scale that fits, in device pixels: a whole number when that
  // keeps at least three quarters of the size, else the exact fit.
  function chooseScale(fit) {
    const dpr = window.devicePixelRatio || 1;
    const device = fit * dpr;
    const whole = Math.floor(device + 1e-6);
    if (whole >= 1 && whole / device >= 0.75) return { device: whole, whole: true };
    return { device, whole: false };
  }

  function applyScale(scale) {
    const dpr = window.devicePixelRatio || 1;
    const width = Math.max(64, Math.round(640 * scale.device));
    const height = Math.round(width * 3 / 4);
    canvas.style.width = width / dpr + 'px';
    canvas.style.height = height / dpr + 'px';
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    view = { width, height, whole: scale.whole };
    draw();
  }

  const pageMargin = 8;   // the body's margin on each side
  const ringRoom = 10;    // the focus ring outside the picture, both sides
  const gap = 16;         // between the picture's column and the key list

  // Where the picture's CSS scale goes in one arrangement: its column, the
  // chrome above and below it (whose height depends on the column's width).
  function fitFor(beside) {
    document.body.classList.toggle('beside', beside);
    const viewportWidth = document.documentElement.clientWidth;
    const viewportHeight = window.innerHeight;
    const besideWidth = beside ? reference.offsetWidth + gap : 0;
    const availableWidth = viewportWidth - 2 * pageMargin - ringRoom - besideWidth;
    let width = availableWidth;
    let scale = null;
    for (let pass = 0; pass < 3; ++pass) {
      column.style.width = Math.max(200, width + ringRoom) + 'px';
      const chrome = column.offsetHeight - stage.offsetHeight + document.querySelector('header').offsetHeight;
      const fit = Math.max(0.1, Math.min(availableWidth / 640, (viewportHeight - 2 * pageMargin - chrome - ringRoom) / 480));
      scale = chooseScale(fit);
      width = Math.round(640 * scale.device) / (window.devicePixelRatio || 1);
    }
    return scale;
  }

  function layout() {
    if (document.fullscreenElement === stage || document.webkitFullscreenElement === stage) {
      const fit = Math.min(window.innerWidth / 640, window.innerHeight / 480);
      applyScale(chooseScale(fit));
      return;
    }
    const wasOpen = keysDetails.open;
    const below = fitFor(false);
    keysDetails.open = true;  // measured at its full width
    const beside = fitFor(true);
    // The key list beside the picture when the picture keeps at least its own
    // size and most of what it would have alone; otherwise it folds away
    // under the picture.
    const useBeside = beside.device >= (window.devicePixelRatio || 1) && beside.device >= 0.65 * below.device;
    const changed = keysDetails.dataset.arranged !== String(useBeside);
    keysDetails.open = useBeside || (!changed && wasOpen);
    keysDetails.dataset.arranged = String(useBeside);
    const chosen = useBeside ? beside : fitFor(false);
    applyScale(chosen);
    column.style.width = canvas.getBoundingClientRect().width + ringRoom + 'px';
    alignToDevicePixels();
  }

  // A picture that starts between two device pixels would be resampled by
  // the browser: the page moves it to the next whole pixel.
  function alignToDevicePixels() {
    const dpr = window.devicePixelRatio || 1;
    stage.style.marginLeft = stage.style.marginTop = '0px';
    const box = canvas.getBoundingClientRect();
    const shift = (v) => (Math.ceil(v * dpr - 1e-3) - v * dpr) / dpr;
    stage.style.marginLeft = shift(box.left + window.scrollX) + 'px';
    stage.style.marginTop = shift(box.top + window.scrollY) + 'px';
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  document.addEventListener('webkitfullscreenchange', layout);

  // ---- the command line --------------------------------------------------

  const introSeenKey = 'vicinoscope.openingSeen';
  function introSeen() {
    try { return localStorage.getItem(introSeenKey) === '1'; } catch (e) { return false; }
  }
  function rememberIntro() {
    try { localStorage.setItem(introSeenKey, '1'); } catch (e) { /* private mode: shown again next time */ }
  }

  function commandLine(again) {
    const args = [];
    const valued = { cpu: '--cpu', fps: '--fps', adapter: '--adapter', memory: '--memory' };
    for (const [name, option] of Object.entries(valued)) {
      if (params.has(name)) args.push(option, params.get(name));
    }
    if (params.get('fpu') === '0') args.push('--no-fpu');
    if (params.get('mouse') === '0') args.push('--no-mouse');
    if (headless) {
      if (params.get('intro') === '0') args.push('--no-intro');
      args.push('--headless');
      if (params.get('script')) args.push('--script', params.get('script'));  // empty: no input at all
      if (params.has('frames')) args.push('--max-frames', params.get('frames'));
    } else {
      // The opening flight plays once per visitor (and below a 386 never);
      // intro=1 asks for it again, intro=0 never shows it.
      const intro = params.get('intro');
      const flight = intro === '1' || (intro !== '0' && !again && !introSeen());
      if (!flight) args.push('--no-intro');
      else if (!params.has('cpu') || params.get('cpu') === '386') rememberIntro();
    }
    if (params.has('mode')) args.push(params.get('mode'));
    return args;
  }

  // ---- the host's side of the seam -------------------------------------

  const events = [];        // {f: [kind, ...5 numbers], key, code}
  let wake = null;          // ends the current wait early
  const yields = [];
  const channel = new MessageChannel();  // a turn for the browser without setTimeout's clamping
  channel.port1.onmessage = () => { const resume = yields.shift(); if (resume) resume(); };

  // While the tab is hidden the program gets no turn: its waits end only
  // once the tab shows again, and the page's clock stands still meanwhile.
  const pausesWhenHidden = !headless;
  let hiddenSince = -1;
  let hiddenTotal = 0;
  let heldWhileHidden = [];
  function tabHidden() { return pausesWhenHidden && document.visibilityState === 'hidden'; }
  document.addEventListener('visibilitychange', () => {
    if (!pausesWhenHidden) return;
    if (document.visibilityState === 'hidden') {
      if (hiddenSince < 0) hiddenSince = performance.now();
      return;
    }
    if (hiddenSince >= 0) hiddenTotal += performance.now() - hiddenSince;
    hiddenSince = -1;
    const held = heldWhileHidden;
    heldWhileHidden = [];
    for (const resume of held) resume();
  });

  function push(fields, key, code) {
    events.push({ f: fields, key: key || '', code: code || '' });
    if (wake) wake();
  }

  const host = {
    present(pointer, width, height) {
      const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
      pictureContext.putImageData(new ImageData(bytes, width, height), 0, 0);
      ++presents;
      draw();
    },
    now() {
      return (hiddenSince >= 0 ? hiddenSince : performance.now()) - hiddenTotal;
    },
    wait(ms) {
      return new Promise((resolve) => {
        let timer = 0;
        const done = () => {
          if (wake === done) wake = null;
          clearTimeout(timer);
          if (tabHidden()) heldWhileHidden.push(resolve);
          else resolve();
        };
        if (ms > 0) {
          wake = done;
          timer = setTimeout(done, ms);
        } else {
          yields.push(done);
          channel.port2.postMessage(0);
        }
      });
    },
    nextEvent(fieldsPointer, keyPointer, codePointer, nameBytes) {
      const event = events.shift();
      if (!event) return 0;
      Module.HEAP32.set(event.f, fieldsPointer >> 2);
      Module.stringToUTF8(event.key, keyPointer, nameBytes);
      Module.stringToUTF8(event.code, codePointer, nameBytes);
      return 1;
    },
  };

  // ---- the page's own keys: reference screen, fullscreen, PNG --------------

  function showHelp(on) {
    if (on && !referenceScreen && runtimeReady) {
      const pointer = Module._vicinoscopeKeyReferencePixels();
      referenceScreen = document.createElement('canvas');
      referenceScreen.width = 640;
      referenceScreen.height = 480;
      const bytes = Module.HEAPU8.slice(pointer, pointer + 640 * 480 * 4);
      referenceScreen.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(bytes.buffer), 640, 480), 0, 0);
    }
    helpShown = on && !!referenceScreen;
    document.body.dataset.help = helpShown ? 'on' : 'off';
    draw();
  }

  function fullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function toggleFullscreen() {
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    const request = stage.requestFullscreen || stage.webkitRequestFullscreen;
    if (!request) {
      say('This browser cannot show the picture fullscreen.');
      return;
    }
    Promise.resolve(request.call(stage)).then(() => canvas.focus({ preventScroll: true }),
      () => say('The browser refused fullscreen.'));
  }

  function two(n) { return String(n).padStart(2, '0'); }
  function savePicture() {
    const now = new Date();
    const name = `vicinoscope-${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
      `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}.png`;
    picture.toBlob((blob) => {
      if (!blob) {
        say('The picture could not be saved.');
        return;
      }
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      window.vicinoscopeSavedPicture = { name, bytes: blob.size };
      say(`Saved ${name} (${640}x${480}) to the browser's downloads.`);
      setTimeout(updateStatus, 4000);
    }, 'image/png');
  }

  // A key the page keeps for itself; true when it was one.
  function pageKey(event) {
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if ((event.key === 'F11' && plain) || (event.key === 'Enter' && event.altKey && !event.ctrlKey)) {
      toggleFullscreen();
    } else if (event.key === 'F12' && plain) {
      savePicture();
    } else if (event.key === '?' || (event.key === 'F1' && event.ctrlKey)) {
      showHelp(true);
    } else {
      return false;
    }
    event.preventDefault();
    return true;
  }

  // ---- keyboard ---------------------------------------------------------

  let leftShift = false;
  let rightShift = false;

  function sendShiftFlags(event) {
    if (event.code === 'ShiftLeft') leftShift = event.type === 'keydown';
    if (event.code === 'ShiftRight') rightShift = event.type === 'keydown';
    if (!event.shiftKey) leftShift = rightShift = false;
    else if (!leftShift && !rightShift) leftShift = true;  // held since before the focus came
    const flags = (rightShift ? 1 : 0) | (leftShift ? 2 : 0) | (event.ctrlKey ? 4 : 0) | (event.altKey ? 8 : 0);
    push([2, flags, 0, 0, 0, 0]);
  }

  // Keys the browser keeps: its own menus, reload, the address bar, tabs.
  function browserKeeps(event) {
    return event.metaKey || (event.ctrlKey && !event.altKey && /^[rlRLtTwWnN]$/.test(event.key));
  }
  const modifierKeys = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'OS'];

  canvas.addEventListener('keydown', (event) => {
    if (helpShown) {  // the key that closes the reference does nothing else
      if (!modifierKeys.includes(event.key)) showHelp(false);
      event.preventDefault();
      return;
    }
    if (browserKeeps(event)) return;
    if (pageKey(event)) return;
    event.preventDefault();  // Space, arrows and Tab never scroll or leave the picture
    if (!running) return;
    sendShiftFlags(event);
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    const altGraph = event.getModifierState && event.getModifierState('AltGraph') ? 1 : 0;
    push([1, modifiers, altGraph, 0, 0, 0], event.key, event.code);
  });
  canvas.addEventListener('keyup', (event) => {
    if (!running || browserKeeps(event)) return;
    event.preventDefault();
    sendShiftFlags(event);
  });

  // Any key starts the program from the start layer (but Tab still moves
  // through the page, and the browser's own combinations stay its own).
  document.addEventListener('keydown', (event) => {
    if (state !== 'ready' && !(state === 'loading' && !startWanted)) return;
    if (startLayer.hidden || event.key === 'Tab' || modifierKeys.includes(event.key) ||
        event.ctrlKey || event.metaKey || event.altKey || /^F\d+$/.test(event.key)) return;
    const target = document.activeElement;
    if (target && target !== document.body && target !== canvas && target !== startButton) return;
    event.preventDefault();
    event.stopPropagation();  // the key that starts is not typed
    begin();
  }, true);

  // ---- mouse ------------------------------------------------------------
  // Positions are on the 640 x 480 picture whatever its size on the page.
  // The view turns at an edge only while the picture has the focus and the
  // hand is on that edge or just beyond it; further out, over the page's
  // other content, or without the focus, the program's pointer stays just
  // inside the edge, where it turns nothing.

  const nearEdge = 24;  // CSS pixels beyond the picture that still count as its edge
  const background = new Set([canvas, stage, column, document.querySelector('main'), document.body,
    document.documentElement]);
  let motionX = 0;
  let motionY = 0;
  let lastPlace = { x: 320, y: 240 };
  let parked = false;
  const held = [false, false];

  function canvasPoint(event) {
    const box = canvas.getBoundingClientRect();
    const scaleX = 640 / box.width;
    const scaleY = 480 / box.height;
    const x = Math.min(639, Math.max(0, Math.floor((event.clientX - box.left) * scaleX)));
    const y = Math.min(479, Math.max(0, Math.floor((event.clientY - box.top) * scaleY)));
    const inside = event.clientX >= box.left && event.clientX < box.right &&
      event.clientY >= box.top && event.clientY < box.bottom;
    const beyond = Math.max(box.left - event.clientX, event.clientX - box.right + 1,
      box.top - event.clientY, event.clientY - box.bottom + 1, 0);
    return { x, y, scaleX, scaleY, inside, near: beyond <= nearEdge && background.has(event.target) };
  }

  function sendMove(x, y, dx, dy, offEdges) {
    lastPlace = { x, y };
    const last = events[events.length - 1];
    if (last && last.f[0] === 3) {  // one motion per poll is enough: merge
      last.f[1] = x; last.f[2] = y; last.f[3] += dx; last.f[4] += dy; last.f[5] = offEdges;
      if (wake) wake();
      return;
    }
    push([3, x, y, dx, dy, offEdges]);
  }

  function park() {
    if (!running || parked) return;
    parked = true;
    sendMove(lastPlace.x, lastPlace.y, 0, 0, 1);
  }

  window.addEventListener('mousemove', (event) => {
    if (!running || helpShown) return;
    const p = canvasPoint(event);
    const focused = document.activeElement === canvas;
    const dragging = held[0] || held[1];
    if (!p.inside && !dragging && !(focused && p.near)) {
      lastPlace = { x: p.x, y: p.y };  // the edge it left by
      park();
      return;
    }
    motionX += (event.movementX || 0) * p.scaleX;
    motionY += (event.movementY || 0) * p.scaleY;
    const dx = Math.trunc(motionX);
    const dy = Math.trunc(motionY);
    motionX -= dx;
    motionY -= dy;
    parked = !focused && !dragging;
    sendMove(p.x, p.y, dx, dy, parked ? 1 : 0);
  });
  document.documentElement.addEventListener('mouseleave', park);

  canvas.addEventListener('mousedown', (event) => {
    canvas.focus({ preventScroll: true });
    if (helpShown) {  // the click that closes the reference does nothing else
      event.preventDefault();
      showHelp(false);
      return;
    }
    if (!running || (event.button !== 0 && event.button !== 2)) return;
    event.preventDefault();
    const button = event.button === 2 ? 1 : 0;
    held[button] = true;
    const p = canvasPoint(event);
    parked = false;
    sendMove(p.x, p.y, 0, 0, 0);
    push([4, p.x, p.y, button, 1, 0]);
  });
  window.addEventListener('mouseup', (event) => {
    const button = event.button === 2 ? 1 : event.button === 0 ? 0 : -1;
    if (!running || button < 0 || !held[button]) return;
    held[button] = false;
    const p = canvasPoint(event);
    push([4, p.x, p.y, button, 0, 0]);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  canvas.addEventListener('focus', updateStatus);
  canvas.addEventListener('blur', () => {
    leftShift = rightShift = false;
    if (running) push([2, 0, 0, 0, 0, 0]);
    parked = false;
    park();
    if (helpShown) showHelp(false);
    updateStatus();
  });

  // ---- buttons ------------------------------------------------------------
  // The command buttons type the program's keys; none of the page's buttons
  // takes the focus from the picture.

  function typeKey(key, code) {
    if (!running) return;
    push([1, 0, 0, 0, 0, 0], key, code || '');
  }
  const speedDigits = '1234567890';  // levels 0..9
  const commands = {
    warp: () => typeKey(' ', 'Space'),
    faster: () => typeKey(speedDigits[Math.min(9, Module._vicinoscopeSpeedLevel() + 1)]),
    slower: () => typeKey(speedDigits[Math.max(0, Module._vicinoscopeSpeedLevel() - 1)]),
    reverse: () => typeKey(','),
    sun: () => typeKey('S'),
    nearest: () => typeKey('N'),
    more: () => typeKey('+'),
    fewer: () => typeKey('-'),
    goto: () => typeKey('G'),
    escape: () => typeKey('Escape', 'Escape'),
    keys: () => showHelp(!helpShown),
    fullscreen: toggleFullscreen,
    png: savePicture,
  };
  for (const button of document.querySelectorAll('button[data-command]')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      const command = commands[button.dataset.command];
      if (command === commands.keys) {
        if (running || state === 'ended') showHelp(!helpShown);
      } else {
        if (helpShown) showHelp(false);
        command();
      }
      if (running) canvas.focus({ preventScroll: true });
    });
  }

  // ---- status line ---------------------------------------------------------

  function updateStatus() {
    const focused = document.activeElement === canvas;
    stage.classList.toggle('focused', focused && running);
    if (state === 'loading') say(startWanted ? 'Loading the program…' : 'Loading the program… Click the picture to start.');
    else if (state === 'ready') say('Click the picture or press a key to start.');
    else if (state === 'running' && !headless) {
      say(focused ? 'The picture has the keys and the mouse. Click outside it to use the page.'
        : 'Click the picture to give it the keys and the mouse.');
    }
  }

  // ---- the run ------------------------------------------------------------

  function screenPixels() {
    const pointer = Module._vicinoscopeScreenPixels();
    const width = Module._vicinoscopeScreenWidth();
    const height = Module._vicinoscopeScreenHeight();
    return { width, height, pixels: Module.HEAPU8.slice(pointer, pointer + width * height * 4) };
  }
  window.vicinoscopeScreenText = () => Module.UTF8ToString(Module._vicinoscopeScreenText());
  window.vicinoscopeScreen = screenPixels;
  window.vicinoscopePicture = picture;
  window.vicinoscopePresents = () => presents;

  function finished(code, elapsedMs, args) {
    running = false;
    for (const pointer of args) Module._free(pointer);
    const frames = Module._vicinoscopeFramesShown();
    if (helpShown) showHelp(false);
    if (headless) {
      const screen = screenPixels();
      window.vicinoscopeResult = { code, elapsedMs, frames, errors, ...screen, text: window.vicinoscopeScreenText() };
      say('Script run finished with code ' + code + ' after ' + frames + ' frames.' +
          (errors.length ? ' ' + errors.join(' ') : ''));
      setState('finished');
      return;
    }
    window.vicinoscopeResult = { code, elapsedMs, frames, errors };
    endText.textContent = code === 0 ? 'The program has ended.' : 'The program ended with code ' + code + '.';
    endLayer.hidden = false;
    setState('ended');
    say(endText.textContent + (errors.length ? ' ' + errors.join(' ') : ''));
    if (fullscreenElement()) (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    againButton.focus({ preventScroll: true });
  }

  function failed(reason) {
    running = false;
    startLayer.hidden = true;
    endLayer.hidden = true;
    setState('failed');
    say('The program stopped with an error: ' + reason + ' Reload the page to start again.');
  }

  function run(again) {
    const args = ['vicinoscope'].concat(commandLine(again));
    const pointers = args.map((text) => {
      const bytes = Module.lengthBytesUTF8(text) + 1;
      const pointer = Module._malloc(bytes);
      Module.stringToUTF8(text, pointer, bytes);
      return pointer;
    });
    const argv = Module._malloc(4 * (pointers.length + 1));
    Module.HEAP32.set(pointers.concat([0]), argv >> 2);
    pointers.push(argv);
    events.length = 0;
    held[0] = held[1] = false;
    parked = false;
    running = !headless;
    setState('running');
    if (headless) say('Running the script…');
    const began = performance.now();
    let result;
    try {
      result = Module.ccall('main', 'number', ['number', 'number'], [args.length, argv], { async: true });
    } catch (error) {
      failed(String(error));
      return;
    }
    Promise.resolve(result).then((code) => finished(code, performance.now() - began, pointers),
      (error) => failed(String(error)));
  }

  // The visitor's click or key on the start layer.
  function begin() {
    if (state !== 'ready' && state !== 'loading') return;
    startLayer.hidden = true;
    canvas.focus({ preventScroll: true });
    if (!runtimeReady) {
      startWanted = true;
      updateStatus();
      return;
    }
    run(false);
  }
  startButton.addEventListener('click', begin);
  startLayer.addEventListener('mousedown', (event) => { event.preventDefault(); begin(); });
  againButton.addEventListener('click', () => {
    if (state !== 'ended') return;
    endLayer.hidden = true;
    canvas.focus({ preventScroll: true });
    run(true);
  });

  function loaded() {
    runtimeReady = true;
    if (headless || startWanted) {
      run(false);
    } else {
      setState('ready');
    }
  }

  window.Module = {
    vicinoscopeHost: host,
    print: (line) => console.log(line),
    printErr: (line) => { errors.push(line); console.warn(line); },
    onRuntimeInitialized: loaded,
    onAbort: (what) => failed(String(what)),
  };
  if (headless) startLayer.hidden = true;
  else startButton.focus({ preventScroll: true });
  pictureContext.fillStyle = '#000';
  pictureContext.fillRect(0, 0, 640, 480);
  setState('loading');
  layout();
  const program = document.createElement('script');
  program.src = 'vicinoscope.js';
  program.onerror = () => failed('vicinoscope.js could not be loaded.');
  document.body.appendChild(program);
})();
