// What makes the page an app on a phone: its service worker (service-worker.js) keeps the game for starts
// without a network and adds the isolation headers when the host sends none; the first tap asks for full
// screen in portrait where the browser allows it.
'use strict';

// A start from the cached build asks the host for a newer one before the game loads, so that this start
// already plays it: resolves when there is none (or the host does not answer within UPDATE_CHECK_MS, or
// is away), or when the newer one fails to install (a host caught halfway through an upload); a newer one
// that installs takes over and the page reloads under it instead (controllerchange).
const UPDATE_CHECK_MS = 10000;
async function newerBuildSettled(registration, controller) {
  const answered = registration.update().catch(() => {});
  await Promise.race([answered, new Promise((resolve) => setTimeout(resolve, UPDATE_CHECK_MS))]);
  const newer = registration.installing ?? registration.waiting ?? registration.active;
  if (!newer || newer === controller) return;
  await new Promise((resolve) => {
    const settled = () => { if (newer.state === 'redundant') resolve(); };
    newer.addEventListener('statechange', settled);
    settled();
  });
}

// Resolves to whether the game may start (the page is cross-origin isolated, so its threads get shared
// memory); never resolves when the page reloads itself first.
window.archersPageReady = (async () => {
  const workers = navigator.serviceWorker;  // none on plain http: other than localhost
  if (!workers) return window.crossOriginIsolated;
  // A new build takes over as soon as it is whole (service-worker.js). A page that has loaded none of the
  // game's files yet starts again under it, so no page mixes files of two builds; a running game has them all.
  workers.addEventListener('controllerchange', () => {
    if (!window.archers) location.reload();
  });
  let registration;
  try {
    registration = await workers.register('service-worker.js');
  } catch (error) {
    console.warn(`archers: no offline play, the service worker was refused (${error.message})`);
    return window.crossOriginIsolated;
  }
  if (workers.controller) await newerBuildSettled(registration, workers.controller);
  const RELOADED = 'archers.isolationReload';
  if (window.crossOriginIsolated) {
    sessionStorage.removeItem(RELOADED);
    return true;
  }
  // Served without the headers: the worker adds them from the next load on. Once only: a browser that
  // still refuses shared memory under the worker gets the page's message instead of endless reloads.
  if (workers.controller || sessionStorage.getItem(RELOADED)) return false;
  sessionStorage.setItem(RELOADED, '1');
  await workers.ready;
  location.reload();
  return new Promise(() => {});
})();

// Full screen and portrait need a tap (touchstart does not count as one); an installed app has both already.
document.addEventListener('touchend', function firstTap() {
  document.removeEventListener('touchend', firstTap, true);
  const installed = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  const root = document.documentElement;
  const fullScreen = installed || document.fullscreenElement || !root.requestFullscreen
    ? Promise.resolve()
    : root.requestFullscreen({ navigationUI: 'hide' });
  fullScreen.then(() => screen.orientation?.lock?.('portrait')).catch(() => {});
}, true);
