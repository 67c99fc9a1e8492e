// The web build as an installed app, in headless Chromium: its manifest and icons, a start with the
// network cut off after one visit, a host that sends no isolation headers, a new build taking the place
// of the old one's files with the stored progress kept, and the hint for a phone held sideways.
//
//   node tests/web/install-test.mjs BUILD_DIR [SHOT_DIR [CMAKE]]
//
// Serves a copy of the build's page, so that a second build can be made from it. Exits 0 when every
// check passed, 1 when one failed, 77 when BUILD_DIR holds no web build.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
  ROOT, STORE_KEY, WAIT, expect, finish, flow, folders, launchBrowser, load, show, startServer, watch,
} from './harness.mjs';

const { build: BUILD_DIR, shots: SHOT_DIR } = folders();
const CMAKE = process.argv[4] ?? 'cmake';
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SIDEWAYS = { ...PHONE, viewport: { width: 844, height: 390 } };
const WORKER = 'service-worker.js';

// The worker's files with their SHA-256, and its version, as the build wrote them.
function buildOf(folder) {
  const text = fs.readFileSync(path.join(folder, WORKER), 'utf8');
  const files = Object.fromEntries([...text.matchAll(/'([^']+)': '([0-9a-f]{64})'/g)].map((m) => [m[1], m[2]]));
  return { version: /const VERSION = '(\w+)'/.exec(text)[1], files };
}

// A second build of the page: another index.html, and the worker written for it as the build does.
function makeSecondBuild(folder, marker) {
  const page = path.join(folder, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</body>', `<!-- ${marker} -->\n</body>`));
  execFileSync(CMAKE, [`-DFOLDER=${folder}`, `-DFILES=${Object.keys(buildOf(folder).files).join(',')}`,
                       `-DTEMPLATE=${path.join(ROOT, 'app/web', WORKER)}`, `-DOUTPUT=${path.join(folder, WORKER)}`,
                       '-P', path.join(ROOT, 'app/web/WriteServiceWorker.cmake')]);
}

// What the page's service worker has done: its state, whether it controls the page, the caches it keeps.
const workerState = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return {
    active: registration?.active?.state ?? null,
    waiting: registration?.waiting?.state ?? null,
    controlled: Boolean(navigator.serviceWorker.controller),
    caches: await caches.keys(),
  };
});

async function waitForWorker(page, what, predicate) {
  const deadline = Date.now() + WAIT;
  let last;
  while (Date.now() < deadline) {
    last = await workerState(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  expect(false, `${what} did not happen within ${WAIT / 1000} s; the worker: ${show(last)}`);
}

// The SHA-256 of every file in the page's one cache.
const cachedHashes = (page) => page.evaluate(async () => {
  const [name] = await caches.keys();
  const cache = await caches.open(name);
  const hashes = {};
  for (const request of await cache.keys()) {
    const digest = await crypto.subtle.digest('SHA-256', await (await cache.match(request)).arrayBuffer());
    hashes[new URL(request.url).pathname.slice(1)] =
      Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  }
  return hashes;
});

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'archers-page-'));
const first = buildOf(BUILD_DIR);
for (const name of [...Object.keys(first.files), WORKER]) fs.copyFileSync(path.join(BUILD_DIR, name), path.join(folder, name));

