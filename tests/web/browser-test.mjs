// Plays the web build in headless Chromium as a phone would: loads the page, looks at the start menu,
// taps to start, holds to run, changes the stored level and reloads; then, in a fresh browser profile,
// a corrupt store and the mouse.
//
//   node tests/web/browser-test.mjs BUILD_DIR [SHOT_DIR]
//
// Exits 0 when every check passed, 1 when one failed (its name and what was seen are printed, with a
// screenshot in SHOT_DIR), 77 when BUILD_DIR holds no web build.
import {
  STORE_KEY, afterGameSeconds, canvasColours, expect, flow, load, runBrowserTest, show, state, waitForState, watch,
} from './harness.mjs';

// A phone in portrait; 9:16 like the game's frame, so the interface fills the canvas exactly.
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 450, height: 800 }, deviceScaleFactor: 1 };
const REFERENCE = { width: 1080, height: 1920 };  // the interface's layout units
const NEXT_LEVEL_BUTTON = { x: 320, y: 1620 };  // the debug panel's ">", from the bottom left

// CSS pixels of a point of the interface given in layout units from the bottom left.
async function toPage(page, point) {
  const { width, height } = await page.locator('canvas').boundingBox();
  const scale = Math.min(width / REFERENCE.width, height / REFERENCE.height);
  const left = (width - REFERENCE.width * scale) / 2;
  const bottom = (height - REFERENCE.height * scale) / 2;
  return { x: left + point.x * scale, y: height - bottom - point.y * scale };
}

await runBrowserTest(110, async (browser, url) => {
  // The testers' level panel is shown only when the address asks for it.
  const debugUrl = `${url}?debug`;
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
      // The top twentieth at the right, beside the level plate.
      const colours = await canvasColours(phone, [{ x0: 0.85, y0: 0, x1: 1, y1: 0.05 }]);
      const [r, g, b] = colours.averages[0];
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
  await phone.context().close();  // so that its game does not slow the next page's on a busy machine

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
});
