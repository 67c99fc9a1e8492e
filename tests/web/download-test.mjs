// The web build's download: tools/serve-web.js sends each of the page's files as its precompressed
// copy, with the right Content-Encoding, to a client that takes it (and the file as it is to one that
// does not), and the whole page comes to at most 1.2 MB. Exits 77 (skipped) when there is no web build.
//
//   node tests/web/download-test.mjs BUILD_WEB_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { BUILD_DIR, requireBuild, startServer } from './harness.mjs';

const LIMIT = 1.2e6;  // bytes over the wire
const PAGE = ['index.html', 'archers.js', 'archers.wasm', 'archers.worker.js', 'archers.data'];

requireBuild(PAGE);
const { server, url: base } = await startServer(BUILD_DIR);

const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };
const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };
let total = 0;
try {
  for (const name of PAGE) {
    const original = fs.readFileSync(path.join(BUILD_DIR, name));
    for (const [asks, expected] of [['br, gzip', 'br'], ['gzip, deflate', 'gzip'], ['identity', null], ['br;q=0, gzip', 'gzip']]) {
      // Node's fetch would undo the encoding itself; the raw bytes come from http.
      const { headers, body } = await get(base + name, asks);
      const encoding = headers['content-encoding'] ?? null;
      check(encoding === expected, `${name} asked with '${asks}': encoding ${encoding}, not ${expected}`);
      check(Number(headers['content-length']) === body.length, `${name}: Content-Length ${headers['content-length']} for ${body.length} bytes`);
      const plain = encoding ? decode[encoding](body) : body;
      check(plain.equals(original), `${name} (${encoding ?? 'plain'}) is not the file`);
      if (asks === 'br, gzip') total += body.length;
    }
  }
  console.log(`the page downloads as ${total} bytes (limit ${LIMIT})`);
  check(total <= LIMIT, `the page downloads as ${total} bytes, more than ${LIMIT}`);
} finally {
  server.kill();
}
if (failures.length) {
  for (const f of failures) console.error('FAIL ' + f);
  process.exit(1);
}
console.log('ok');

async function get(url, acceptEncoding) {
  const http = await import('node:http');
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { 'Accept-Encoding': acceptEncoding } }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}
