// The browser build's figures (docs/PERFORMANCE.md, "Browser"): not a test, a measurement.
//
//   make web-bench       (node web/test/web-bench.mjs --page build/web --puppeteer PATH)
//
// - first frame: from the navigation to the page served on localhost to its first frame on
//   the canvas, in a fresh browser profile each time (nothing cached), median of --runs;
// - transfer: every file of the page gzipped as the server sends them (level 6);
// - frame work: the median time from a frame's events to its present, in the wasm, over 600
//   frames of a run played by touch on the phone (390 x 844 at ratio 3);
// - memory: the wasm heap's size after those frames.
import {spawn} from 'node:child_process';
import {readdirSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {parseArgs} from 'node:util';
import {gzipSync} from 'node:zlib';

const {values: args} = parseArgs({options: {
  page: {type: 'string', default: 'build/web'},
  chromium: {type: 'string', default: '/usr/bin/chromium'},
  puppeteer: {type: 'string'},
  runs: {type: 'string', default: '7'},
}});
const puppeteer = (await import(args.puppeteer)).default;
const repo = join(new URL('.', import.meta.url).pathname, '..', '..');
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = spawn(join(repo, 'scripts', 'serve-web'), [args.page, '--port', '0'],
  {stdio: ['ignore', 'pipe', 'inherit']});
const url = await new Promise((resolve) => server.stdout.on('data', (text) => {
  const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(text));
  if (found)
    resolve(found[0]);
}));
const launch = () => puppeteer.launch({executablePath: args.chromium, headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader']});

// --- First frame, each in a browser of its own ---
const firsts = [];
for (let i = 0; i < Number(args.runs); ++i) {
  const browser = await launch();
  const page = await browser.newPage();
  await page.emulate({viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile'});
  await page.goto(url + '?nosw=1');
  await page.waitForFunction(() => window.Module && Module.skyhopFirstFrameAt, {timeout: 60000});
  firsts.push(await page.evaluate(() => Module.skyhopFirstFrameAt));
  await browser.close();
}

// --- Transfer ---
let raw = 0, zipped = 0;
for (const name of readdirSync(args.page)) {
  const bytes = readFileSync(join(args.page, name));
  raw += bytes.length;
  zipped += gzipSync(bytes, {level: 6}).length;
}

// --- Frame work and memory over a run played by touch ---
const browser = await launch();
const page = await browser.newPage();
await page.emulate({viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile'});
await page.goto(url + '?nosw=1&seed=11');
await page.waitForFunction(() => window.Module && Module.skyhopFirstFrameAt, {timeout: 60000});
const frames = () => page.evaluate(() => Module.skyhop.frames());
const until = (n) => page.waitForFunction((m) => Module.skyhop.frames() >= m, {timeout: 120000}, n);
await until(30);
await page.touchscreen.tap(195, 422);
await until((await frames()) + 20);
await page.touchscreen.tap(195, 600);
const start = await frames();
await page.touchscreen.touchStart(195, 600);
for (let f = 0; f < 600; f += 10) {
  await page.touchscreen.touchMove(195 + 120 * Math.sin(f / 60), 600);
  await until(start + f);
}
await page.touchscreen.touchEnd();
const work = await page.evaluate(() => Module.skyhop.frameWorkMs(600));
const heap = await page.evaluate(() => Module.skyhop.heapBytes());
await browser.close();
server.kill();

const mb = (bytes) => (bytes / (1024 * 1024)).toFixed(2) + ' MB';
console.log(`first frame from localhost: median ${median(firsts).toFixed(0)} ms ` +
            `(${firsts.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`transfer: ${mb(zipped)} gzipped (${mb(raw)} as files)`);
console.log(`frame work: median ${work.toFixed(2)} ms over 600 frames at 1170 x 2532`);
console.log(`wasm heap: ${mb(heap)}`);
