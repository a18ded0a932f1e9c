// The browser build in a real browser: Debian's chromium, headless, driven by puppeteer-core,
// on a phone (390 x 844 CSS pixels at ratio 3, touch). Run by scripts/web-test (make web-test).
//
//   node web/test/web-test.mjs --page build/web --skyhop build/check/src/app/skyhop
//
// Each case prints "ok" or "FAIL" with why; the exit status is 1 when any failed.
import {spawn, execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {parseArgs} from 'node:util';
import {readPng} from './png.mjs';

const {values: args} = parseArgs({options: {
  page: {type: 'string', default: 'build/web'},
  skyhop: {type: 'string'},
  chromium: {type: 'string', default: '/usr/bin/chromium'},
  puppeteer: {type: 'string'},
}});
const puppeteer = (await import(args.puppeteer)).default;
const here = new URL('.', import.meta.url).pathname;
const repo = join(here, '..', '..');

const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like ' +
  'Gecko) Chrome/156.0 Mobile Safari/537.36';

// --- The server: scripts/serve-web on a free port, stopped (the network cut) when asked ---
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(join(repo, 'scripts', 'serve-web'), [args.page, '--port', '0'],
      {stdio: ['ignore', 'pipe', 'inherit']});
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (text) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (found)
        resolve({url: found[0], stop: () => server.kill()});
    });
    server.on('exit', (code) => reject(new Error('serve-web ended with ' + code)));
  });
}

const browser = await puppeteer.launch({
  executablePath: args.chromium,
  headless: true,
  // WebGL on the software GL: there is no GPU here. (Headless chromium starts audio without a
  // gesture whatever its autoplay policy, so the first touch's resume is not tested here.)
  args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
});

// A page on the phone, its console's errors and the page's uncaught errors kept.
async function openPage(url, {viewport = PHONE, beforeLoad} = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error')
      errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.emulate({viewport, userAgent: PHONE_AGENT});
  if (beforeLoad)
    await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url);
  return {page, errors, context};
}
const firstFrame = (page) =>
  page.waitForFunction(() => window.Module && Module.skyhopFirstFrameAt, {timeout: 60000, polling: 100});
const framesLater = async (page, count) => {
  const start = await page.evaluate(() => Module.skyhop.frames());
  await page.waitForFunction((n) => Module.skyhop.frames() >= n, {timeout: 30000, polling: 50}, start + count);
};
const dump = (page, paths = '') => page.evaluate((p) => Module.skyhop.dump(p), paths);

function check(condition, why) {
  if (!condition)
    throw new Error(why);
}

const cases = [];
const test = (name, run) => cases.push({name, run});

const {url, stop} = await serve();

