// How long the page's main thread works per frame in a fight of level 10, played by the window's bot
// (?autopilot): Chromium's trace times each animation frame (the game's frame runs in one), and the test
// prints the 50th and 90th percentiles of the thread's own time (what the page costs, however busy the
// machine is) and of the wall time, against the goal of a 90th percentile within 3 ms.
//
//   node tests/web/frame-test.mjs BUILD_DIR [SHOT_DIR]
//
// Headless Chromium draws with SwiftShader at a few frames a second, and a slow frame runs several game
// steps; a phone at 60 frames a second runs one. So while the test measures, the page's clock moves on by
// one step per animation frame, and every frame measured is one step and one drawing.
import { STORE_KEY, expect, flow, load, runBrowserTest, show, state, waitForState, watch } from './harness.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const LEVEL = 10;
const FRAMES = 90;
const GOAL_MS = 3;

const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.floor(p * (values.length - 1))];

await runBrowserTest(150, async (browser, url) => {
  const page = await (await browser.newContext(PHONE)).newPage();
  const seen = watch(page);
  await page.addInitScript(([key, level]) => {
    localStorage.setItem(key, JSON.stringify({ currentLevel: level }));
    // Once paced, the page's clock moves on by one step of the game per animation frame.
    const now = performance.now.bind(performance);
    const frame = window.requestAnimationFrame.bind(window);
    let paced = null;
    window.pacedFrames = 0;
    window.paceOneStepPerFrame = () => { paced = now(); };
    performance.now = () => paced ?? now();
    window.requestAnimationFrame = (callback) => frame((time) => {
      if (paced !== null) {
        paced += 1000 / 60;
        ++window.pacedFrames;
      }
      callback(time);
    });
  }, [STORE_KEY, LEVEL]);
  await flow(page, [
    [`the main thread's time per frame in a fight of level ${LEVEL}`, async () => {
      const s = await load(page, `${url}?autopilot`);
      expect(s.level === LEVEL, `the page plays ${show(s)}`);
      const fight = await waitForState(page, 'the first enemies down', (s) => s.enemiesLeft < s.enemiesTotal);
      await page.evaluate(() => window.paceOneStepPerFrame());
      await browser.startTracing(page, { categories: ['devtools.timeline'] });
      const paced = { ...(await state(page)), frames: await page.evaluate(() => window.pacedFrames) };
      // A few frames a second: longer than the harness waits for anything else.
      await page.waitForFunction((frames) => window.pacedFrames >= frames, paced.frames + FRAMES + 2,
                                 { timeout: 100000, polling: 200 });
      const trace = JSON.parse(await browser.stopTracing());
      const after = { ...(await state(page)), frames: await page.evaluate(() => window.pacedFrames) };
      expect(after.playing && after.followers > 0 && after.enemiesLeft > 0,
             `the fight did not last the measurement: from ${show(fight)} to ${show(after)}`);
      const steps = Math.round((after.seconds - paced.seconds) * 60);
      expect(Math.abs(steps - (after.frames - paced.frames)) <= 1,
             `${after.frames - paced.frames} frames ran ${steps} steps of the game`);
      const frames = trace.traceEvents.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X');
      expect(frames.length >= FRAMES, `only ${frames.length} frames traced`);
      const thread = frames.map((e) => e.tdur / 1000);
      const wall = frames.map((e) => e.dur / 1000);
      const p90 = percentile(thread, 0.9);
      console.log(`# ${frames.length} frames of one step, followers ${after.followers}, enemies left ` +
                  `${after.enemiesLeft}/${after.enemiesTotal}`);
      console.log(`# main thread per frame: thread time p50 ${percentile(thread, 0.5).toFixed(2)} ms, ` +
                  `p90 ${p90.toFixed(2)} ms; wall time p50 ${percentile(wall, 0.5).toFixed(2)} ms, ` +
                  `p90 ${percentile(wall, 0.9).toFixed(2)} ms`);
      console.log(`# goal: thread time p90 at most ${GOAL_MS} ms: ${p90 <= GOAL_MS ? 'met' : 'missed'}`);
      expect(seen.problems.length === 0, seen.problems.join('; '));
    }],
  ]);
});
