#!/usr/bin/env node
// Serves the web build's folder on 127.0.0.1 with the headers its threads need (shared memory is
// given only to a cross-origin isolated page). Files outside the folder are never served, symbolic
// links that lead out of it included.
//
//   node tools/serve-web.js [FOLDER] [--port N]    FOLDER defaults to build-web, N to 8080 (0: any free port)
//       --no-isolation   without those headers, like a plain static host (the page's service worker adds them)
//
// Prints "serving FOLDER at http://127.0.0.1:PORT/" once it listens. A file with a precompressed copy
// beside it (FILE.br, FILE.gz, as the web build writes them) is sent as that copy, with its
// Content-Encoding, to a client that accepts the encoding.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
};

function fail(message) {
  console.error(`serve-web: ${message}`);
  process.exit(2);
}

function parseArguments(args) {
  let folder = 'build-web';
  let port = 8080;
  let isolation = true;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') {
      const text = args[++i];
      port = Number(text);
      if (!/^\d+$/.test(text ?? '') || port > 65535) fail(`--port needs a number from 0 to 65535, not '${text ?? ''}'`);
    } else if (args[i] === '--no-isolation') {
      isolation = false;
    } else if (args[i] === '--help') {
      console.log('usage: node tools/serve-web.js [FOLDER] [--port N] [--no-isolation]');
      process.exit(0);
    } else if (args[i].startsWith('-')) {
      fail(`unknown option '${args[i]}' (try --help)`);
    } else {
      folder = args[i];
    }
  }
  return { folder, port, isolation };
}

// The real path of the file the URL names inside root, or null when it is not inside.
function resolveInside(root, urlPath) {
  let relative;
  try {
    relative = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (relative.includes('\0') || relative.split(/[\\/]/).includes('..')) return null;
  if (relative.endsWith('/')) relative += 'index.html';
  const candidate = path.resolve(root, '.' + path.posix.normalize('/' + relative));
  let real;
  try {
    real = fs.realpathSync(candidate);
  } catch {
    return candidate.startsWith(root + path.sep) ? { missing: true } : null;
  }
  return real === root || real.startsWith(root + path.sep) ? { file: real } : null;
}

// Whether an Accept-Encoding header takes the encoding (listed, and not with q=0).
function accepts(header, encoding) {
  return String(header ?? '')
    .split(',')
    .some((entry) => {
      const [name, ...parameters] = entry.trim().toLowerCase().split(';');
      const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
      return name.trim() === encoding && !(q && Number(q.slice(2)) === 0);
    });
}

// The precompressed copy of a file inside root that the request takes, brotli first, or null.
function precompressed(root, file, request) {
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepts(request.headers['accept-encoding'], encoding)) continue;
    const copy = resolveInside(root, '/' + path.relative(root, file).split(path.sep).join('/') + suffix);
    if (!copy || copy.missing) continue;
    try {
      const stat = fs.statSync(copy.file);
      if (stat.isFile()) return { encoding, file: copy.file, size: stat.size };
    } catch {}
  }
  return null;
}

const ISOLATION = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

function serve(root, isolation, request, response) {
  const headers = {
    ...(isolation ? ISOLATION : {}),
    'X-Content-Type-Options': 'nosniff',
    'Cache-Control': 'no-cache',
  };
  const reply = (status, text) => {
    response.writeHead(status, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' });
    response.end(request.method === 'HEAD' ? undefined : text + '\n');
  };
  if (request.method !== 'GET' && request.method !== 'HEAD') return reply(405, 'only GET and HEAD');
  const urlPath = new URL(request.url, 'http://localhost').pathname;
  const found = resolveInside(root, urlPath);
  if (!found) return reply(403, 'outside the served folder');
  if (found.missing) return reply(404, 'not found');
  let stat;
  try {
    stat = fs.statSync(found.file);
  } catch {
    return reply(404, 'not found');
  }
  if (stat.isDirectory()) {
    response.writeHead(301, { ...headers, Location: urlPath + '/' });
    return response.end();
  }
  if (!stat.isFile()) return reply(403, 'not a file');
  const type = TYPES[path.extname(found.file).toLowerCase()] ?? 'application/octet-stream';
  const packed = precompressed(root, found.file, request);
  const sent = packed ?? { file: found.file, size: stat.size };
  response.writeHead(200, {
    ...headers,
    'Content-Type': type,
    'Content-Length': sent.size,
    Vary: 'Accept-Encoding',
    ...(packed ? { 'Content-Encoding': packed.encoding } : {}),
  });
  if (request.method === 'HEAD') return response.end();
  fs.createReadStream(sent.file)
    .on('error', () => response.destroy())
    .pipe(response);
}

const { folder, port, isolation } = parseArguments(process.argv.slice(2));
let root;
try {
  root = fs.realpathSync(folder);
} catch {
  fail(`no folder '${folder}' to serve (build it with ./web.sh --no-serve)`);
}
if (!fs.statSync(root).isDirectory()) fail(`'${folder}' is not a folder`);

const server = http.createServer((request, response) => serve(root, isolation, request, response));
server.on('error', (error) => fail(`cannot listen on 127.0.0.1:${port} (${error.message})`));
server.listen(port, '127.0.0.1', () => {
  console.log(`serving ${folder} at http://127.0.0.1:${server.address().port}/`);
});