const browser = await launchBrowser(120);
const { server, url } = await startServer(folder);
const plain = await startServer(folder, '--no-isolation');
try {
  const phone = await (await browser.newContext(PHONE)).newPage();
  const seen = watch(phone);
  await flow(phone, SHOT_DIR, [
    ['the manifest names the app, in portrait and full screen', async () => {
      await load(phone, url);
      const manifest = await phone.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        return { ...(await (await fetch(link.href)).json()), base: link.href };
      });
      const start = new URL(manifest.start_url, manifest.base).href;
      expect(manifest.name === 'Archers' && manifest.short_name && start === url &&
             ['fullscreen', 'standalone'].includes(manifest.display) && manifest.orientation === 'portrait' &&
             /^#[0-9a-f]{6}$/i.test(manifest.theme_color) && /^#[0-9a-f]{6}$/i.test(manifest.background_color),
             `the manifest: ${show(manifest)}`);
      const sizes = (purpose) => manifest.icons.filter((i) => (i.purpose ?? 'any').split(' ').includes(purpose))
        .map((i) => i.sizes);
      expect(['192x192', '512x512'].every((s) => sizes('any').includes(s)) && sizes('maskable').length > 0,
             `icons for any use ${show(sizes('any'))}, maskable ${show(sizes('maskable'))}`);
    }],
    ['every icon decodes at its size; the maskable and apple-touch icons are opaque to the edges', async () => {
      const icons = await phone.evaluate(async () => {
        const manifestLink = document.querySelector('link[rel=manifest]').href;
        const manifest = await (await fetch(manifestLink)).json();
        const listed = manifest.icons.map((i) => ({ ...i, src: new URL(i.src, manifestLink).href }));
        const touch = document.querySelector('link[rel=apple-touch-icon]').href;
        const favicon = document.querySelector('link[rel=icon]').href;
        listed.push({ src: touch, sizes: '180x180', purpose: 'maskable' }, { src: favicon });
        return Promise.all(listed.map(async (icon) => {
          const image = await createImageBitmap(await (await fetch(icon.src)).blob());
          const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
          context.drawImage(image, 0, 0);
          const corner = context.getImageData(0, 0, 1, 1).data[3];
          return { ...icon, decoded: `${image.width}x${image.height}`, corner };
        }));
      });
      for (const icon of icons) {
        expect(icon.sizes ? icon.decoded === icon.sizes : /^(\d+)x\1$/.test(icon.decoded),
               `${icon.src} decodes at ${icon.decoded}, declared ${icon.sizes ?? 'square'}`);
        expect(icon.purpose !== 'maskable' || icon.corner === 255, `${icon.src} has alpha ${icon.corner} in its corner`);
      }
    }],
    ['the first tap asks for full screen', async () => {
      await phone.touchscreen.tap(195, 422);
      await phone.waitForFunction(() => document.fullscreenElement, null, { timeout: WAIT });
    }],
    ['after one visit the game starts with the network cut off', async () => {
      await waitForWorker(phone, 'the service worker\'s install', (w) => w.active === 'activated');
      await phone.context().setOffline(true);
      const s = await load(phone, url, () => phone.reload());
      await phone.context().setOffline(false);
      expect(s.level === 1, `offline, the state is ${show(s)}`);
      const problems = seen.problems.filter((p) => !p.includes(WORKER));
      expect(problems.length === 0, problems.join('; '));
    }],
  ]);

  const sideways = await (await browser.newContext(SIDEWAYS)).newPage();
  await flow(sideways, SHOT_DIR, [
    ['a phone held sideways is asked to turn; upright, the game plays', async () => {
      await sideways.goto(url);
      await sideways.locator('#turn').waitFor({ state: 'visible', timeout: WAIT });
      expect(!(await sideways.locator('canvas').isVisible()), 'the canvas shows beside the hint');
      await sideways.setViewportSize(PHONE.viewport);
      await load(sideways, url, async () => {});
      expect(!(await sideways.locator('#turn').isVisible()), 'the hint stays upright');
    }],
  ]);

  const isolating = await (await browser.newContext(PHONE)).newPage();
  const isolatingSeen = watch(isolating);
  await flow(isolating, SHOT_DIR, [
    ['a host without the isolation headers still gets a running game', async () => {
      const sent = (await fetch(plain.url)).headers;
      expect(!sent.has('cross-origin-opener-policy') && !sent.has('cross-origin-embedder-policy'),
             `the plain server sent ${show([...sent])}`);
      await load(isolating, plain.url);
      const page = await isolating.evaluate(() => ({
        isolated: crossOriginIsolated, controlled: Boolean(navigator.serviceWorker.controller),
      }));
      expect(page.isolated && page.controlled, `the page: ${show(page)}`);
      expect(isolatingSeen.problems.length === 0, isolatingSeen.problems.join('; '));
    }],
  ]);

  const updating = await (await browser.newContext(PHONE)).newPage();
  const updatingSeen = watch(updating);
  updating.on('console', (m) => { if (m.text().startsWith('DBG')) console.log(m.text()); });
  const marker = 'the second build';
  await flow(updating, SHOT_DIR, [
    ['a new build\'s files replace the old cache at the next start, the progress kept', async () => {
      // Progress stored before the first start of the game, and only then.
      await updating.addInitScript((key) => {
        if (sessionStorage.getItem('seeded')) return;
        localStorage.setItem(key, '{"currentLevel": 2}');
        sessionStorage.setItem('seeded', '1');
      }, STORE_KEY);
      await load(updating, url);
      await waitForWorker(updating, 'the first build\'s install', (w) => w.active === 'activated');
      makeSecondBuild(folder, marker);
      const second = buildOf(folder);
      expect(second.version !== first.version, `the second build kept the version ${first.version}`);

      // The start that finds the new build fetches it whole and drops the old one's files.
      await load(updating, url, () => updating.reload());
      const worker = await waitForWorker(updating, 'the old cache\'s removal',
                                         (w) => w.caches.length === 1 && w.caches[0] !== `archers-${first.version}`);
      expect(show(worker.caches) === show([`archers-${second.version}`]), `the caches: ${show(worker.caches)}`);
      const s = await load(updating, url, () => updating.reload());
      expect((await updating.content()).includes(marker), 'the next start still shows the first build');
      const cached = await cachedHashes(updating);
      expect(show(cached) === show(second.files), `cached ${show(cached)}, built ${show(second.files)}`);
      const stored = await updating.evaluate((key) => localStorage.getItem(key), STORE_KEY);
      expect(s.level === 2 && JSON.parse(stored).currentLevel === 2, `after the update ${show(s)}, stored ${stored}`);
      expect(updatingSeen.problems.length === 0, updatingSeen.problems.join('; '));
    }],
  ]);
} finally {
  await browser.close();
  server.kill();
  plain.server.kill();
  fs.rmSync(folder, { recursive: true, force: true });
}
finish();
