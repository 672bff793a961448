// The first run starts before the page's modules have arrived: the worker
// that the script at the top of the page starts from the worker's script
// that the page carries fetches the program itself, and the page takes
// what the run has written once its modules are here. Served, with one
// file or another held back on its way to the page, the run is the
// console program's, whichever comes last; without the program the page
// says that it could not run, whenever the answer comes.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserSession, downloadedCoords, exitStatus, terminalText, waitForText } from './chromium.mjs';
import { BUILD_WEB, FULL_INPUT, FULL_SCRIPT, RANGE_PROMPT, linuxRun, screenLines } from './reference.mjs';
import { serve } from './serve.mjs';

const TIMEOUT = { timeout: 120000 };
// Long enough that everything else has come and gone.
const HELD_MS = 1500;

const session = browserSession();

// The page from a server of its own that holds back the answer for `name`
// by HELD_MS, or answers it with 404 when `missing` (a server, not the
// browser's request interception, which can lose a worker's requests);
// resolves to {page, close()}.
async function openWith(name, { missing = false, late = false } = {}) {
  const held = missing ? (late ? { ms: HELD_MS, missing } : 'missing') : HELD_MS;
  const server = await serve(BUILD_WEB, 0, { held: { [`/${name}`]: held } });
  const page = await session.open({}, server.url);
  return {
    page,
    async close() {
      await page.close();
      await server.close();
    },
  };
}

const mark = (page, name) => page.evaluate((n) => performance.getEntriesByName(n, 'mark')[0]?.startTime ?? null, name);

// The screen up to the first prompt, and then a whole run with its coords.dat.
async function wholeRun(page, linux) {
  await waitForText(page, RANGE_PROMPT);
  const banner = linux.output.slice(0, linux.output.indexOf(RANGE_PROMPT) + RANGE_PROMPT.length);
  assert.equal(await terminalText(page), screenLines(banner.replaceAll('\r', '')));
  await page.evaluate((text) => window.valkaron.terminal.input(text), FULL_SCRIPT.join('\r') + '\r');
  assert.equal(await exitStatus(page, 60000), 0);
  const coords = await downloadedCoords(page);
  assert.ok(coords !== null && coords.equals(linux.coords));
}

test('the first run comes up in its worker while the page\'s modules are held back, and the page takes what it wrote', TIMEOUT, async () => {
  const linux = linuxRun(FULL_INPUT);
  const { page, close } = await openWith('page.js');
  await wholeRun(page, linux);
  const [instantiated, evaluated] = [await mark(page, 'valkaron-program-instantiated'), await mark(page, 'valkaron-modules-evaluated')];
  assert.ok(instantiated !== null && evaluated !== null && instantiated < evaluated, `instantiated at ${instantiated} ms, modules at ${evaluated} ms`);
  assert.equal(await page.evaluate(() => window.valkaron.programThread), 'worker');
  assert.deepEqual(page.errors, []);
  await close();
});

// Missing and late, the worker fails only after the page has taken the run.
test('the program held back past the page\'s modules, or missing, at once or late', TIMEOUT, async () => {
  const linux = linuxRun(FULL_INPUT);
  const { page, close } = await openWith('valkaron.wasm');
  await wholeRun(page, linux);
  assert.equal(await page.evaluate(() => window.valkaron.programThread), 'worker');
  assert.deepEqual(page.errors, []);
  await close();
  for (const late of [false, true]) {
    const { page: missing, close: closeMissing } = await openWith('valkaron.wasm', { missing: true, late });
    await missing.waitForFunction(() => !document.getElementById('ending').hidden, { timeout: 30000 });
    assert.match(await missing.$eval('#status', (status) => status.textContent), /^The program could not run: /, `late: ${late}`);
    assert.equal(await missing.evaluate(() => window.valkaron.running), false);
    await closeMissing();
  }
});

// The terminal parses what it is written in a task of its own; the page has
// it parse the first prompt at once, so the first frame after the program
// first waits for input draws the prompt.
test('the first prompt is in the terminal\'s buffer by the next animation frame after the program waits', TIMEOUT, async () => {
  const watch = (prompt) => {
    const mark = performance.mark.bind(performance);
    performance.mark = (name, ...rest) => {
      const entry = mark(name, ...rest);
      if (name === 'valkaron-first-prompt') {
        requestAnimationFrame(() => {
          const buffer = window.valkaron.terminal.buffer.active;
          let shown = false;
          for (let i = 0; i < buffer.length; ++i) shown ||= buffer.getLine(i).translateToString(true).includes(prompt);
          window.promptAtNextFrame = shown;
        });
      }
      return entry;
    };
  };
  const page = await session.open({ before: (p) => p.evaluateOnNewDocument(watch, RANGE_PROMPT.trimEnd()) });
  await page.waitForFunction(() => window.promptAtNextFrame !== undefined, { timeout: 30000 });
  assert.equal(await page.evaluate(() => window.promptAtNextFrame), true);
  assert.ok((await mark(page, 'valkaron-prompt-in-buffer')) !== null);
  assert.deepEqual(page.errors, []);
  await page.close();
});
