// The level editor of the web build in headless Chromium: opens ?edit=1, drags a point group of the road
// with the mouse, saves, and checks the level kept in local storage against the built-in one; then opens
// the kept copy again.
//
//   node tests/web/editor-test.mjs BUILD_DIR [SHOT_DIR]
import fs from 'node:fs';
import path from 'node:path';

import { ROOT, expect, flow, runBrowserTest, show, waitUntil, watch } from './harness.mjs';

const GROUP = 1;  // the point group dragged

const editor = (page) => page.evaluate(() => window.archers?.editor?.() ?? null);
const waitForEditor = (page, what, predicate) => waitUntil(page, what, editor, (s) => s && predicate(s));
const groupOf = (text) =>
  JSON.parse(text).objects.find((o) => o.template === 'Track').components.Curve3D.positionCurve.PointGroups[GROUP];

await runBrowserTest(110, async (browser, url) => {
  const page = await (await browser.newContext({ viewport: { width: 390, height: 844 } })).newPage();
  const seen = watch(page);
  const builtIn = groupOf(fs.readFileSync(path.join(ROOT, 'levels/Level1.json'), 'utf8'));
  let opened, savedGroup;
  await flow(page, [
    ['?edit=1 opens the built-in level 1 in the editor', async () => {
      await page.goto(`${url}?edit=1`);
      opened = await waitForEditor(page, 'the editor', (s) => s.groups.length > GROUP && s.groups[GROUP] && s.buttons.Save);
      expect(opened.key === 'archers.edit.Level1.json', `kept under ${opened.key}`);
    }],
    ['a point group dragged with the mouse and saved lands in local storage', async () => {
      const [x, y] = opened.groups[GROUP];
      await page.mouse.move(x, y);
      await page.mouse.down();
      for (let step = 1; step <= 8; ++step) {
        await page.mouse.move(x + 8 * step, y);
        await page.waitForTimeout(50);
      }
      await page.mouse.up();
      await waitForEditor(page, 'the point under the mouse', (s) => Math.abs(s.groups[GROUP][0] - (x + 64)) < 8);
      const [sx, sy] = (await editor(page)).buttons.Save;
      await page.mouse.click(sx, sy);
      const saved = await waitForEditor(page, 'the save', (s) => s.status.startsWith('saved'));
      const text = await page.evaluate((key) => localStorage.getItem(key), saved.key);
      expect(text, 'nothing kept in local storage');
      savedGroup = groupOf(text);
      const dx = savedGroup.position[0] - builtIn.position[0];
      expect(Math.abs(dx) > 1, `group ${GROUP} moved by ${dx} across: ${show(savedGroup)}`);
      expect(Math.abs(savedGroup.position[1] - builtIn.position[1]) <= 1e-3, 'the drag changed the height');
    }],
    ['a reload opens the kept copy', async () => {
      await page.reload();
      const again = await waitForEditor(page, 'the editor again', (s) => s.places.length > GROUP);
      // The track stands at the origin, so its points are where the file puts them.
      const place = again.places[GROUP];
      expect(savedGroup.position.every((v, i) => Math.abs(v - place[i]) <= 1e-3),
             `group ${GROUP} at ${place} after the reload, saved at ${savedGroup.position}`);
      expect(seen.problems.length === 0, seen.problems.join('; '));
    }],
  ]);
});
