// The level editor of the web build in headless Chromium: opens ?edit=1, drags a point group of the road
// with the mouse, saves, and checks the level kept in local storage against the built-in one; then opens
// the kept copy again.
//
//   node tests/web/editor-test.mjs BUILD_DIR [SHOT_DIR]
//
// Exits 0 when every check passed, 1 when one failed (with a screenshot in SHOT_DIR), 77 when BUILD_DIR
// holds no web build.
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
const WAIT = 20000;
const GROUP = 1;  // the point group dragged

if (!fs.existsSync(path.join(BUILD_DIR, 'archers.js'))) {
  console.log(`no web build in ${BUILD_DIR} (build it with ./web.sh --no-serve); skipped`);
  process.exit(77);
}
const { chromium } = await import('playwright-core').catch(() => {
  console.log('FAIL - playwright-core is not installed in tests/web (tests/web/setup.sh installs it)');
  process.exit(1);
});

const server = spawn(process.execPath, [path.join(ROOT, 'tools/serve-web.js'), BUILD_DIR, '--port', '0'], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const url = await new Promise((resolve, reject) => {
  server.stdout.on('data', (chunk) => {
    const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
    if (found) resolve(found[0]);
  });
  server.on('exit', (code) => reject(new Error(`the server exited with ${code}`)));
});
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});
const page = await (await browser.newContext({ viewport: { width: 390, height: 844 } })).newPage();
const problems = [];
page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });

const editor = () => page.evaluate(() => window.archers?.editor?.() ?? null);
async function waitFor(what, predicate) {
  const deadline = Date.now() + WAIT;
  let last;
  while (Date.now() < deadline) {
    last = await editor();
    if (last && predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`${what} did not happen within ${WAIT / 1000} s; editor ${JSON.stringify(last)}`);
}
const groupOf = (text) =>
  JSON.parse(text).objects.find((o) => o.template === 'Track').components.Curve3D.positionCurve.PointGroups[GROUP];

let failed = 0;
async function check(name, run) {
  if (failed) return console.log(`not run - ${name}`);
  try {
    await run();
    console.log(`ok - ${name}`);
  } catch (error) {
    failed++;
    const shot = path.join(SHOT_DIR, `web-editor-${name.replace(/\W+/g, '-')}.png`);
    await page.screenshot({ path: shot }).catch(() => {});
    console.log(`FAIL - ${name}: ${error.message}\n  screenshot: ${shot}`);
  }
}

const builtIn = groupOf(fs.readFileSync(path.join(ROOT, 'levels/Level1.json'), 'utf8'));
let state, savedGroup;
try {
  await check('?edit=1 opens the built-in level 1 in the editor', async () => {
    await page.goto(`${url}?edit=1`);
    state = await waitFor('the editor', (s) => s.groups.length > GROUP && s.groups[GROUP] && s.buttons.Save);
    if (state.key !== 'archers.edit.Level1.json') throw new Error(`kept under ${state.key}`);
  });
  await check('a point group dragged with the mouse and saved lands in local storage', async () => {
    const [x, y] = state.groups[GROUP];
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (let step = 1; step <= 8; ++step) {
      await page.mouse.move(x + 8 * step, y);
      await page.waitForTimeout(50);
    }
    await page.mouse.up();
    await waitFor('the point under the mouse', (s) => Math.abs(s.groups[GROUP][0] - (x + 64)) < 8);
    const [sx, sy] = (await editor()).buttons.Save;
    await page.mouse.click(sx, sy);
    const saved = await waitFor('the save', (s) => s.status.startsWith('saved'));
    const text = await page.evaluate((key) => localStorage.getItem(key), saved.key);
    if (!text) throw new Error('nothing kept in local storage');
    const moved = groupOf(text);
    savedGroup = moved;
    const dx = moved.position[0] - builtIn.position[0];
    if (!(Math.abs(dx) > 1)) throw new Error(`group ${GROUP} moved by ${dx} across: ${JSON.stringify(moved)}`);
    if (Math.abs(moved.position[1] - builtIn.position[1]) > 1e-3) throw new Error('the drag changed the height');
  });
  await check('a reload opens the kept copy', async () => {
    await page.reload();
    const again = await waitFor('the editor again', (s) => s.places.length > GROUP);
    // The track stands at the origin, so its points are where the file puts them.
    const place = again.places[GROUP];
    if (savedGroup.position.some((v, i) => Math.abs(v - place[i]) > 1e-3))
      throw new Error(`group ${GROUP} at ${place} after the reload, saved at ${savedGroup.position}`);
    if (problems.length) throw new Error(problems.join('; '));
  });
} finally {
  await browser.close();
  server.kill();
}
process.exit(failed ? 1 : 0);
