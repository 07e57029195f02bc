// The page around the program: reads the query into a command line, loads
// the WebAssembly build, shows its pictures on the canvas, queues key and
// mouse events (and touches, made into them) for the web host
// (src/hosts/web_host.cpp), and keeps the page's own parts: the start and
// end layers, the Skip control, the key reference screen, fullscreen, the
// PNG, the command buttons, "Go to star", "Link to this view", the page text
// under an upright phone's picture, star tables (a file, the deep
// catalogue), the layout and the pause while the tab is hidden.
//
// Query parameters: mode (e, v or 8), cpu (386, 286, 8086), fps, adapter,
// memory, fpu=0, mouse=0, intro=0 or 1, view=13 numbers (a place made by
// "Link to this view"), catalog=deep or builtin; for tests, script=TEXT runs
// the script on the virtual clock exactly like --headless (frames=N adds
// --max-frames; catalog=file waits for a file from the table button), and
// the finished screen is left in window.vicinoscopeResult.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const side = document.getElementById('side');
  const statusLine = document.getElementById('status');
  const startLayer = document.getElementById('start');
  const startButton = document.getElementById('start-button');
  const endLayer = document.getElementById('end');
  const endText = document.getElementById('end-text');
  const againButton = document.getElementById('again');
  const keysDetails = document.getElementById('keys');
  const screenContext = canvas.getContext('2d', { alpha: false });
  const headless = params.has('script');
  const errors = [];
  let state = 'loading';    // loading, ready, running, ended, failed, finished
  let running = false;      // the program takes input
  let runtimeReady = false;
  let startWanted = false;  // clicked before the program had loaded
  let presents = 0;         // pictures presented, for the test of the hidden tab
  // A touch screen gets touch wording, the page text under an upright
  // picture, and no "press any key".
  let touchScreen = (window.matchMedia && matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
  function noteTouch(on) {
    touchScreen = on;
    document.body.classList.toggle('touch', on);
    document.getElementById('start-button').textContent = on ? 'Tap to start' : 'Click to start';
    document.querySelector('#start .small').hidden = on;
  }
  noteTouch(touchScreen);

  function say(text) { statusLine.textContent = text; }
  function setState(next) {
    state = next;
    document.body.dataset.vicinoscope = next;
    // The command buttons type into a running program only.
    const idle = next !== 'running' || headless;
    for (const button of document.querySelectorAll('#commands button, #link-button, #png-button, #go-button')) {
      button.disabled = idle;
    }
    updateStatus();
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    startLayer.hidden = true;
    say('This browser cannot run WebAssembly, which Vicinoscope needs. ' +
        'A current Firefox, Chromium, Edge or Safari can, unless WebAssembly was switched off.');
    document.body.dataset.vicinoscope = 'no-webassembly';
    for (const button of document.querySelectorAll('button')) button.disabled = true;
    return;
  }

  // ---- the picture: exact at 640 x 480, shown scaled ----------------------
  // The program's picture stays in an off-page canvas. Whole-number scales
  // repeat pixels; other scales first repeat them up to the next whole
  // number and then reduce smoothly, so every line keeps the same width.

  const picture = document.createElement('canvas');
  picture.width = 640;
  picture.height = 480;
  const pictureContext = picture.getContext('2d', { alpha: false });
  const composed = document.createElement('canvas');  // picture under the key reference
  composed.width = 640;
  composed.height = 480;
  const composedContext = composed.getContext('2d', { alpha: false });
  let referenceScreen = null;  // canvas with the key reference, made on first use
  let helpShown = false;

  // The page's canvas holds the picture at a whole multiple of its pixels,
  // drawn without smoothing; where the picture is shown at an uneven size
  // the browser reduces that canvas smoothly to it as it composes the page
  // (the sharp bilinear way), which costs no drawing of the page's own.
  function draw() {
    let source = picture;
    if (helpShown && referenceScreen) {
      composedContext.drawImage(picture, 0, 0);
      composedContext.drawImage(referenceScreen, 0, 0);
      source = composed;
    }
    screenContext.imageSmoothingEnabled = false;
    screenContext.drawImage(source, 0, 0, canvas.width, canvas.height);
  }

  // The largest scale that fits, in device pixels: a whole number when that
  // keeps at least three quarters of the size, else the exact fit (always
  // the exact fit when the picture is to fill the width).
  function chooseScale(fit, fill) {
    const dpr = window.devicePixelRatio || 1;
    const device = fit * dpr;
    const whole = Math.floor(device + 1e-6);
    if (!fill && whole >= 1 && whole / device >= 0.75) return { device: whole, whole: true };
    return { device, whole: Math.abs(device - Math.round(device)) < 1e-6 };
  }

  function applyScale(scale) {
    const dpr = window.devicePixelRatio || 1;
    const width = Math.max(64, Math.floor(640 * scale.device + 1e-6));
    const height = Math.round(width * 3 / 4);
    canvas.style.width = width / dpr + 'px';
    canvas.style.height = height / dpr + 'px';
    const factor = Math.max(1, scale.whole ? Math.round(scale.device) : Math.ceil(scale.device - 1e-6));
    if (canvas.width !== 640 * factor) {
      canvas.width = 640 * factor;
      canvas.height = 480 * factor;
    }
    stage.classList.toggle('compact', height / dpr < 330);
    draw();
  }

  // The arrangement: the picture always takes the largest 4:3 area the
  // window leaves after at most the one-line header; the rest goes beside
  // it where there is room for a column of buttons, over its right edge as
  // translucent buttons where there is not (a phone on its side), or below
  // it in an upright window, where the page scrolls. Nothing here depends on
  // the buttons' own height, so the arrangement cannot feed back on itself.
  const headerHeight = 22;
  const sideMinimum = 170;   // the narrowest column of buttons beside the picture
  const sideMaximum = 600;   // the key list's width
  const overlayWidth = 150;  // the buttons over the picture's edge
  const gap = 12;
  let arrangement = '';

  // A scrollbar that comes or goes with the new arrangement changes the
  // width it was made for: then once more.
  function layout() {
    const width = document.documentElement.clientWidth;
    arrange();
    if (document.documentElement.clientWidth !== width) arrange();
  }

  function arrange() {
    const body = document.body;
    if (fullscreenElement() === stage) {
      const fit = Math.min(window.innerWidth / 640, window.innerHeight / 480);
      applyScale(chooseScale(fit));
      return;
    }
    if (fullscreenElement() === mainElement) {
      // A touch screen's fullscreen keeps the buttons, translucent over the
      // picture's right edge, upright or on its side.
      body.classList.remove('tall', 'beside');
      body.classList.add('overlay', 'no-header');
      stage.style.margin = '0';
      applyScale(chooseScale(Math.min(window.innerWidth / 640, window.innerHeight / 480)));
      side.style.width = overlayWidth + 'px';
      side.style.maxHeight = '';
      arrangement = '';
      alignToDevicePixels();
      side.style.left = window.innerWidth - overlayWidth + 'px';
      side.style.top = Math.max(0, stage.getBoundingClientRect().top) + 'px';
      return;
    }
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight;
    let next;
    let fit;
    let pad = 0;
    let ring = 0;
    let sideWidth = 0;
    const headerShown = height >= 400;
    if (width < height || width < 480) {
      next = 'tall';
      fit = Math.min(width / 640, Math.max(0.1, (height - headerHeight) / 480));
    } else {
      // Roomy windows keep a margin and the focus ring outside the picture.
      if (height >= 560) { pad = 4; ring = 6; }
      const heightFit = Math.max(0.1, (height - (headerShown ? headerHeight : 0) - 2 * pad - ring - 1) / 480);
      const room = width - 2 * pad - ring - gap - 640 * heightFit;
      const widthFit = (width - 2 * pad - ring - gap - sideMinimum) / 640;
      if (room >= sideMinimum) {
        next = 'beside';
        fit = heightFit;
      } else if (widthFit >= heightFit) {
        next = 'beside';
        fit = widthFit;
      } else {
        next = 'overlay';
        fit = Math.min(heightFit, (width - 2 * pad - ring) / 640);
      }
    }
    body.classList.toggle('tall', next === 'tall');
    body.classList.toggle('beside', next === 'beside');
    body.classList.toggle('overlay', next === 'overlay');
    body.classList.toggle('no-header', next !== 'tall' && !headerShown);
    body.style.padding = next === 'tall' ? '0' : pad + 'px';
    stage.style.margin = ring / 2 + 'px';
    applyScale(chooseScale(fit, next === 'tall'));
    const shown = canvas.getBoundingClientRect();
    side.style.position = side.style.left = side.style.top = '';
    if (next === 'beside') {
      sideWidth = Math.min(sideMaximum, width - 2 * pad - ring - gap - shown.width - 1);
      side.style.width = sideWidth + 'px';
      side.style.maxHeight = Math.max(100, height - 2 * pad - (headerShown ? headerHeight : 0)) + 'px';
    } else if (next === 'overlay') {
      side.style.width = overlayWidth + 'px';
      side.style.maxHeight = '';
    } else {
      side.style.width = side.style.maxHeight = '';
    }
    // The key list opens where it fits beside the picture, and folds away
    // elsewhere (the visitor may open it again).
    if (arrangement !== next + (sideWidth >= 520)) {
      keysDetails.open = next === 'beside' && sideWidth >= 520;
      arrangement = next + (sideWidth >= 520);
    }
    alignToDevicePixels();
    if (next === 'overlay') {
      const box = stage.getBoundingClientRect();
      // As far right as the window goes: over the picture's edge only as much as it must.
      side.style.left = Math.max(box.right, width) + window.scrollX - overlayWidth + 'px';
      side.style.top = box.top + window.scrollY + 'px';
    }
  }

  // A picture that starts between two device pixels would be resampled by
  // the browser: the page moves it to the next whole pixel.
  function alignToDevicePixels() {
    const dpr = window.devicePixelRatio || 1;
    stage.style.left = stage.style.top = '0px';
    const box = canvas.getBoundingClientRect();
    const shift = (v) => (Math.ceil(v * dpr - 1e-3) - v * dpr) / dpr;
    stage.style.left = shift(box.left + window.scrollX) + 'px';
    stage.style.top = shift(box.top + window.scrollY) + 'px';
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
      // A link to a view starts there, as --view does, without the flight.
      const intro = params.get('intro');
      const flight = !linkedView && (intro === '1' || (intro !== '0' && !again && !introSeen()));
      if (linkedView) {
        Module.FS.writeFile('/view.json', linkedView);
        args.push('--view', '/view.json');
      } else if (!flight) {
        args.push('--no-intro');
      } else if (!params.has('cpu') || params.get('cpu') === '386') {
        rememberIntro();
      }
      opening = flight ? 'waiting' : 'off';
    }
    if (table) {
      Module.FS.writeFile('/' + table.file, table.bytes);  // the program starts in /
      args.push('--catalog', table.file);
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
      afterPresent();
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

  const mainElement = document.querySelector('main');
  function fullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function toggleFullscreen() {
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    // Only the picture with keys and a mouse; with the buttons on a touch
    // screen, which has nothing else to reach them with.
    const target = touchScreen ? mainElement : stage;
    const request = target.requestFullscreen || target.webkitRequestFullscreen;
    if (!request) {
      say('This browser cannot show the picture fullscreen.');
      return;
    }
    Promise.resolve(request.call(target)).then(() => canvas.focus({ preventScroll: true }),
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
  const background = new Set([canvas, stage, document.querySelector('main'), document.body,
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
    link: linkToView,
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


  // ---- the opening flight: its hint and the Skip control ---------------------
  // The program shows its pointer first when the flight is over; until then
  // (and once a few frames are out) the page offers to skip it, as the
  // window's title does.

  const openingTitle = 'Vicinoscope - type o then k to skip';
  const plainTitle = document.title;
  const skipButton = document.getElementById('skip');
  let opening = 'off';  // 'waiting' (a flight may play), 'on' (it plays), 'off'
  const openingHintFrames = 5;

  function followOpening() {
    if (opening === 'off' || !running) return;
    const shown = Module._vicinoscopePointerShown();
    const started = Module._vicinoscopeFramesShown() >= openingHintFrames;
    let next = opening;
    // Over once the pointer is out; without a mouse nothing tells, so no offer.
    if (shown === 1 || (shown === -1 && started)) next = 'off';
    else if (shown === 0 && started) next = 'on';
    if (next === opening) return;
    opening = next;
    skipButton.hidden = opening !== 'on';
    updateStatus();
  }
  function skipOpening() {
    typeKey('o');
    typeKey('k');
    canvas.focus({ preventScroll: true });
  }
  skipButton.addEventListener('mousedown', (event) => event.preventDefault());
  skipButton.addEventListener('click', skipOpening);

  // ---- the page text under an upright picture ------------------------------
  // The status panel's lines and the label under the finger, read from the
  // screen, in letters a phone can show; once an animation frame at most.

  const pageText = document.getElementById('page-text');
  let pageTextDue = false;
  let fingerPlace = null;  // the last touch, on the 640 x 480 picture

  function afterPresent() {
    // The run's first frame, not the blank screen before it: it shows first,
    // and the names (a long table's take a while) are read after it is painted.
    const framed = Module._vicinoscopeFramesShown() > 0;
    if (namesStale && !headless && framed) {
      namesStale = false;
      if (document.visibilityState === 'visible') requestAnimationFrame(() => setTimeout(loadNames, 0));
      else loadNames();
    }
    if (firstFrameFrom >= 0 && framed) {
      window.vicinoscopeDeepFirstFrameMs = performance.now() - firstFrameFrom;
      firstFrameFrom = -1;
    }
    followOpening();
    if (pageTextDue || pageText.offsetParent === null) return;
    pageTextDue = true;
    requestAnimationFrame(updatePageText);
  }

  function screenListing() {
    const rows = [];
    const labels = [];
    for (const line of Module.UTF8ToString(Module._vicinoscopeScreenText()).split('\n')) {
      let m = /^(\d+): (.*)$/.exec(line);
      if (m) { rows.push({ y: Number(m[1]), text: m[2] }); continue; }
      m = /^(\d+),(\d+): (.*)$/.exec(line);
      if (m) labels.push({ x: Number(m[1]), y: Number(m[2]), text: m[3] });
    }
    return { rows, labels };
  }

  // The program's screen is 480 rows, or 350 on EGA (shown at 4:3 all the same).
  let screenRows = 0;
  function screenHeight() {
    if (!screenRows) {
      Module._vicinoscopeScreenPixels();
      screenRows = Module._vicinoscopeScreenHeight();
    }
    return screenRows;
  }
  // The status panel's seven lines at most, over the screen's last row.
  function panelRows(rows) { return rows.filter((r) => r.y >= screenHeight() - 56); }

  function updatePageText() {
    pageTextDue = false;
    if (!runtimeReady || !running || pageText.offsetParent === null) return;
    if (Module._vicinoscopePickerColumn() >= 0) return;  // the lists cover the panel
    const { rows, labels } = screenListing();
    const lines = panelRows(rows).map((r) => r.text.replace(/\s+$/, ''));
    let under = '';
    if (fingerPlace) {
      // Labels are 6 pixels a letter and 6 rows high; the nearest within a finger's width.
      let best = 16;
      for (const l of labels) {
        const dx = Math.max(l.x - fingerPlace.x, fingerPlace.x - (l.x + 6 * l.text.length), 0);
        const dy = Math.max(l.y - fingerPlace.y, fingerPlace.y - (l.y + 6), 0);
        const d = Math.hypot(dx, dy);
        if (d < best) { best = d; under = l.text; }
      }
    }
    const text = lines.join('\n') + (under ? '\nUnder the finger: ' + under : '');
    if (pageText.textContent !== text) pageText.textContent = text;
  }

  // ---- keys typed for the visitor, a few at a time -----------------------------
  // The BIOS buffer holds 15 keys: longer sequences (a name for the picker,
  // a walk down its list) go in small portions as the program takes them.
  // An entry 'picker' waits until Find or Goto has opened its lists.

  const keyQueue = [];
  let feeding = false;
  let pickerWaitUntil = 0;
  function feedKeys(keys) {
    keyQueue.push(...keys);
    if (!feeding) feedStep();
  }
  function feedStep() {
    feeding = keyQueue.length > 0 && running;
    if (!feeding) { keyQueue.length = 0; return; }
    if (!events.some((e) => e.f[0] === 1)) {
      for (let sent = 0; sent < 4 && keyQueue.length; ) {
        const next = keyQueue[0];
        if (next === 'picker') {
          if (!pickerWaitUntil) pickerWaitUntil = performance.now() + 4000;
          if (Module._vicinoscopePickerColumn() < 0) {
            if (performance.now() > pickerWaitUntil) {  // it never opened: drop the rest
              keyQueue.length = 0;
              pickerWaitUntil = 0;
            }
            break;
          }
          pickerWaitUntil = 0;
          keyQueue.shift();
          continue;
        }
        keyQueue.shift();
        typeKey(next[0], next[1]);
        ++sent;
      }
    }
    setTimeout(feedStep, 25);
  }

  // A tap on a name in the Find or Goto lists: the keys that move there
  // (over to its column, down to its row) and choose it. Blank rows choose nothing.
  function pickerTap(place, column) {
    const y = Math.floor(place.y * screenHeight() / 480);
    const row = Math.floor(y / 8);
    const tapped = Math.floor(place.x / 128);
    const line = screenListing().rows.find((r) => r.y === row * 8);
    const name = line ? line.text.substr(tapped * 16, 16).trim() : '';
    if (!name) return;
    const keys = [];
    const right = (tapped - column + 5) % 5;
    if (right <= 2) for (let i = 0; i < right; ++i) keys.push(['ArrowRight', 'ArrowRight']);
    else for (let i = 0; i < 5 - right; ++i) keys.push(['ArrowLeft', 'ArrowLeft']);
    for (let i = 0; i < row; ++i) keys.push(['ArrowDown', 'ArrowDown']);
    keys.push(['Enter', 'Enter']);
    feedKeys(keys);
  }

  // ---- touch ----------------------------------------------------------------------
  // A tap is a left click where the finger is (the pointer goes there when
  // the finger comes down), a second tap soon after and close by a double
  // click at the first one's place, a long press a right click, and a finger
  // held near an edge turns the view as the pointer resting there does.

  const longPressMs = 500;
  const edgeHoldMs = 300;
  const edgeBand = 28;       // CSS pixels inside the picture's edge
  const tapSlop = 12;        // CSS pixels a tap may wander
  const doubleTapMs = 400;
  let touch = null;          // the finger on the picture
  let lastTap = null;

  function edgePlace(t) {
    const box = canvas.getBoundingClientRect();
    let x = null;
    let y = null;
    if (t.clientX < box.left + edgeBand) x = 0;
    else if (t.clientX >= box.right - edgeBand) x = 639;
    if (t.clientY < box.top + edgeBand) y = 0;
    else if (t.clientY >= box.bottom - edgeBand) y = 479;
    return x === null && y === null ? null : { x, y };
  }

  function startEdgeTurn() {
    if (!touch || touch.moved || touch.long) return;
    const edge = edgePlace(touch.last);
    if (!edge) return;
    touch.edge = true;
    clearTimeout(touch.longTimer);
    const p = canvasPoint(touch.last);
    sendMove(edge.x === null ? p.x : edge.x, edge.y === null ? p.y : edge.y, 0, 0, 0);
  }

  // A browser may not say it has a touch screen until the first touch.
  document.addEventListener('touchstart', () => {
    if (touchScreen) return;
    noteTouch(true);
    updateStatus();
    layout();
  }, { passive: true, capture: true });

  canvas.addEventListener('touchstart', (event) => {
    event.preventDefault();  // no mouse events made from it, no scrolling, no menu
    canvas.focus({ preventScroll: true });
    if (helpShown) { showHelp(false); return; }
    if (touch || !running) return;
    const t = event.changedTouches[0];
    const p = canvasPoint(t);
    touch = { id: t.identifier, startX: t.clientX, startY: t.clientY, last: t, began: performance.now(),
      moved: false, long: false, edge: false, place: p };
    fingerPlace = { x: p.x, y: p.y };
    const inPicker = Module._vicinoscopePickerColumn() >= 0;
    if (!inPicker && opening !== 'on') {
      parked = false;
      sendMove(p.x, p.y, 0, 0, 0);
      touch.longTimer = setTimeout(() => {
        if (!touch || touch.moved || touch.edge) return;
        touch.long = true;
        const q = canvasPoint(touch.last);
        push([4, q.x, q.y, 1, 1, 0]);
        push([4, q.x, q.y, 1, 0, 0]);
      }, longPressMs);
      touch.edgeTimer = setTimeout(startEdgeTurn, edgeHoldMs);
    }
  }, { passive: false });

  canvas.addEventListener('touchmove', (event) => {
    event.preventDefault();
    if (!touch || !running) return;
    const t = [...event.changedTouches].find((c) => c.identifier === touch.id);
    if (!t) return;
    touch.last = t;
    if (Math.hypot(t.clientX - touch.startX, t.clientY - touch.startY) > tapSlop) touch.moved = true;
    if (Module._vicinoscopePickerColumn() >= 0 || opening === 'on') return;
    const p = canvasPoint(t);
    fingerPlace = { x: p.x, y: p.y };
    const edge = touch.edge ? edgePlace(t) : null;
    if (edge) sendMove(edge.x === null ? p.x : edge.x, edge.y === null ? p.y : edge.y, 0, 0, 0);
    else sendMove(p.x, p.y, 0, 0, 0);
  }, { passive: false });

  function touchEnded(event) {
    event.preventDefault();
    if (!touch) return;
    const t = [...event.changedTouches].find((c) => c.identifier === touch.id);
    if (!t) return;
    const finger = touch;
    touch = null;
    clearTimeout(finger.longTimer);
    clearTimeout(finger.edgeTimer);
    if (!running) return;
    const p = canvasPoint(t);
    const tap = event.type === 'touchend' && !finger.moved && !finger.long && !finger.edge;
    if (tap && opening === 'on') {
      skipOpening();
      return;
    }
    const column = Module._vicinoscopePickerColumn();
    if (tap && column >= 0) {
      pickerTap(p, column);
      return;
    }
    if (tap) {
      const now = performance.now();
      let place = p;
      if (lastTap && now - lastTap.time < doubleTapMs &&
          Math.hypot(t.clientX - lastTap.clientX, t.clientY - lastTap.clientY) < 2 * tapSlop + 8) {
        place = lastTap.place;  // both halves of a double click at one place
        lastTap = null;
      } else {
        lastTap = { time: now, clientX: t.clientX, clientY: t.clientY, place: p };
      }
      sendMove(place.x, place.y, 0, 0, 0);
      push([4, place.x, place.y, 0, 1, 0]);
      push([4, place.x, place.y, 0, 0, 0]);
    }
    // The pointer stays where the finger left it, but never in the band
    // where resting turns the view.
    sendMove(p.x, p.y, 0, 0, 1);
  }
  canvas.addEventListener('touchend', touchEnded, { passive: false });
  canvas.addEventListener('touchcancel', touchEnded, { passive: false });

  // ---- "Go to star" ---------------------------------------------------------------
  // Goto, then the picker's own type-to-find: over to the list that holds the
  // name, the name padded to the list's 16 characters (so a longer name that
  // starts the same is passed over), Enter.

  const finder = document.getElementById('finder');
  const starName = document.getElementById('star-name');
  const nameColumns = new Map();  // lower-case name -> [name, column]
  let namesStale = false;  // a new run, maybe with other stars: read at its first picture
  const maxOffered = 10000;  // suggestions in the list at most (the deep table has 117,029 names)
  function loadNames() {
    nameColumns.clear();
    const list = document.getElementById('star-names');
    list.textContent = '';
    const preferred = [1, 2, 0, 3, 4];  // the lists sorted by name first
    const byColumn = preferred.map(() => []);
    for (const line of Module.UTF8ToString(Module._vicinoscopePickerNames()).split('\n')) {
      const tab = line.indexOf('\t');
      if (tab >= 0) byColumn[Number(line.slice(0, tab))].push(line.slice(tab + 1));
    }
    for (const column of preferred) {
      for (const name of byColumn[column]) {
        // The picker's search starts only at a letter or digit.
        if (!/^[A-Za-z0-9]/.test(name)) continue;
        const key = name.toLowerCase();
        if (!nameColumns.has(key)) nameColumns.set(key, [name, column]);
      }
    }
    // "Go" finds every name; a long table's list offers the names before
    // the catalogue numbers.
    const plain = [];
    const numbered = [];
    for (const [name] of nameColumns.values()) (/^(HD|HIP) \d/.test(name) ? numbered : plain).push(name);
    const fragment = document.createDocumentFragment();
    let offered = 0;
    for (const name of plain.concat(numbered)) {
      if (++offered > maxOffered) break;
      const option = document.createElement('option');
      option.value = name;
      fragment.appendChild(option);
    }
    list.appendChild(fragment);
  }
  finder.addEventListener('submit', (event) => {
    event.preventDefault();
    if (!running) return;
    const found = nameColumns.get(starName.value.trim().toLowerCase());
    if (!found) {
      say(`No star named "${starName.value.trim()}" in the Goto lists.`);
      return;
    }
    const [name, column] = found;
    starName.blur();  // a phone's keyboard goes away
    canvas.focus({ preventScroll: true });
    const keys = [['G', 'KeyG'], 'picker'];
    for (let i = 0; i < column; ++i) keys.push(['ArrowRight', 'ArrowRight']);
    for (const c of name.padEnd(16, ' ')) keys.push([c, '']);
    keys.push(['Enter', 'Enter']);
    feedKeys(keys);
    say(`Flying to ${name}.`);
    setTimeout(updateStatus, 4000);
  });

  // ---- "Link to this view" --------------------------------------------------------
  // view=X,Y,Z (light-years), the right, down and forward axes, the figure
  // mode: thirteen numbers, each as written by the program, so that the link
  // gives back the very same place. A link is checked before the program
  // starts with it; a malformed one is noted and left out.

  const linkNote = document.getElementById('link-note');
  let linkedView = null;  // the view's JSON, once checked
  function viewFromAddress() {
    if (!params.has('view') || headless) return;
    const parts = params.get('view').split(',');
    const numbers = parts.map((p) => (p.trim() === '' ? NaN : Number(p)));
    let problem = '';
    if (parts.length !== 13) problem = `it has ${parts.length} numbers, not 13`;
    else if (numbers.some((n) => !Number.isFinite(n))) problem = 'not all of it is numbers';
    let json = '';
    if (!problem) {
      json = JSON.stringify({ cameraPositionLy: numbers.slice(0, 3), cameraRight: numbers.slice(3, 6),
        cameraDown: numbers.slice(6, 9), cameraForward: numbers.slice(9, 12), figureMode: numbers[12] });
      problem = Module.ccall('vicinoscopeCheckView', 'string', ['string'], [json]);
    }
    if (problem) {
      linkNote.textContent = `The view in this link was left out (${problem}); the program starts as usual.`;
      return;
    }
    linkedView = json;
  }
  function linkToView() {
    if (!running) return;
    const state = JSON.parse(Module.UTF8ToString(Module._vicinoscopeViewState()));
    const numbers = [...state.cameraPositionLy, ...state.cameraRight, ...state.cameraDown, ...state.cameraForward,
      state.figureMode];
    const kept = new URLSearchParams(location.search);
    kept.delete('view');
    kept.delete('intro');
    // The same stars as well as the same place: the deep table by name, the
    // built-in table once another was chosen (a file of one's own cannot go
    // into a link).
    if (tableChosen) {
      kept.delete('catalog');
      if (table && table.deep) kept.set('catalog', 'deep');
      else if (!table) kept.set('catalog', 'builtin');
    }
    const query = kept.toString();
    const link = location.origin + location.pathname + '?' + (query ? query + '&' : '') + 'view=' + numbers.join(',');
    history.replaceState(null, '', link);
    linkNote.textContent = '';
    window.vicinoscopeLink = link;
    const copied = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(link) : Promise.reject();
    copied.then(() => say('The link to this view is in the address and copied.'),
      () => say('The link to this view is in the address; copy it from there.'));
    setTimeout(updateStatus, 5000);
  }

  // ---- star tables: a file of one's own, the deep catalogue ------------------
  // The program reads a table from its file system (--catalog FILE). A gzip
  // file is unpacked here by the browser, so the program always gets CSV
  // text; its one-line message about a bad table is shown on the page as it
  // says it. A table chosen while the program runs ends that run (the host
  // ends it at its next poll, as a closed window does, without its question)
  // and starts a new one with the table.

  const catalogKey = 'vicinoscope.catalog';
  const deepFile = 'data/deep-catalog.csv.gz';
  const tableNote = document.getElementById('table-note');
  const tableProgress = document.getElementById('table-progress');
  const fileInput = document.getElementById('table-file');
  const deepButton = document.getElementById('deep-button');
  const builtinButton = document.getElementById('builtin-button');
  let table = null;          // {file, bytes, deep}; null: the built-in table
  let tableChosen = false;   // the visitor (or the address) chose one
  let restartWanted = false; // the run ends to start again with the new table
  let runErrors = 0;         // errors[] index where the current run's lines start
  let tableWaiting = null;   // a script run's start, waiting for its file

  function gzipped(bytes) { return bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b; }
  async function gunzip(bytes) {
    if (typeof DecompressionStream !== 'function') throw new Error('this browser cannot unpack gzip data; unpack the file first');
    const unpack = new DecompressionStream('gzip');
    const writer = unpack.writable.getWriter();
    // Damaged data fails the reading below; the writer's own failures say no more.
    writer.write(bytes).catch(() => {});
    writer.close().catch(() => {});
    try {
      return new Uint8Array(await new Response(unpack.readable).arrayBuffer());
    } catch (e) {
      throw new Error('the gzip data is damaged');
    }
  }
  // The file's own name in the program's messages, kept clear of its folders.
  function tableFileName(name) {
    const base = String(name).replace(/^.*[\\/]/, '');
    if (base === 'deep') return './deep';  // a file, not the program's name for the deep table
    return base && !['dev', 'tmp', 'proc', 'home', 'view.json', '.', '..'].includes(base) ? base : 'table.csv';
  }
  function showTable() {
    deepButton.hidden = !!(table && table.deep);
    builtinButton.hidden = !table;
    document.body.dataset.table = table ? (table.deep ? 'deep' : 'file') : 'builtin';
  }
  function rememberTable(which) {
    if (headless) return;  // a test's script run leaves the visitor's choice alone
    try { localStorage.setItem(catalogKey, which); } catch (e) { /* private mode: not remembered */ }
  }
  function useTable(next) {
    table = next;
    tableChosen = true;
    showTable();
    if (tableWaiting) tableWaiting();
    tableWaiting = null;
    if (headless) return;
    if (running) {
      restartWanted = true;
      endRun();
    } else if (state === 'ended') {
      endLayer.hidden = true;
      canvas.focus({ preventScroll: true });
      run(true);
    } else if (state === 'ready') {
      begin();
    }
  }
  let endTries = 0;
  function endRun() {
    if (!running || !restartWanted) return;
    if (++endTries > 60) {
      tableNote.textContent = 'The program did not end; press Esc in the picture to end it, then the new table starts.';
      return;
    }
    // The host ends the run at its next poll; the wait it is in ends now.
    // (Typed Esc keys took over a second: one that comes while the program
    // puts up its question counts as typed ahead, and it waits a second.)
    Module._vicinoscopeEndRun();
    if (wake) wake();
    setTimeout(endRun, 200);
  }

  async function loadFile(file) {
    tableNote.textContent = `Reading ${file.name}…`;
    try {
      let bytes = new Uint8Array(await file.arrayBuffer());
      if (gzipped(bytes)) bytes = await gunzip(bytes);
      tableNote.textContent = `${file.name}: ${bytes.length} bytes.`;
      useTable({ file: tableFileName(file.name), bytes, deep: false, name: file.name });
    } catch (error) {
      tableNote.textContent = `vicinoscope: ${tableFileName(file.name)}: ${error.message || error}`;
    }
  }
  fileInput.addEventListener('change', () => {
    if (fileInput.files.length) loadFile(fileInput.files[0]);
    fileInput.value = '';
  });
  document.getElementById('table-button').addEventListener('click', () => fileInput.click());
  // A file dropped on the picture is opened the same way.
  stage.addEventListener('dragover', (event) => {
    if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) event.preventDefault();
  });
  stage.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (file) loadFile(file);
  });

  // The deep table is fetched only when asked, with its progress shown.
  let deepLoading = false;
  let deepClickAt = -1;      // for the time to the first deep frame
  let firstFrameFrom = -1;
  async function loadDeep() {
    if (deepLoading) return;
    deepLoading = true;
    deepButton.disabled = true;
    tableNote.textContent = 'Fetching the deep catalogue…';
    tableProgress.hidden = false;
    tableProgress.removeAttribute('value');
    const began = performance.now();
    try {
      const response = await fetch(deepFile);
      if (!response.ok) throw new Error(`the server answered ${response.status}`);
      const total = Number(response.headers.get('Content-Length')) || 0;
      const parts = [];
      let received = 0;
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        received += value.length;
        if (total) {
          tableProgress.max = total;
          tableProgress.value = received;
        }
        tableNote.textContent = `Fetching the deep catalogue… ${(received / 1e6).toFixed(1)}` +
          (total ? ` of ${(total / 1e6).toFixed(1)} MB` : ' MB');
      }
      let packed = new Uint8Array(received);
      let at = 0;
      for (const part of parts) { packed.set(part, at); at += part.length; }
      const bytes = gzipped(packed) ? await gunzip(packed) : packed;
      packed = null;
      window.vicinoscopeDeepFetch = { bytes: received, ms: performance.now() - began };
      tableNote.textContent = `The deep catalogue: ${(received / 1e6).toFixed(1)} MB fetched.`;
      rememberTable('deep');
      deepClickAt = began;
      useTable({ file: 'deep-catalog.csv', bytes, deep: true, name: 'the deep catalogue' });
    } catch (error) {
      tableNote.textContent = `The deep catalogue could not be loaded: ${error.message || error}.`;
    } finally {
      tableProgress.hidden = true;
      deepButton.disabled = false;
      deepLoading = false;
    }
  }
  // Like the command buttons, these leave the focus where it is: a picture
  // that lost it would change the status line and move them under the mouse.
  for (const button of document.querySelectorAll('#tables button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  deepButton.addEventListener('click', loadDeep);
  builtinButton.addEventListener('click', () => {
    rememberTable('builtin');
    tableNote.textContent = 'The built-in table.';
    useTable(null);
  });
  // The table in the address (a link's), else the one chosen last time.
  function tableFromAddress() {
    let which = params.get('catalog');
    if (which === null) {
      try { which = localStorage.getItem(catalogKey); } catch (e) { which = null; }
    } else if (which !== 'deep' && which !== 'builtin' && !(which === 'file' && headless)) {
      tableNote.textContent = `The table "${which}" in this link is not known (deep or builtin); the built-in table runs.`;
      which = null;
    }
    if (which === 'builtin') tableChosen = params.has('catalog');
    if (which === 'deep') return loadDeep();
    // For tests: a script run waits for a file from "Open a star table…".
    if (which === 'file' && headless) return new Promise((resolve) => { tableWaiting = resolve; });
    return Promise.resolve();
  }
  showTable();

  // ---- status line ---------------------------------------------------------

  function updateStatus() {
    const focused = document.activeElement === canvas;
    stage.classList.toggle('focused', focused && running);
    const act = touchScreen ? 'Tap' : 'Click';
    document.title = opening === 'on' && !touchScreen ? openingTitle : plainTitle;
    if (state === 'loading') say(startWanted ? 'Loading the program…' : `Loading the program… ${act} the picture to start.`);
    else if (state === 'ready') say(touchScreen ? 'Tap the picture to start.' : 'Click the picture or press a key to start.');
    else if (state === 'running' && !headless) {
      if (opening === 'on') {
        say(touchScreen ? 'Tap the picture or "Skip" to skip the opening flight.'
          : 'Type o then k (or press "Skip") to skip the opening flight.');
      } else if (touchScreen) {
        say('A tap turns the view there, a double tap flies to the star, a long press warps; ' +
          'a finger held at an edge turns the view.');
      } else {
        say(focused ? 'The picture has the keys and the mouse. Click outside it to use the page.'
          : 'Click the picture to give it the keys and the mouse.');
      }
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
    opening = 'off';
    skipButton.hidden = true;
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
    if (restartWanted) {
      restartWanted = false;
      run(true);
      return;
    }
    // A table the program refused: its line on the page, and the built-in
    // table for the next start.
    const lines = errors.slice(runErrors);
    if (code === 2 && table && lines.length) {
      tableNote.textContent = lines.join(' ');
      table = null;
      showTable();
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
    runErrors = errors.length;
    namesStale = true;
    if (table && table.deep) firstFrameFrom = deepClickAt;
    deepClickAt = -1;
    endTries = 0;
    events.length = 0;
    screenRows = 0;
    keyQueue.length = 0;
    touch = null;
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

  // The program starts once the table the address asks for is in.
  let tableReady = Promise.resolve();
  function loaded() {
    tableReady.then(started, started);
  }
  function started() {
    runtimeReady = true;
    viewFromAddress();
    if (!headless && !table) loadNames();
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
  tableReady = tableFromAddress();
  pictureContext.fillStyle = '#000';
  pictureContext.fillRect(0, 0, 640, 480);
  setState('loading');
  layout();
  const program = document.createElement('script');
  program.src = 'vicinoscope.js';
  program.onerror = () => failed('vicinoscope.js could not be loaded.');
  document.body.appendChild(program);
})();
