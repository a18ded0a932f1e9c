// Runs inside the game's module (emcc --pre-js): the page's file system before main, the art
// the browser rasterises, and the hooks the page's script and the tests call.

// The save folder is emscripten's IndexedDB file system, loaded before the game opens its
// store there. A storage that cannot be used is kept as the reason, for the game to report.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/save');
  // Without IndexedDB (some private modes) the folder stays in memory, and the game says so.
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    Module['skyhopSavesError'] = 'this browser gives the page no IndexedDB';
    return;
  }
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('skyhop-saves');
  FS.syncfs(true, function(error) {
    if (error)
      Module['skyhopSavesError'] = String((error && (error.message || error.name)) || error);
    removeRunDependency('skyhop-saves');
  });
});

// Decodes every SVG of the packed art into an image (Module.skyhopArt, by file path) while the
// wasm is still on its way and the game is built: the frames start once both are done. The
// game rasterises from these (WebSvg.cpp), synchronously, at whatever size it draws them.
let artDecoded = false, gameBuilt = false;
function startWhenReady() {
  if (artDecoded && gameBuilt && Module['skyhopArtReady'])
    Module['skyhopArtReady']();
}
Module['preRun'].push(function() {
  // The packed files land in the file system when their download ends.
  const waitForFiles = function() {
    if (FS.analyzePath('/assets/art').exists)
      decodeArt('/assets/art');
    else
      setTimeout(waitForFiles, 5);
  };
  waitForFiles();
});

function decodeArt(dir) {
  const names = FS.readdir(dir).filter(function(name) { return name.endsWith('.svg'); });
  const art = new Map();
  Module['skyhopArt'] = art;
  let done = 0;
  const number = function(text, otherwise) {
    const value = parseFloat(text);
    return value > 0 ? value : otherwise;
  };
  const decodes = names.map(function(name) {
    const path = dir + '/' + name;
    const text = FS.readFile(path, {encoding: 'utf8'});
    const root = /<svg\b[^>]*>/.exec(text);
    const attribute = function(key) {
      const found = root && new RegExp('\\s' + key + '="([^"]*)"').exec(root[0]);
      return found ? found[1] : null;
    };
    const box = (attribute('viewBox') || '').trim().split(/[\s,]+/).map(parseFloat);
    const width = number(attribute('width'), box.length === 4 ? box[2] : 0);
    const height = number(attribute('height'), box.length === 4 ? box[3] : 0);
    const fit = (attribute('preserveAspectRatio') || 'xMidYMid meet').trim().split(/\s+/);
    const image = new Image();
    image.src = URL.createObjectURL(new Blob([text], {type: 'image/svg+xml'}));
    return image.decode().then(function() {
      if (width > 0 && height > 0)
        art.set(path, {image: image, width: width, height: height, align: fit[0],
                       slice: fit[1] === 'slice'});
      else
        console.warn('skyhop: ' + path + ' has no size; it draws as a placeholder');
    }, function(error) {
      console.warn('skyhop: cannot decode ' + path + ' (' + error + '); it draws as a placeholder');
    }).then(function() {
      done += 1;
      if (Module['skyhopProgress'])
        Module['skyhopProgress']('art', done / names.length);
    });
  });
  Promise.all(decodes).then(function() {
    performance.mark('skyhop-art-decoded');
    artDecoded = true;
    startWhenReady();
  });
}

// What the page's script and the tests reach: a frame loop start, the dump, a test page's
// script, counts.
Module['skyhop'] = {
  // Called by main once the game is built.
  built: function() {
    performance.mark('skyhop-game-built');
    gameBuilt = true;
    startWhenReady();
  },
  start: function() { _skyhop_start(); },
  dump: function(paths) {
    return JSON.parse(UTF8ToString(withText(paths || '', _skyhop_dump)));
  },
  playScript: function(text) { return UTF8ToString(withText(text, _skyhop_play_script)); },
  frames: function() { return _skyhop_frames(); },
  savesDone: function() { return _skyhop_saves_done(); },
  frameWorkMs: function(last) { return _skyhop_frame_work_ms(last || 0); },
  heapBytes: function() { return HEAPU8.length; },
};

function withText(text, call) {
  const bytes = lengthBytesUTF8(text) + 1;
  const where = _malloc(bytes);
  stringToUTF8(text, where, bytes);
  const result = call(where);
  _free(where);
  return result;
}