test('the page loads on a phone without console errors and draws its first frame', async () => {
  const {page, errors, context} = await openPage(url);
  await firstFrame(page);
  await framesLater(page, 5);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas[0] === 1170 && canvas[1] === 2532,
        `the canvas should be the viewport at ratio 3 (1170 x 2532), is ${canvas}`);
  const loading = await page.$eval('#loading', (e) => e.classList.contains('done'));
  check(loading, 'the loading screen is still shown after the first frame');
  check(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

test('a tap starts the run and a drag steers the hero', async () => {
  const {page, errors, context} = await openPage(url + '?seed=7');
  await firstFrame(page);
  await framesLater(page, 10);
  // The tutorial's message takes the first tap; the next one on the play area starts the run.
  await page.touchscreen.tap(195, 422);
  await framesLater(page, 20);
  check(!(await dump(page)).hero.isStartGame, 'the run started on the tap that closes the message');
  await page.touchscreen.tap(195, 600);
  await framesLater(page, 20);
  const started = await dump(page);
  check(started.hero.isStartGame, 'a tap on the play area did not start the run');
  const before = started.hero.position[0];
  await page.touchscreen.touchStart(195, 600);
  await framesLater(page, 3);
  for (let x = 200; x <= 340; x += 20) {
    await page.touchscreen.touchMove(x, 600);
    await framesLater(page, 2);
  }
  await page.touchscreen.touchEnd();
  await framesLater(page, 3);
  const after = (await dump(page)).hero.position[0];
  check(after > before + 0.5, `a drag to the right moved the hero from x ${before} to ${after}`);
  check(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

test('the screenshot is not blank and shows the HUD at the top edges', async () => {
  const {page, context} = await openPage(url + '?seed=7');
  await firstFrame(page);
  await framesLater(page, 30);
  const shot = readPng(await page.screenshot());
  check(shot.width === 1170 && shot.height === 2532, `screenshot of ${shot.width} x ${shot.height}`);
  const colours = new Set();
  for (let i = 0; i < shot.rgba.length; i += 4 * 97)
    colours.add(shot.rgba.readUInt32BE(i));
  check(colours.size > 200, `the frame is nearly blank (${colours.size} colours)`);
  // The HUD's dark blue panels (keys on the left, sound and pause on the right) sit within a
  // few percent of the top corners, as the desktop anchors them on a tall screen.
  const panel = (x0, x1, y0, y1) => {
    let count = 0;
    for (let y = Math.floor(y0 * shot.height); y < y1 * shot.height; y += 2)
      for (let x = Math.floor(x0 * shot.width); x < x1 * shot.width; x += 2) {
        const i = (y * shot.width + x) * 4;
        const [r, g, b] = [shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]];
        if (b > 90 && r < 90 && g < 100 && b > r + 40)
          ++count;
      }
    return count;
  };
  check(panel(0, 0.22, 0, 0.12) > 500, 'no HUD panel at the top left');
  check(panel(0.7, 1, 0, 0.12) > 500, 'no HUD buttons at the top right');
  await context.close();
});

test('a landscape phone shows the game centred in portrait with a hint to turn it', async () => {
  const {page, context} = await openPage(url,
    {viewport: {...PHONE, width: 844, height: 390}});
  await firstFrame(page);
  await framesLater(page, 3);
  const box = await page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
  check(box.height === 390 && box.width < 390, `the canvas is ${box.width} x ${box.height}`);
  check(Math.abs(box.x + box.width / 2 - 422) < 2, `the canvas is not centred (x ${box.x})`);
  const hint = await page.$eval('#turn', (e) => getComputedStyle(e).display);
  check(hint !== 'none', 'no hint to turn the phone');
  await context.close();
});

test('the page neither scrolls, zooms, selects nor opens a long-press menu', async () => {
  const {page, context} = await openPage(url);
  await firstFrame(page);
  const style = await page.evaluate(() => {
    const body = getComputedStyle(document.body);
    const canvas = getComputedStyle(Module.canvas);
    const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
    Module.canvas.dispatchEvent(menu);
    return {touch: canvas.touchAction, select: body.userSelect || body.webkitUserSelect,
            overflow: body.overflow, menuStopped: menu.defaultPrevented,
            viewport: document.querySelector('meta[name=viewport]').content};
  });
  check(style.touch === 'none', 'touch-action ' + style.touch);
  check(style.select === 'none', 'user-select ' + style.select);
  check(style.overflow === 'hidden', 'overflow ' + style.overflow);
  check(style.menuStopped, 'the long-press menu is not stopped');
  check(/user-scalable=no/.test(style.viewport), 'the page can be zoomed: ' + style.viewport);
  await context.close();
});

test('a hidden page pauses the game and suspends its sound', async () => {
  const {page, errors, context} = await openPage(url);
  await firstFrame(page);
  await framesLater(page, 10);
  await page.touchscreen.tap(195, 422);
  await framesLater(page, 20);
  await page.touchscreen.tap(195, 600);
  await framesLater(page, 20);
  const box = async () => ((await dump(page, 'UIRoot/pauseMenu/boxPause')).objects || [])[0];
  const before = await box();
  check(before && !before.active, 'the pause box is shown before the page is hidden');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await framesLater(page, 3);
  const paused = await box();
  check(paused && paused.active, 'the game did not pause: ' + JSON.stringify(paused));
  const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                          Module.SDL2.audioContext.state);
  check(sound === 'suspended', 'the sound is ' + sound);
  check(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

test('progress survives a reload after a win', async () => {
  const {page, errors, context} = await openPage(url + '?seed=5&hold=1');
  await page.waitForFunction(() => window.Module && Module.skyhopReady, {timeout: 60000, polling: 100});
  check((await dump(page)).levelNow === 0, 'a fresh page should start at level 0');
  const trace = await page.evaluate(() => Module.skyhop.playScript(
    'wait 1\ntap 320 480\nwait 0.5\ncall ShowGameWin\nuntil op=ShowLevelScore 3\nwait 1\n' +
    'click ButtonPlay\nuntil level 2\nwait 0.5\n'));
  check(!trace.startsWith('error'), trace);
  await page.waitForFunction(() => Module.skyhop.savesDone() > 0, {timeout: 30000, polling: 100});
  const won = (await dump(page)).levelNow;
  check(won === 1, `the win should lead to level 1, is at ${won}`);
  await page.goto(url);
  await firstFrame(page);
  const reloaded = (await dump(page)).levelNow;
  check(reloaded === 1, `after the reload the game is at level ${reloaded}, not 1`);
  check(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

test('storage that cannot be used is said in the game and on the console', async () => {
  const {page, errors, context} = await openPage(url, {beforeLoad: () => {
    Object.defineProperty(window, 'indexedDB', {get: () => undefined});
  }});
  await firstFrame(page);
  await framesLater(page, 3);
  const notice = (await dump(page, '*/textNotSaving')).objects || [];
  check(notice.length === 1 && notice[0].text.text === 'Progress is not being saved' &&
        notice[0].active,
        'no "Progress is not being saved" notice: ' + JSON.stringify(notice));
  check(errors.some((e) => /\[store\]/.test(e)), 'nothing on the console: ' + errors.join(' | '));
  await context.close();
});

test('a full storage is said in the game and on the console when the game saves', async () => {
  // Every write to IndexedDB is refused as over quota; reading it at the start still works.
  const {page, errors, context} = await openPage(url + '?seed=5&hold=1', {beforeLoad: () => {
    IDBObjectStore.prototype.put = function() {
      throw new DOMException('the quota is used up', 'QuotaExceededError');
    };
  }});
  await page.waitForFunction(() => window.Module && Module.skyhopReady, {timeout: 60000, polling: 100});
  const before = (await dump(page, '*/textNotSaving')).objects || [];
  check(before.length === 0, 'the notice is shown before anything was saved');
  await page.evaluate(() => Module.skyhop.playScript(
    'wait 1\ntap 320 480\nwait 0.5\ncall ShowGameWin\nuntil op=ShowLevelScore 3\nwait 1\n'));
  await page.waitForFunction(() => Module.skyhop.dump('*/textNotSaving').objects.length > 0,
                             {timeout: 30000, polling: 100}).catch(() => {});
  const notice = (await dump(page, '*/textNotSaving')).objects || [];
  check(notice.length === 1 && notice[0].text.text === 'Progress is not being saved',
        'no "Progress is not being saved" notice: ' + JSON.stringify(notice));
  check(errors.some((e) => /\[store\].*quota/.test(e)), 'nothing on the console: ' + errors.join(' | '));
  await context.close();
});

test('the same seed and input give the same trace as the headless run', async () => {
  check(args.skyhop, 'no --skyhop binary given');
  const script = readFileSync(join(repo, 'assets', 'demo.script'), 'utf8');
  const {page, errors, context} = await openPage(url + '?seed=42&hold=1&mute=1',
    {viewport: {width: 640, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true}});
  await page.waitForFunction(() => window.Module && Module.skyhopReady, {timeout: 60000, polling: 100});
  const web = await page.evaluate((s) => Module.skyhop.playScript(s), script);
  const folder = mkdtempSync(join(tmpdir(), 'skyhop-web-test-'));
  try {
    const file = join(folder, 'demo.script');
    writeFileSync(file, script);
    const headless = execFileSync(args.skyhop, ['--headless', '--seed', '42', '--script', file,
      '--save-dir', join(folder, 'save'), '--trace', '-'], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
    const a = web.trim().split('\n'), b = headless.trim().split('\n');
    const first = a.findIndex((line, i) => line !== b[i]);
    check(a.length > 50, `the web trace has only ${a.length} lines`);
    check(first < 0 && a.length === b.length,
          `the traces part at line ${first + 1}:\n  web:      ${a[first]}\n  headless: ${b[first]}`);
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
  check(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

// Last: it stops the server.
test('with the network cut after the first load, a reload still starts the game', async () => {
  const {page, context} = await openPage(url);
  await firstFrame(page);
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && registration.active.state === 'activated';
  }, {timeout: 30000, polling: 100});
  stop();
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.reload();
  await firstFrame(page);
  await framesLater(page, 5);
  await context.close();
});

let failed = 0;
for (const {name, run} of cases) {
  const started = Date.now();
  try {
    await run();
    console.log(`ok    ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL  ${name}\n      ${String(error.message || error).replace(/\n/g, '\n      ')}`);
  }
}
await browser.close();
stop();
console.log(failed ? `${failed} of ${cases.length} failed` : `all ${cases.length} passed`);
process.exit(failed ? 1 : 0);
