// What the browser tests share: the build's server, headless Chromium, checks run in order with a
// screenshot of the first failure, and the game's state as the page reports it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const WAIT = 20000;  // ms for anything the game should do within a few frames or a load
export const STORE_KEY = 'archers.store';

// BUILD_DIR and SHOT_DIR from the command line; exits 77 (skipped) when BUILD_DIR holds no web build.
export function folders() {
  const [buildArgument, shotArgument] = process.argv.slice(2);
  const build = path.resolve(buildArgument ?? path.join(ROOT, 'build-web'));
  const shots = path.resolve(shotArgument ?? os.tmpdir());
  if (!fs.existsSync(path.join(build, 'archers.js'))) {
    console.log(`no web build in ${build} (build it with ./web.sh --no-serve); skipped`);
    process.exit(77);
  }
  fs.mkdirSync(shots, { recursive: true });
  return { build, shots };
}

// Headless Chromium with WebGL2; the whole test fails after `seconds`.
export async function launchBrowser(seconds) {
  setTimeout(() => {
    console.log(`FAIL - the browser test did not finish within ${seconds} s`);
    process.exit(1);
  }, seconds * 1000).unref();
  const { chromium } = await import('playwright-core').catch(() => {
    console.log('FAIL - playwright-core is not installed in tests/web (tests/web/setup.sh installs it)');
    process.exit(1);
  });
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
}

let passed = 0;
let failed = 0;

export class CheckFailure extends Error {}
export function expect(condition, seen) {
  if (!condition) throw new CheckFailure(seen);
}

// Runs the checks of one page in order; after the first failure the rest of them are not run.
export async function flow(page, shots, checks) {
  for (const [index, [name, run]] of checks.entries()) {
    try {
      await run();
      ++passed;
      console.log(`ok - ${name}`);
    } catch (error) {
      ++failed;
      const shot = path.join(shots, `web-${name.replace(/\W+/g, '-')}.png`);
      await page.screenshot({ path: shot }).catch(() => {});
      const seen = error instanceof CheckFailure ? error.message : error.stack;
      console.log(`FAIL - ${name}: ${seen}\n  screenshot: ${shot}`);
      for (const [skipped] of checks.slice(index + 1)) console.log(`not run - ${skipped}`);
      return;
    }
  }
}

// Prints the count and exits 0 when every check passed.
export function finish() {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

// tools/serve-web.js serving `folder` on a free port, with its extra options.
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

// Waits for the game scene after a load or reload of the page (`navigate`, by default going to `url`).
export async function load(page, url, navigate = () => page.goto(url)) {
  await navigate();
  // Running, or a message from the page on why not; the page may reload itself once on the way.
  const deadline = Date.now() + WAIT;
  let running;
  while (running === undefined && Date.now() < deadline) {
    running = await page
      .evaluate(() => window.archers ? true
        : /stopped|must be served/.test(document.getElementById('status')?.textContent) ? false : undefined)
      .catch(() => undefined);  // between the documents of a reload
    if (running === undefined) await page.waitForTimeout(100);
  }
  if (!running) {
    const status = await page.locator('#status').textContent();
    throw new CheckFailure(`the game did not start; the page says '${status}'`);
  }
  return waitForState(page, 'the game scene', (s) => s.scene === 'SampleScene' && s.level > 0);
}
