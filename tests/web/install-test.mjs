// The web build as an installed app, in headless Chromium: its manifest and icons, full screen on the
// first tap, a start with the network cut off after one visit, the hint for a phone held sideways, and a
// host that sends no isolation headers.
//
//   node tests/web/install-test.mjs BUILD_DIR [SHOT_DIR]
//
// Exits 0 when every check passed, 1 when one failed, 77 when BUILD_DIR holds no web build.
import {
  WAIT, expect, finish, flow, folders, launchBrowser, load, show, startServer, watch,
} from './harness.mjs';

const { build: BUILD_DIR, shots: SHOT_DIR } = folders();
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

const browser = await launchBrowser(120);
const { server, url } = await startServer(BUILD_DIR);
const plain = await startServer(BUILD_DIR, '--no-isolation');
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

} finally {
  await browser.close();
  server.kill();
  plain.server.kill();
}
finish();
