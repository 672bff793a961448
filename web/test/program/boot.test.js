import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { test } from 'node:test';

const WEB = new URL('../../', import.meta.url);
const read = (path) => readFileSync(new URL(path, WEB), 'utf8');

// The page carries the worker's script as the text of
// script[data-file=W], W its path in index.html (bundle/page-build.mjs);
// boot.js finds it by that name. A name that no longer matches would send
// every run to the page's own thread, with nothing failing.
test("boot.js looks up the worker's script by the name index.html gives it", () => {
  const html = read('index.html');
  const workers = [...html.matchAll(/<script type="text\/x-worker" src="([^"]+)"><\/script>/g)].map((m) => m[1]);
  assert.equal(workers.length, 1, 'one worker script');
  const [worker] = workers;
  assert.ok(existsSync(new URL(worker, WEB)), `${worker} exists`);
  const boot = /<script src="([^"]+)"><\/script>/.exec(html)?.[1];
  assert.ok(boot, 'a classic script starts the first run');
  const lookedUp = [...read(boot).matchAll(/carried\('([^']+)'\)/g)].map((m) => m[1]);
  assert.ok(lookedUp.includes(worker), `${boot} looks up ${lookedUp.join(', ')}, not ${worker}`);
});
