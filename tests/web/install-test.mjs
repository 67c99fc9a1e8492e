// The web build as an installed app, in headless Chromium: its manifest and icons, full screen on the
// first tap, a start with the network cut off after one visit, the hint for a phone held sideways, a host
// that sends no isolation headers, and a new build taking the place of the old one's files.
//
//   node tests/web/install-test.mjs BUILD_DIR [SHOT_DIR [CMAKE]]
//
// The update is played on a copy of the build's page, in which a second build is written as the build
// writes its files.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
  BUILD_DIR, ROOT, STORE_KEY, WAIT, expect, flow, load, runBrowserTest, show, startServer, waitUntil, watch,
} from './harness.mjs';

const CMAKE = process.argv[4] ?? 'cmake';
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SIDEWAYS = { ...PHONE, viewport: { width: 844, height: 390 } };
const WORKER = 'service-worker.js';

// What the page's service worker has done: its state and the caches it keeps.
const workerState = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return {
    active: registration?.active?.state ?? null,
    caches: await caches.keys(),
  };
});

// The worker's files with their SHA-256, and its version, as the build wrote them into `folder`.
function buildIn(folder) {
  const text = fs.readFileSync(path.join(folder, WORKER), 'utf8');
  const files = Object.fromEntries([...text.matchAll(/'([^']+)': '([0-9a-f]{64})'/g)].map((m) => [m[1], m[2]]));
  return { version: /const VERSION = '(\w+)'/.exec(text)[1], files };
}

// Writes the page's files into `folder` as a build named `name`: its page and its game script say so
// (archersBuild in each), and the worker is written for them as the build writes it.
function writeBuild(folder, name) {
  const names = Object.keys(buildIn(BUILD_DIR).files);
  for (const file of names) fs.copyFileSync(path.join(BUILD_DIR, file), path.join(folder, file));
  const stamp = (file, edit) => fs.writeFileSync(path.join(folder, file), edit(fs.readFileSync(path.join(folder, file), 'utf8')));
  stamp('index.html', (text) => text.replace('</head>', `<meta name="archers-build" content="${name}">\n</head>`));
  stamp('archers.js', (text) => `${text}\nself.archersBuild = '${name}';\n`);
  execFileSync(CMAKE, [`-DFOLDER=${folder}`, `-DFILES=${names.join(',')}`,
                       `-DTEMPLATE=${path.join(ROOT, 'app/web', WORKER)}`, `-DOUTPUT=${path.join(folder, WORKER)}`,
                       '-P', path.join(ROOT, 'app/web/WriteServiceWorker.cmake')]);
  return buildIn(folder);
}

// The build whose files the page runs, by its page and by its game script.
const runningBuild = (page) => page.evaluate(() => ({
  page: document.querySelector('meta[name=archers-build]')?.content, script: self.archersBuild,
}));

// The SHA-256 of every file in each of the page's caches.
const cachedFiles = (page) => page.evaluate(async () => {
  const found = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    found[name] = {};
    for (const request of await cache.keys()) {
      const digest = await crypto.subtle.digest('SHA-256', await (await cache.match(request)).arrayBuffer());
      found[name][new URL(request.url).pathname.slice(1)] =
        Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
    }
  }
  return found;
});

const everythingStored = (page) => page.evaluate(() => ({ ...localStorage }));

