// What the browser tests share: the web build served by tools/serve-web.js, headless Chromium, checks
// run in order per page, and the game's state as the page reports it.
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

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [buildArgument, shotArgument] = process.argv.slice(2);
const BUILD_DIR = path.resolve(buildArgument ?? path.join(ROOT, 'build-web'));
const SHOT_DIR = path.resolve(shotArgument ?? os.tmpdir());
const WAIT = 20000;  // ms for anything the game should do within a few frames or a load

let passed = 0;
let failed = 0;

export class CheckFailure extends Error {}
export function expect(condition, seen) {
  if (!condition) throw new CheckFailure(seen);
}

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

// The server script the page is hosted with, on a free port.
async function startServer() {
  const server = spawn(process.execPath, [path.join(ROOT, 'tools/serve-web.js'), BUILD_DIR, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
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
// `run(browser, url)` runs the checks; then the browser and the server are closed and the process exits
// with the outcome, or with 1 once `seconds` have passed.
export async function runBrowserTest(seconds, run) {
  if (!fs.existsSync(path.join(BUILD_DIR, 'archers.js'))) {
    console.log(`no web build in ${BUILD_DIR} (build it with ./web.sh --no-serve); skipped`);
    process.exit(77);
  }
  fs.mkdirSync(SHOT_DIR, { recursive: true });
  const { chromium } = await import('playwright-core').catch(() => {
    console.log('FAIL - playwright-core is not installed in tests/web (tests/web/setup.sh installs it)');
    process.exit(1);
  });
  const timeLimit = setTimeout(() => {
    console.log(`FAIL - the browser test did not finish within ${seconds} s`);
    process.exit(1);
  }, seconds * 1000);
  const { server, url } = await startServer();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  try {
    await run(browser, url);
  } finally {
    await browser.close();
    server.kill();
    clearTimeout(timeLimit);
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

export const state = (page) => page.evaluate(() => window.archers.state());
export const show = (value) => JSON.stringify(value);

export async function waitForState(page, what, predicate) {
  const deadline = Date.now() + WAIT;
  let last;
  while (Date.now() < deadline) {
    last = await state(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new CheckFailure(`${what} did not happen within ${WAIT / 1000} s; state ${show(last)}`);
}

// The state once `seconds` of game time have passed since `from` (or now).
export async function afterGameSeconds(page, seconds, from) {
  const start = (from ?? (await state(page))).seconds;
  return waitForState(page, `${seconds} s of game time`, (s) => s.seconds >= start + seconds);
}

export async function load(page, url) {
  await page.goto(url);
  // Running, or a message from the page on why not.
  const running = await page
    .waitForFunction(() => window.archers || /stopped|must be served/.test(document.getElementById('status').textContent),
                     null, { timeout: WAIT })
    .then(() => page.evaluate(() => Boolean(window.archers)), () => false);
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
