// The page on the three browser engines that learners meet: Chromium,
// Firefox ESR (over WebDriver BiDi) and WebKit (WebKitGTK's MiniBrowser
// under WebKitWebDriver, the engine of every browser on an iPhone or iPad).
// On each, served and as the single file from disk: a whole session typed
// key by key shows the console program's dialogue, the program runs in a
// worker of its own, the pictures are drawn once the first pass ends,
// coords.dat and trace.csv hold the Linux build's bytes, axe-core finds
// nothing, and the page asks for nothing beside itself. Where an engine's driver cannot do a check, the test
// says so (a skipped subtest, or a note). Device emulation and the other
// checks stay with the Chromium tests.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { answerPrompts, axeViolations, exitStatus, launchChromium, openPage, terminalText, typeKeys } from './chromium.mjs';
import { firefoxInstalled, launchFirefox } from './engines/firefox.mjs';
import { launchWebKit, webkitInstalled } from './engines/webkit.mjs';
import { BUILD_WEB, FULL_INPUT, FULL_SCRIPT, SCREENSHOTS, linuxRun, terminalScreen } from './reference.mjs';
import { serve } from './serve.mjs';

const TIMEOUT = { timeout: 240000 };
const SINGLE_FILE = pathToFileURL(join(BUILD_WEB, 'valkaron.html')).href;
// The pictures of a pass, and those of the whole run.
const PASS_PICTURES = ['stage-plot', 'basins', 'replay', 'convergence'];
const RUN_PICTURES = [...PASS_PICTURES, 'roots-plot', 'map'];

async function launchChromiumEngine() {
  const chromium = await launchChromium();
  return {
    name: 'Chromium',
    version: await chromium.browser.version(),
    open: (url, options = {}) => openPage(chromium.browser, url, options),
    close: () => chromium.close(),
  };
}

// Each engine, what starts it, and whether its driver can refuse requests
// (puppeteer's request interception: CDP on Chromium, BiDi's
// network.addIntercept on Firefox; WebKitWebDriver speaks only classic
// WebDriver, which has none).
const ENGINES = [
  // Every other browser test needs Chromium as well.
  { name: 'Chromium', installed: () => true, install: 'chromium', launch: launchChromiumEngine, intercepts: true },
  { name: 'Firefox ESR', installed: firefoxInstalled, install: 'firefox-esr', launch: launchFirefox, intercepts: true },
  { name: 'WebKitGTK', installed: webkitInstalled, install: 'webkit2gtk-driver xvfb', launch: launchWebKit, intercepts: false },
];

let linux;
let server;

before(async () => {
  linux = linuxRun(FULL_INPUT, { trace: true });
  assert.equal(linux.status, 0);
  assert.ok(linux.coords !== null && linux.trace !== null);
  server = await serve(BUILD_WEB);
  mkdirSync(SCREENSHOTS, { recursive: true });
});

after(async () => {
  await server?.close();
});

// The bytes behind the page's download link for `name`, or null when the
// page offers none.
async function downloaded(page, name) {
  const base64 = await page.evaluate(async (file) => {
    const link = document.querySelector(`a[download="${file}"]`);
    if (link === null || link.hidden || !link.href) return null;
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    return btoa(text);
  }, name);
  return base64 === null ? null : Buffer.from(base64, 'base64');
}

// The pictures among `ids` that are hidden or empty.
function undrawn(page, ids) {
  return page.evaluate(
    (all) =>
      all.filter((id) => {
        const svg = document.getElementById(id);
        return svg === null || svg.hasAttribute('hidden') || svg.childElementCount === 0;
      }),
    ids,
  );
}

async function waitForPictures(page, ids, what) {
  try {
    await page.waitForFunction(
      (all) => all.every((id) => {
        const svg = document.getElementById(id);
        return svg !== null && !svg.hasAttribute('hidden') && svg.childElementCount > 0;
      }),
      { timeout: 20000, polling: 50 },
      ids,
    );
  } catch {
    assert.fail(`${what}: not drawn: ${(await undrawn(page, ids)).join(', ')}`);
  }
}

// The first line where two files differ, and its two versions.
function firstDifference(a, b) {
  const [x, y] = [a, b].map((bytes) => bytes.toString('latin1').split('\n'));
  const n = x.findIndex((line, i) => line !== y[i]);
  return n < 0 ? `the first ${x.length} lines agree` : `line ${n + 1}: "${x[n]}" against "${y[n]}"`;
}

