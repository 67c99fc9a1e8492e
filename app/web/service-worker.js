// Keeps the game's files for starts without a network, and gives the page the isolation headers that its
// threads' shared memory needs when the host sends none. The build fills in its version and the files with
// their SHA-256: any changed file makes a new worker, which the browser installs beside the old one.
'use strict';

const VERSION = '@VERSION@';
const FILES = {
  @FILE_HASHES@
};
const CACHE = `archers-${VERSION}`;
// The types the game needs, whatever the host sends: a .wasm compiles as it streams only as application/wasm.
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};
const ISOLATION = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};
const SCOPE = new URL(self.registration.scope);

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
const typeOf = (name) => TYPES[/\.[^.]*$/.exec(name)?.[0]] ?? 'application/octet-stream';

// All the files of this build, or no install: a host caught halfway through an upload serves files of two
// builds, and the browser tries again at a later start.
async function fillCache() {
  const files = await Promise.all(Object.entries(FILES).map(async ([name, sha256]) => {
    const response = await fetch(name, { cache: 'reload' });
    if (!response.ok) throw new Error(`archers: ${name}: HTTP ${response.status}`);
    const bytes = await response.arrayBuffer();
    const found = hex(await crypto.subtle.digest('SHA-256', bytes));
    if (found !== sha256) throw new Error(`archers: ${name} is not the file of build ${VERSION}`);
    return [name, bytes];
  }));
  const cache = await caches.open(CACHE);
  await Promise.all(files.map(([name, bytes]) =>
    cache.put(name, new Response(bytes, { headers: { ...ISOLATION, 'Content-Type': typeOf(name) } }))));
}

// The old build's pages have loaded all its files, or start again under this one (install.js).
async function dropOtherBuilds() {
  for (const name of await caches.keys()) {
    if (name.startsWith('archers-') && name !== CACHE) await caches.delete(name);
  }
}

// The page's own name for a file of the build, or undefined: the folder itself is index.html.
function fileName(url) {
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return undefined;
  const name = url.pathname.slice(SCOPE.pathname.length) || 'index.html';
  return Object.hasOwn(FILES, name) ? name : undefined;
}

// The build's files are kept with these headers; anything else of the page's origin gets them on the way.
async function respond(request) {
  const name = fileName(new URL(request.url));
  const cached = name && (await caches.open(CACHE).then((cache) => cache.match(name)));
  if (cached) return cached;
  const response = await fetch(request);
  if (response.type !== 'basic') return response;
  const headers = new Headers(response.headers);
  for (const [header, value] of Object.entries(ISOLATION)) headers.set(header, value);
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('install', (event) => event.waitUntil(fillCache().then(() => self.skipWaiting())));
self.addEventListener('activate', (event) => event.waitUntil(dropOtherBuilds()));
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== SCOPE.origin) return;
  event.respondWith(respond(event.request));
});
