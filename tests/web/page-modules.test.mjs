// The built page's modules (build-web/), read as the browser reads them:
// index.html preloads exactly the modules that its module scripts import
// statically, all the way down; what the first prompt needs (the terminal)
// is among them, and the program's glue for the page's own thread and the
// pictures are not, but are reached through dynamic imports. The single file
// carries the same program, compressed, and stays within its budget.
//   node --test tests/web/    (after building the preset web)
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { join, posix } from 'node:path';
import { test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { BUILD_WEB } from './reference.mjs';

// The single file's budget: 800,000 bytes, for the page as it is and all
// that is planned for it (sessions, the class table, zoom, sound). What is
// added goes within it, or something else makes room.
const SINGLE_FILE_BUDGET = 800_000;

const read = (name) => readFileSync(join(BUILD_WEB, name), 'utf8');

// A module's imports of the page's own modules: static (import and export
// ... from) and dynamic (import("...")), as paths from build-web/.
function importsOf(name) {
  const source = read(name);
  const resolve = (specifier) => posix.normalize(posix.join(posix.dirname(name), specifier));
  const dynamic = [...source.matchAll(/\bimport\(\s*"(\.\.?\/[^"]+)"\s*\)/g)].map((m) => resolve(m[1]));
  const found = [...source.matchAll(/(?:^|[;}\s])(?:import|export)\s*(?:[\w${},*\s]*?\bfrom\s*)?"(\.\.?\/[^"]+)"/g)];
  return { static: found.map((m) => resolve(m[1])), dynamic };
}

function staticClosure(entries) {
  const seen = new Set();
  const visit = (name) => {
    for (const next of importsOf(name).static) {
      if (seen.has(next)) continue;
      seen.add(next);
      visit(next);
    }
  };
  entries.forEach(visit);
  return seen;
}

test('index.html preloads what its modules import statically; the pictures come later, by a dynamic import', () => {
  const html = read('index.html');
  const entries = [...html.matchAll(/<script type="module" src="([^"]+)"><\/script>/g)].map((m) => m[1]);
  const preloads = [...html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((m) => m[1]);
  assert.deepEqual(entries, ['page.js']);
  const closure = staticClosure(entries);
  assert.deepEqual(new Set(preloads), new Set([...closure].filter((name) => !entries.includes(name))));

  // What loads with the page: the terminal; not the program's glue (the
  // first run's worker has its own), nor the pictures.
  const first = [...entries, ...closure].map(read).join('\n');
  assert.match(first, /xterm-screen/, 'the terminal');
  assert.doesNotMatch(first, /onValkaronTrace/, "the program's glue waits");
  // (The page's words come with it, the pictures' among them: what tells
  // the pictures' code apart is the classes it draws with.)
  assert.doesNotMatch(first, /scale-bar|zoom-window/, 'the pictures wait');

  // The pictures: reached through a dynamic import, with what they import.
  const later = [...entries, ...closure].flatMap((name) => importsOf(name).dynamic);
  assert.ok(later.length > 0, 'a dynamic import');
  const pictures = [...later, ...staticClosure(later)].map(read).join('\n');
  assert.match(pictures, /scale-bar/);
  assert.match(pictures, /zoom-window/);
  assert.match(pictures, /onValkaronTrace/, "the program's glue");
});

test('the single file carries the program compressed and stays within its budget of 800,000 bytes', () => {
  const html = read('valkaron.html');
  const size = statSync(join(BUILD_WEB, 'valkaron.html')).size;
  console.log(`valkaron.html: ${size} bytes of a budget of ${SINGLE_FILE_BUDGET}`);
  assert.ok(size <= SINGLE_FILE_BUDGET, `valkaron.html is ${size} bytes, over its budget of ${SINGLE_FILE_BUDGET}`);
  const carried = /<script type="application\/octet-stream" data-file="valkaron\.wasm" data-encoding="gzip">([^<]+)<\/script>/.exec(html);
  assert.ok(carried);
  assert.ok(gunzipSync(Buffer.from(carried[1], 'base64')).equals(readFileSync(join(BUILD_WEB, 'valkaron.wasm'))));
});