await runBrowserTest(140, async (browser, url) => {
  const plain = await startServer(BUILD_DIR, '--no-isolation');
  const phone = await (await browser.newContext(PHONE)).newPage();
  const seen = watch(phone);
  await flow(phone, [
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
      await waitUntil(phone, 'the service worker\'s install', workerState, (w) => w.active === 'activated');
      await phone.context().setOffline(true);
      const s = await load(phone, url, () => phone.reload());
      await phone.context().setOffline(false);
      expect(s.level === 1, `offline, the state is ${show(s)}`);
      const problems = seen.problems.filter((p) => !p.includes(WORKER));
      expect(problems.length === 0, problems.join('; '));
    }],
  ]);
  // Each page is closed after its checks: its game would slow the next page's on a busy machine.
  await phone.context().close();

  const sideways = await (await browser.newContext(SIDEWAYS)).newPage();
  await flow(sideways, [
    ['a phone held sideways is asked to turn; upright, the game plays', async () => {
      await sideways.goto(url);
      await sideways.locator('#turn').waitFor({ state: 'visible', timeout: WAIT });
      expect(!(await sideways.locator('canvas').isVisible()), 'the canvas shows beside the hint');
      await sideways.setViewportSize(PHONE.viewport);
      await load(sideways, url, async () => {});
      expect(!(await sideways.locator('#turn').isVisible()), 'the hint stays upright');
    }],
  ]);
  await sideways.context().close();

  const isolating = await (await browser.newContext(PHONE)).newPage();
  const isolatingSeen = watch(isolating);
  await flow(isolating, [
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
  await isolating.context().close();

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'archers-page-'));
  process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
  writeBuild(folder, 'first');
  const host = await startServer(folder);
  const updating = await (await browser.newContext(PHONE)).newPage();
  const updatingSeen = watch(updating);
  // Progress stored before the first start of the game, and only then.
  await updating.addInitScript((key) => {
    if (sessionStorage.getItem('seeded')) return;
    localStorage.setItem(key, '{"currentLevel": 2}');
    sessionStorage.setItem('seeded', '1');
  }, STORE_KEY);
  const script = path.join(folder, 'archers.js');
  let first, second, stored;
  await flow(updating, [
    ['a new build caught halfway through its upload leaves the old one playing, whole', async () => {
      await load(updating, host.url);
      await waitUntil(updating, 'the first build\'s install', workerState, (w) => w.active === 'activated');
      stored = await everythingStored(updating);
      first = { ...buildIn(folder), script: fs.readFileSync(script) };
      second = { ...writeBuild(folder, 'second'), script: fs.readFileSync(script) };
      fs.writeFileSync(script, first.script);  // the new worker is up, its game script not yet
      await load(updating, host.url, () => updating.reload());
      const running = await runningBuild(updating);
      expect(running.page === 'first' && running.script === 'first', `the page runs ${show(running)}`);
      const { caches } = await workerState(updating);
      expect(show(caches) === show([`archers-${first.version}`]), `the caches: ${show(caches)}`);
    }],
    ['the next start after a new build runs the new build\'s files, none of the old one\'s', async () => {
      fs.writeFileSync(script, second.script);
      // The page finds the new build when it starts, fetches it whole, then runs it.
      const s = await load(updating, host.url, () => updating.reload());
      const running = await runningBuild(updating);
      expect(running.page === 'second' && running.script === 'second', `the page runs ${show(running)}`);
      expect(s.level === 2, `after the update the state is ${show(s)}`);
    }],
    ['the old build\'s cache is gone; the new one holds exactly the new build\'s files', async () => {
      const cached = await cachedFiles(updating);
      const name = `archers-${second.version}`;
      expect(show(Object.keys(cached)) === show([name]), `the caches: ${show(Object.keys(cached))}`);
      const sorted = (files) => show(Object.entries(files).sort());
      expect(sorted(cached[name]) === sorted(second.files), `cached ${sorted(cached[name])}, built ${sorted(second.files)}`);
    }],
    ['the progress in local storage is untouched by the update', async () => {
      // Every entry stays; the game's own store counts the level's starts, its level is the same.
      const now = await everythingStored(updating);
      const level = (entries) => JSON.parse(entries[STORE_KEY]).currentLevel;
      expect(show(Object.keys(now)) === show(Object.keys(stored)) && level(now) === level(stored),
             `stored before the update ${show(stored)}, after ${show(now)}`);
      expect(updatingSeen.problems.length === 0, updatingSeen.problems.join('; '));
    }],
  ]);
});
