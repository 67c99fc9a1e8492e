// Plays the web build in headless Chromium as a phone would: loads the page, looks at the start menu,
// taps to start, holds to run, changes the stored level and reloads; then, in a fresh browser profile,
// a corrupt store and the mouse.
//
//   node tests/web/browser-test.mjs BUILD_DIR [SHOT_DIR]
//
// Exits 0 when every check passed, 1 when one failed (its name and what was seen are printed, with a
// screenshot in SHOT_DIR), 77 when BUILD_DIR holds no web build.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [buildArgument, shotArgument] = process.argv.slice(2);
const BUILD_DIR = path.resolve(buildArgument ?? path.join(ROOT, 'build-web'));
const SHOT_DIR = path.resolve(shotArgument ?? os.tmpdir());
fs.mkdirSync(SHOT_DIR, { recursive: true });
// A phone in portrait; 9:16 like the game's frame, so the interface fills the canvas exactly.
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 450, height: 800 }, deviceScaleFactor: 1 };
const REFERENCE = { width: 1080, height: 1920 };  // the interface's layout units
const NEXT_LEVEL_BUTTON = { x: 320, y: 1620 };  // the debug panel's ">", from the bottom left
const STORE_KEY = 'archers.store';
const WAIT = 20000;  // ms for anything the game should do within a few frames or a load

if (!fs.existsSync(path.join(BUILD_DIR, 'archers.js'))) {
  console.log(`no web build in ${BUILD_DIR} (build it with ./web.sh --no-serve); skipped`);
  process.exit(77);
}

const { chromium } = await import('playwright-core').catch(() => {
  console.log('FAIL - playwright-core is not installed in tests/web (tests/web/setup.sh installs it)');
  process.exit(1);
});

let passed = 0;
let failed = 0;

class CheckFailure extends Error {}
function expect(condition, seen) {
  if (!condition) throw new CheckFailure(seen);
}

