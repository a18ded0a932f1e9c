// The page around the game: the layout of the canvas, the loading screen, touch and sound as a
// phone needs them, and the service worker. The game's module reads Module (game.js).
'use strict';

// Sizes of the downloads, written in by scripts/web-page, for the progress bar.
const SKYHOP_SIZES = {wasm: '@WASM_BYTES@'};
const query = new URLSearchParams(location.search);

// --- Layout: portrait fills the viewport; landscape shows a portrait column and a hint ---
// The game reads Module.skyhopLayout (CSS pixels) each frame and sizes the canvas to it at the
// device's pixel ratio.
function layout() {
  const width = window.innerWidth, height = window.innerHeight;
  const landscape = width > height;
  document.body.classList.toggle('landscape', landscape);
  const gameWidth = landscape ? Math.round(height * 9 / 16) : width;
  Module.skyhopLayout = {width: gameWidth, height: height};
  const turn = document.getElementById('turn');
  turn.style.width = Math.max(0, (width - gameWidth) / 2) + 'px';
}

// --- Loading: the wasm (fetched here, to count its bytes), the packed data, then the art ---
const progress = {wasm: 0, data: 0, art: 0};
function showProgress(text) {
  const done = 0.45 * progress.wasm + 0.35 * progress.data + 0.2 * progress.art;
  document.getElementById('fill').style.width = Math.round(100 * Math.min(1, done)) + '%';
  if (text)
    document.getElementById('status').textContent = text;
}
function failed(why) {
  const loading = document.getElementById('loading');
  loading.classList.remove('done');
  loading.classList.add('failed');
  document.getElementById('status').textContent = 'Skyhop cannot start: ' + why;
}

function fetchCounting(url, total, onProgress) {
  return fetch(url).then((response) => {
    if (!response.ok)
      throw new Error(url + ': ' + response.status);
    if (!response.body || !(total > 0))
      return response.arrayBuffer();
    const reader = response.body.getReader();
    const chunks = [];
    let got = 0;
    const pump = () => reader.read().then(({done, value}) => {
      if (done) {
        const bytes = new Uint8Array(got);
        let at = 0;
        for (const chunk of chunks) {
          bytes.set(chunk, at);
          at += chunk.length;
        }
        return bytes.buffer;
      }
      chunks.push(value);
      got += value.length;
      onProgress(Math.min(1, got / total));
      return pump();
    });
    return pump();
  });
}

var Module = {
  canvas: document.getElementById('canvas'),
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
  instantiateWasm(imports, receive) {
    fetchCounting('game.wasm', Number(SKYHOP_SIZES.wasm), (part) => {
      progress.wasm = part;
      showProgress('Loading the game…');
    })
      .then((bytes) => {
        performance.mark('skyhop-wasm-fetched');
        return WebAssembly.instantiate(bytes, imports);
      })
      .then((result) => {
        performance.mark('skyhop-wasm-compiled');
        progress.wasm = 1;
        showProgress();
        receive(result.instance, result.module);
      })
      .catch((error) => failed(String(error)));
    return {};
  },
  // The packer's own progress: "Downloading data... (done/total)".
  setStatus(text) {
    const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (parts) {
      progress.data = Number(parts[1]) / Number(parts[2]);
      showProgress('Loading levels, art and sounds…');
    }
  },
  skyhopProgress(what, part) {
    progress.data = 1;
    progress[what] = part;
    showProgress('Preparing the art…');
  },
  skyhopArtReady() {
    // A test page may hold the frames, to play a script on exact frames from the start.
    if (query.get('hold') !== '1')
      Module.skyhop.start();
    Module.skyhopReady = true;
  },
  skyhopFrameDrawn() {
    if (Module.skyhopFirstFrameAt)
      return;
    Module.skyhopFirstFrameAt = performance.now();
    performance.mark('skyhop-first-frame');
    document.getElementById('loading').classList.add('done');
  },
  skyhopFailed: failed,
  onAbort: (what) => failed(String(what)),
};

layout();
window.addEventListener('resize', layout);
window.addEventListener('orientationchange', layout);

// --- Touch: the page never scrolls, zooms, selects or opens a menu ---
const stop = (event) => event.preventDefault();
document.addEventListener('touchmove', stop, {passive: false});
document.addEventListener('gesturestart', stop);
document.addEventListener('contextmenu', stop);
document.addEventListener('dblclick', stop);

// --- Sound: browsers hold it until the page is touched ---
function unlockSound() {
  Module.skyhopTouched = true;
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state !== 'running' && !document.hidden)
    context.resume();
}
for (const type of ['pointerdown', 'touchend', 'keydown'])
  document.addEventListener(type, unlockSound, {capture: true});

// --- Offline: the worker caches every file of the page ---
if ('serviceWorker' in navigator && query.get('nosw') !== '1')
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) =>
      console.warn('skyhop: no offline play (' + error + ')'));
  });
