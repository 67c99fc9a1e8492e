// The curve library's bit-identity tests (tests/web/node) as the web build compiled them, run under
// node: the lanes split into scalars must give the plain reference's bits as the native build does.
// Exits with the tests' status, 77 (skipped) when the web build or the program is not there.
//
//   node tests/web/bit-identity-test.mjs BUILD_WEB_FOLDER
import { spawnSync } from 'node:child_process';
import path from 'node:path';

import { BUILD_DIR, requireBuild } from './harness.mjs';

const PROGRAM = 'tests/web/node/bit_identity_tests.js';
requireBuild([PROGRAM]);
// Node 20's fetch would make the program load its .wasm as from a web server.
const run = spawnSync(process.execPath, ['--no-experimental-fetch', path.join(BUILD_DIR, PROGRAM)],
                      { stdio: 'inherit' });
process.exit(run.status ?? 1);