// Runs the checks of one page in order; after the first failure the rest of them are not run.
async function flow(page, checks) {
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

// What the page reports; problems are console errors, uncaught exceptions and failed requests.
function watch(page) {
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

const state = (page) => page.evaluate(() => window.archers.state());
const show = (value) => JSON.stringify(value);

async function waitForState(page, what, predicate) {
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
async function afterGameSeconds(page, seconds, from) {
  const start = (from ?? (await state(page))).seconds;
  return waitForState(page, `${seconds} s of game time`, (s) => s.seconds >= start + seconds);
}

async function load(page, url) {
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

// CSS pixels of a point of the interface given in layout units from the bottom left.
async function toPage(page, point) {
  const { width, height } = await page.locator('canvas').boundingBox();
  const scale = Math.min(width / REFERENCE.width, height / REFERENCE.height);
  const left = (width - REFERENCE.width * scale) / 2;
  const bottom = (height - REFERENCE.height * scale) / 2;
  return { x: left + point.x * scale, y: height - bottom - point.y * scale };
}

// Colour statistics of the canvas as the page shows it, the screenshot decoded by the browser itself.
async function canvasColours(page) {
  const png = await page.locator('canvas').screenshot();
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) colours.add((data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4);
    // The top twentieth, the debug panel's corner left out.
    const top = [0, 0, 0];
    let count = 0;
    for (let y = 0; y < image.height / 20; ++y) {
      for (let x = Math.floor(image.width / 2); x < image.width; ++x) {
        const i = 4 * (y * image.width + x);
        for (let c = 0; c < 3; ++c) top[c] += data[i + c];
        ++count;
      }
    }
    return { width: image.width, height: image.height, colours: colours.size, top: top.map((v) => Math.round(v / count)) };
  }, png.toString('base64'));
}

const timeLimit = setTimeout(() => {
  console.log('FAIL - the browser test did not finish within 110 s');
  process.exit(1);
}, 110000);

const { server, url } = await startServer();
// The testers' level panel is shown only when the address asks for it.
const debugUrl = `${url}?debug`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});
try {
  const phone = await (await browser.newContext(PHONE)).newPage();
  const seen = watch(phone);
  const touch = await phone.context().newCDPSession(phone);
  let distance = 0;
  await flow(phone, [
    ['the page loads and the game starts', async () => {
      const s = await load(phone, debugUrl);
      expect(s.level === 1 && !s.playing, `a fresh profile should wait in the menu of level 1; state ${show(s)}`);
      expect(seen.problems.length === 0, seen.problems.join('; '));
      const silent = seen.warnings.find((w) => w.includes('no sound'));
      expect(!silent, `headless Chromium has Web Audio, yet: ${silent}`);
    }],
    ['the canvas fills the page at the device pixel ratio', async () => {
      const size = await phone.evaluate(() => {
        const c = document.querySelector('canvas');
        return { width: c.width, height: c.height, scrollable: document.documentElement.scrollHeight > innerHeight };
      });
      expect(size.width === 720 && size.height === 1280 && !size.scrollable,
             `expected a 720 x 1280 canvas on a 360 x 640 page at ratio 2, no scrolling; saw ${show(size)}`);
    }],
    ['the start menu is drawn', async () => {
      await phone.waitForTimeout(300);
      const colours = await canvasColours(phone);
      const [r, g, b] = colours.top;
      expect(colours.colours >= 40, `only ${colours.colours} colours on the canvas: ${show(colours)}`);
      expect(b > 200 && b > r + 40 && g > r, `the top of the canvas should be sky blue; it is rgb(${r}, ${g}, ${b})`);
      expect(!(await phone.locator('#status').isVisible()), 'the loading text is still shown');
    }],
    ['a tap starts the level', async () => {
      await phone.touchscreen.tap(180, 320);
      await waitForState(phone, 'play after a tap', (s) => s.playing);
    }],
    ['the tutorial stops play until the screen is held', async () => {
      const s = await waitForState(phone, 'the tutorial of a first game', (s) => s.panel === 'tutorial');
      await phone.waitForTimeout(300);
      const later = await state(phone);
      expect(later.seconds === s.seconds, `game time ran on under the tutorial: ${show(s)} then ${show(later)}`);
      distance = later.leaderDistance;
    }],
    ['holding runs the crowd forward and letting go stops it', async () => {
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 180, y: 450 }] });
      await waitForState(phone, `a run from ${distance.toFixed(2)} while held, the tutorial closed`,
                         (s) => s.leaderDistance > distance + 2 && s.panel === '');
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      // Measured in game time, so that a slow machine's long frames cannot pass for a stop.
      const released = await afterGameSeconds(phone, 0.1);
      const later = await afterGameSeconds(phone, 0.5, released);
      expect(later.leaderDistance - released.leaderDistance < 0.01,
             `released, the leader still went from ${released.leaderDistance.toFixed(2)} to ` +
             `${later.leaderDistance.toFixed(2)} in ${(later.seconds - released.seconds).toFixed(2)} s of game time`);
    }],
    ['the debug panel\'s next level is stored and survives a reload', async () => {
      const button = await toPage(phone, NEXT_LEVEL_BUTTON);
      await phone.touchscreen.tap(button.x, button.y);
      await waitForState(phone, 'level 2 after a tap on ">"', (s) => s.level === 2);
      const stored = await phone.evaluate((key) => localStorage.getItem(key), STORE_KEY);
      expect(JSON.parse(stored ?? '{}').currentLevel === 2, `the page's storage holds ${stored}`);
      const s = await load(phone, debugUrl);
      expect(s.level === 2 && !s.playing, `after the reload the state is ${show(s)}`);
    }],
    ['no error while playing', async () => {
      expect(seen.problems.length === 0, seen.problems.join('; '));
    }],
  ]);

  const corruptText = '{"currentLevel": 3, ';
  const desktop = await (await browser.newContext(DESKTOP)).newPage();
  const desktopSeen = watch(desktop);
  await desktop.addInitScript(([key, text]) => localStorage.setItem(key, text), [STORE_KEY, corruptText]);
  await flow(desktop, [
    ['a corrupt store is set aside with a warning and the game starts fresh', async () => {
      const s = await load(desktop, url);
      expect(s.level === 1, `a corrupt store should give level 1; state ${show(s)}`);
      const aside = await desktop.evaluate((key) => localStorage.getItem(`${key}.corrupt`), STORE_KEY);
      expect(aside === corruptText, `'${STORE_KEY}.corrupt' holds ${show(aside)}`);
      const warning = desktopSeen.warnings.find((w) => w.includes(`'${STORE_KEY}.corrupt'`));
      expect(warning?.includes('not valid JSON'), `warnings: ${show(desktopSeen.warnings)}`);
    }],
    ['the mouse starts and runs too', async () => {
      await desktop.mouse.click(225, 400);
      const started = await waitForState(desktop, 'play after a click', (s) => s.playing);
      await desktop.mouse.move(225, 500);
      await desktop.mouse.down();
      await waitForState(desktop, `a run from ${started.leaderDistance.toFixed(2)} while the button is held`,
                         (s) => s.leaderDistance > started.leaderDistance + 2);
      await desktop.mouse.up();
      expect(desktopSeen.problems.length === 0, desktopSeen.problems.join('; '));
    }],
  ]);
} finally {
  await browser.close();
  server.kill();
  clearTimeout(timeLimit);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
