// What the browser tests share: the web build served by tools/serve-web.js, headless Chromium, checks
// run in order per page with a screenshot of the first failure, and the game's state as the page reports it.
//
//   node tests/web/NAME.mjs BUILD_DIR [SHOT_DIR]
//
// A test exits 0 when every check passed, 1 when one failed (its name and what was seen are printed, with
// a screenshot in SHOT_DIR), 77 when BUILD_DIR holds no web build.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [buildArgument, shotArgument] = process.argv.slice(2);
export const BUILD_DIR = path.resolve(buildArgument ?? path.join(ROOT, 'build-web'));
const SHOT_DIR = path.resolve(shotArgument ?? os.tmpdir());
export const WAIT = 20000;  // ms for anything the game should do within a few frames or a load
export const STORE_KEY = 'archers.store';

// Exits 77 (skipped) when BUILD_DIR lacks any of `files`.
export function requireBuild(files = ['archers.js']) {
  if (!files.every((name) => fs.existsSync(path.join(BUILD_DIR, name)))) {
    console.log(`no web build in ${BUILD_DIR} (build it with ./web.sh --no-serve); skipped`);
    process.exit(77);
  }
}

let passed = 0;
let failed = 0;

export class CheckFailure extends Error {}
export function expect(condition, seen) {
  if (!condition) throw new CheckFailure(seen);
}
export const show = (value) => JSON.stringify(value);

// Runs the checks of one page in order; after the first failure the rest of them are not run.
export async function flow(page, checks) {
  for (const [index, [name, run]] of checks.entries()) {
    try {
      await run();
      ++passed;
      console.log(`ok - ${name}`);
    } catch (error) {
      ++failed;
      const shot = path.join(SHOT_DIR, `web-${name.replace(/\W+/g, '-')}.png`);
      await page.screenshot({ path: shot }).catch(() => {});
      const seen = error instanceof CheckFailure ? error.message : error.stack;
      console.log(`FAIL - ${name}: ${seen}\n  screenshot: ${shot}`);
      for (const [skipped] of checks.slice(index + 1)) console.log(`not run - ${skipped}`);
      return;
    }
  }
}

// tools/serve-web.js serving `folder` on a free port, with its extra options; stopped when the test exits.
export async function startServer(folder, ...options) {
  const server = spawn(process.execPath, [path.join(ROOT, 'tools/serve-web.js'), folder, '--port', '0', ...options], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  process.on('exit', () => server.kill());  // also when a time limit ends the test
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the server printed no address within 10 s')), 10000);
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (found) {
        clearTimeout(timer);
        resolve(found[0]);
      }
    });
    server.on('exit', (code) => reject(new Error(`the server exited with ${code}`)));
  });
  return { server, url };
}

// Serves the build and opens the browser, or exits: 77 without a build, 1 without playwright-core.
// `run(browser, url)` runs the checks; then the browser is closed and the process exits with the outcome,
// or with 1 once `seconds` have passed.
export async function runBrowserTest(seconds, run) {
  requireBuild();
  fs.mkdirSync(SHOT_DIR, { recursive: true });
  setTimeout(() => {
    console.log(`FAIL - the browser test did not finish within ${seconds} s`);
    process.exit(1);
  }, seconds * 1000).unref();
  const { chromium } = await import('playwright-core').catch(() => {
    console.log('FAIL - playwright-core is not installed in tests/web (tests/web/setup.sh installs it)');
    process.exit(1);
  });
  const { url } = await startServer(BUILD_DIR);
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  try {
    await run(browser, url);
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

// What the page reports; problems are console errors, uncaught exceptions and failed requests.
export function watch(page) {
  const seen = { problems: [], warnings: [] };
  page.on('console', (message) => {
    if (message.type() === 'error') seen.problems.push(`console error: ${message.text()}`);
    if (message.type() === 'warning') seen.warnings.push(message.text());
  });
  page.on('pageerror', (error) => seen.problems.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) => seen.problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) seen.problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return seen;
}

// The first value of `read(page)` that `predicate` accepts, read every 100 ms for WAIT ms.
export async function waitUntil(page, what, read, predicate) {
  const deadline = Date.now() + WAIT;
  let last;
  while (Date.now() < deadline) {
    last = await read(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new CheckFailure(`${what} did not happen within ${WAIT / 1000} s; last seen ${show(last)}`);
}

export const state = (page) => page.evaluate(() => window.archers.state());
export const waitForState = (page, what, predicate) => waitUntil(page, what, state, predicate);

// The state once `seconds` of game time have passed since `from` (or now).
export async function afterGameSeconds(page, seconds, from) {
  const start = (from ?? (await state(page))).seconds;
  return waitForState(page, `${seconds} s of game time`, (s) => s.seconds >= start + seconds);
}

// Waits for the game scene after a load or reload of the page (`navigate`, by default going to `url`).
export async function load(page, url, navigate = () => page.goto(url)) {
  await navigate();
  // Running, or a message from the page on why not; the page may reload itself once on the way.
  const running = await waitUntil(page, 'the start of the game', (p) => p
    .evaluate(() => window.archers ? true
      : /stopped|must be served/.test(document.getElementById('status')?.textContent) ? false : undefined)
    .catch(() => undefined),  // between the documents of a reload
  (running) => running !== undefined).catch(() => false);
  if (!running) {
    const status = await page.locator('#status').textContent();
    throw new CheckFailure(`the game did not start; the page says '${status}'`);
  }
  return waitForState(page, 'the game scene', (s) => s.scene === 'SampleScene' && s.level > 0);
}

// Colour statistics of the canvas as the page shows it, the screenshot decoded by the browser itself:
// its size, the number of distinct colours (4 bits a channel) and the average colour of each region
// (fractions of the canvas from its top left, x0 y0 x1 y1).
export async function canvasColours(page, regions = []) {
  const png = await page.locator('canvas').screenshot();
  return page.evaluate(async ([base64, regions]) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) colours.add((data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4);
    const averages = regions.map(({ x0, y0, x1, y1 }) => {
      const sum = [0, 0, 0];
      let count = 0;
      for (let y = Math.floor(y0 * image.height); y < Math.ceil(y1 * image.height); ++y) {
        for (let x = Math.floor(x0 * image.width); x < Math.ceil(x1 * image.width); ++x) {
          const i = 4 * (y * image.width + x);
          for (let c = 0; c < 3; ++c) sum[c] += data[i + c];
          ++count;
        }
      }
      return sum.map((v) => Math.round(v / Math.max(1, count)));
    });
    return { width: image.width, height: image.height, colours: colours.size, averages };
  }, [png.toString('base64'), regions]);
}
