// The interface over a whole phone screen taller than 9:16 (390 x 844 at pixel ratio 3, with a notch
// above and a home bar below): the HUD inside the safe area at the top, the tutorial's dimming over the
// whole screen; the testers' level panel only with ?debug.
//
//   node tests/web/layout-test.mjs BUILD_DIR [SHOT_DIR]
import { canvasColours, expect, flow, load, runBrowserTest, show, waitForState, watch } from './harness.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Headless Chromium has no notch: the page's safe-area probe is given the insets of one, and the page is
// told that its size changed, as a phone turning would.
const INSETS = { top: 47, bottom: 34 };
// The interface's frame: 1080 units across the safe area's width.
const UNIT = PHONE.viewport.width / 1080;
const LEVEL_PLATE = { left: 220, width: 640, top: 35, height: 170 };  // units from the frame's top left
const DEBUG_PANEL = { left: 20, top: 240, width: 360, height: 120 };

// A region in CSS pixels as fractions of the canvas.
const region = (x0, y0, x1, y1) => ({
  x0: x0 / PHONE.viewport.width, y0: y0 / PHONE.viewport.height,
  x1: x1 / PHONE.viewport.width, y1: y1 / PHONE.viewport.height,
});
// A strip inside a rect given in frame units from the safe area's top left, away from its text.
const inFrame = (rect) => region((rect.left + 10) * UNIT, INSETS.top + (rect.top + 15) * UNIT,
                                 (rect.left + 40) * UNIT, INSETS.top + (rect.top + rect.height - 15) * UNIT);
const isSky = ([r, g, b]) => b > 200 && b > r + 40;
const isPlate = ([r, g, b]) => b < 170 && b > r + 40 && r < 100;
const isDimmed = (colour) => colour.every((c) => c < 200);
// The level panel's grey "<" button.
const isButtonGrey = ([r, g, b]) => r > 100 && r < 180 && Math.abs(r - g) < 15 && b - r < 30 && b >= r;

await runBrowserTest(60, async (browser, url) => {
  const context = await browser.newContext(PHONE);
  const phone = await context.newPage();
  const seen = watch(phone);
  const notch = () => phone.evaluate(({ top, bottom }) => {
    const style = document.createElement('style');
    style.textContent = `#safe-area { padding: ${top}px 0 ${bottom}px 0 !important; }`;
    document.head.appendChild(style);
    window.dispatchEvent(new Event('resize'));
  }, INSETS);
  await flow(phone, [
    ['the level plate stands at the top, below the notch', async () => {
      await load(phone, url);
      await notch();
      await phone.waitForTimeout(300);
      const { averages: [band, plate, debug] } = await canvasColours(phone, [
        region(80, 4, 110, INSETS.top - 4), inFrame(LEVEL_PLATE), inFrame(DEBUG_PANEL),
      ]);
      expect(isSky(band), `the notch's band should show the sky, not the HUD; it is rgb(${band})`);
      expect(isPlate(plate), `the level plate should be ${LEVEL_PLATE.top} units below the notch; there is rgb(${plate})`);
      expect(!isButtonGrey(debug), `the level panel is shown without ?debug: rgb(${debug})`);
    }],
    ['the tutorial dims the whole screen, the bands above and below too', async () => {
      await phone.touchscreen.tap(195, 600);
      await waitForState(phone, 'the tutorial of a first game', (s) => s.panel === 'tutorial');
      await phone.waitForTimeout(300);
      const { averages } = await canvasColours(phone, [region(0, 0, 390, 6), region(0, 838, 390, 844)]);
      expect(averages.every(isDimmed), `the top and bottom edges should be dimmed; they are ${show(averages)}`);
    }],
    ['?debug shows the level panel under the level plate', async () => {
      await load(phone, `${url}?debug`);
      await notch();
      await phone.waitForTimeout(300);
      const { averages: [panel] } = await canvasColours(phone, [inFrame(DEBUG_PANEL)]);
      expect(isButtonGrey(panel), `no level panel with ?debug: rgb(${panel})`);
      expect(seen.problems.length === 0, seen.problems.join('; '));
    }],
  ]);
});