// A whole session typed key by key (the first line with a slip that
// Backspace mends) into the page at url, checked against the Linux build.
async function wholeSession(t, engine, url, { fromDisk }) {
  const where = fromDisk ? 'from disk' : 'served';
  const page = await engine.open(url, { offline: fromDisk && engine.intercepts });
  await answerPrompts(page, FULL_SCRIPT, async (line, n) => {
    // The third prompt (stage 2's range) comes after the first pass.
    if (n === 2) await waitForPictures(page, PASS_PICTURES, 'after the first pass');
    await typeKeys(page, (n === 0 ? line.replace('-3.5', '-3.9\b5') : line) + '\n');
  });
  assert.equal(await exitStatus(page, 60000), 0);
  // The program ran in a worker of its own, not on the page.
  assert.equal(await page.evaluate(() => window.valkaron.programThread), 'worker', `${engine.name}, ${where}`);
  assert.equal(await terminalText(page), terminalScreen(linux.output, FULL_SCRIPT));
  const coords = await downloaded(page, 'coords.dat');
  assert.ok(coords !== null && coords.equals(linux.coords), 'coords.dat holds the Linux build\'s bytes');
  const trace = await downloaded(page, 'trace.csv');
  assert.ok(trace !== null, 'the page offers trace.csv');
  assert.ok(trace.equals(linux.trace), `trace.csv: ${trace.length} bytes, --trace: ${linux.trace.length} bytes; ${firstDifference(trace, linux.trace)}`);
  await waitForPictures(page, RUN_PICTURES, 'after the run');
  // Where each start leads, both strips, mapped by the engine's workers.
  await page.waitForFunction(() => document.getElementById('basins').dataset.ready === 'whole interval', { timeout: 20000, polling: 50 });
  assert.equal(await page.evaluate(() => document.querySelectorAll('#basins [data-strip] g[data-method] rect[data-root]').length > 0), true);
  assert.deepEqual(await axeViolations(page), [], `axe-core on ${engine.name}, ${where}, after the run`);

  // What the page fetched, by the Resource Timing API (every engine has
  // it): served, only the server's files; from disk, nothing but data: and
  // blob: URLs.
  const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name));
  const foreign = fetched.filter((name) =>
    fromDisk ? !/^(data|blob):/.test(name) : !name.startsWith(server.url) && !/^(data|blob):/.test(name),
  );
  assert.deepEqual(foreign, [], `${where}: the page fetched only its own files`);
  if (fromDisk) {
    await t.test(
      'from disk: the driver refuses every other request, and none is made',
      { skip: !engine.intercepts && 'classic WebDriver intercepts no requests; the Resource Timing check stands for it' },
      () => assert.deepEqual(page.refused, []),
    );
  }

  const errors = page.readErrors ? await page.readErrors() : page.errors;
  if (page.readErrors) t.diagnostic('page errors: only those after the page loaded (classic WebDriver sends no events)');
  assert.deepEqual(errors, []);
  const name = `${engine.name.split(' ')[0].toLowerCase()}-${fromDisk ? 'single-file' : 'served'}.png`;
  await page.screenshot({ path: join(SCREENSHOTS, name) });
  await page.close();
}

for (const engineKind of ENGINES) {
  const missing = !engineKind.installed();
  // CI installs every engine (.ci/web); elsewhere a missing one is skipped
  // with the package to install.
  const skip = missing && process.env.CI !== 'true' && `${engineKind.name} is not installed (apt-get install ${engineKind.install})`;
  describe(engineKind.name, { skip }, () => {
    let engine;
    const seconds = {};
    let began;
    before(async () => {
      began = Date.now();
      engine = { ...(await engineKind.launch()), intercepts: engineKind.intercepts };
      seconds.launch = (Date.now() - began) / 1000;
    });
    after(async () => {
      await engine?.close();
      const parts = Object.entries(seconds).map(([part, s]) => `${part} ${s.toFixed(1)} s`);
      console.log(`${engine?.version ?? engineKind.name}: ${parts.join(', ')}, in all ${((Date.now() - began) / 1000).toFixed(1)} s`);
    });

    for (const fromDisk of [false, true]) {
      const where = fromDisk ? 'from disk' : 'served';
      test(`${where}: a whole session, coords.dat and trace.csv as the Linux build's, the pictures, axe-core`, TIMEOUT, async (t) => {
        const start = Date.now();
        await wholeSession(t, engine, fromDisk ? SINGLE_FILE : server.url, { fromDisk });
        seconds[where] = (Date.now() - start) / 1000;
      });
    }
  });
}
