// The single-file page (build-web/valkaron.html) opened from disk in
// headless Chromium with every other request refused (no server, no
// network: only the page's own file:// URL, data: and blob: go through),
// compared with the console program built for Linux: a whole session, the
// coords.dat download, the pictures, a coordinates file opened on the map,
// and Play again.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import {
  answerPrompts,
  browserSession,
  downloadedCoords,
  exitStatus,
  picturesDrawn,
  terminalText,
  typeKeys,
  waitForText,
} from './chromium.mjs';
import {
  BUILD_WEB,
  FULL_INPUT,
  FULL_SCRIPT,
  RANGE_PROMPT,
  SCREENSHOTS,
  linuxRun,
  terminalScreen,
} from './reference.mjs';

const PAGE = join(BUILD_WEB, 'valkaron.html');
const URL_OF_PAGE = pathToFileURL(PAGE).href;
const TIMEOUT = { timeout: 120000 };

const session = browserSession({ serveBuild: false });
let linux;
let files;

before(async () => {
  linux = linuxRun(FULL_INPUT);
  assert.equal(linux.status, 0);
  console.log(`valkaron.html: ${statSync(PAGE).size} bytes`);
  files = mkdtempSync(join(tmpdir(), 'valkaron-single-file-'));
  writeFileSync(join(files, 'coords.dat'), linux.coords);
  writeFileSync(join(files, 'notes.txt'), 'not a coordinates file\r\n');
  writeFileSync(join(files, 'huge.dat'), Buffer.alloc(50 * 1024 * 1024, linux.coords));
  mkdirSync(join(files, 'folder.dat'));
});

after(async () => {
  if (files) rmSync(files, { recursive: true, force: true });
});

const pictureShown = (page, id) => page.$eval(`#${id}`, (svg) => !svg.hasAttribute('hidden') && svg.childElementCount > 0);

test('from disk with the network refused: a whole session, its coords.dat, the pictures, Play again', TIMEOUT, async () => {
  const page = await session.open({ offline: true }, URL_OF_PAGE);
  await answerPrompts(page, FULL_SCRIPT, (line) => typeKeys(page, line + '\n'));
  assert.equal(await exitStatus(page), 0);
  assert.equal(await terminalText(page), terminalScreen(linux.output, FULL_SCRIPT));
  const coords = await downloadedCoords(page);
  assert.ok(coords !== null && coords.equals(linux.coords), 'the download holds the Linux build\'s bytes');
  await picturesDrawn(page);
  for (const id of ['stage-plot', 'roots-plot', 'map']) assert.ok(await pictureShown(page, id), id);
  await page.screenshot({ path: join(SCREENSHOTS, 'single-file.png') });

  await page.click('#play-again');
  await page.waitForFunction(() => window.valkaron.runs === 2 && window.valkaron.running);
  const fresh = await waitForText(page, RANGE_PROMPT);
  assert.ok(fresh.startsWith('\nThis program is Valkaron') && !fresh.includes('Root 7'), fresh);
  await typeKeys(page, `${FULL_SCRIPT[0]}\n${FULL_SCRIPT[1]}\n`);
  await waitForText(page, 'Root 1 was found.');

  assert.deepEqual(page.refused, [], 'the page asks for nothing beside itself');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('from disk with the network refused: a coords.dat opened draws its map, other files get a message', TIMEOUT, async () => {
  const page = await session.open({ offline: true }, URL_OF_PAGE);
  await waitForText(page, RANGE_PROMPT);
  const input = await page.$('#open-coords');
  const message = () => page.$eval('#coords-message', (e) => (e.hidden ? null : e.textContent));
  await input.uploadFile(join(files, 'notes.txt'));
  await page.waitForFunction(() => !document.getElementById('coords-message').hidden);
  assert.match(await message(), /^notes\.txt: /);
  assert.equal(await pictureShown(page, 'map'), false);
  // A folder cannot be read.
  await input.uploadFile(join(files, 'folder.dat'));
  await page.waitForFunction(() => document.getElementById('coords-message').textContent.startsWith('folder.dat'));
  assert.match(await message(), /^folder\.dat: it cannot be read/);
  // 50 MB: refused by its size, at once.
  const started = Date.now();
  await input.uploadFile(join(files, 'huge.dat'));
  await page.waitForFunction(() => document.getElementById('coords-message').textContent.startsWith('huge.dat'));
  assert.match(await message(), /^huge\.dat: this file holds 52,428,800 bytes/);
  assert.ok(Date.now() - started < 5000, `${Date.now() - started} ms`);

  await input.uploadFile(join(files, 'coords.dat'));
  await page.waitForFunction(() => !document.getElementById('map').hasAttribute('hidden'));
  const sets = await page.$$eval('#map [data-set]', (all) => all.map((g) => Number(g.getAttribute('data-set'))));
  assert.deepEqual(sets, [1, 2, 3, 4, 5, 6, 7]);
  assert.equal(await page.$eval('#coords-message', (e) => e.hidden), true);

  assert.deepEqual(page.refused, []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('from disk in a browser without import maps: the page gets its modules all the same', TIMEOUT, async () => {
  const page = await session.open(
    { offline: true, before: (p) => p.evaluateOnNewDocument(() => { HTMLScriptElement.supports = () => false; }) },
    URL_OF_PAGE,
  );
  await waitForText(page, RANGE_PROMPT);
  await typeKeys(page, `${FULL_SCRIPT[0]}\n${FULL_SCRIPT[1]}\n`);
  await waitForText(page, 'Root 1 was found.');
  assert.equal(await page.evaluate(() => performance.getEntriesByName('valkaron-modules-evaluated').length), 1);
  assert.equal(await page.evaluate(() => document.querySelector('script[type="importmap"]')), null);
  // Only the import by name fails, as it would in such a browser.
  assert.ok(page.errors.length > 0 && page.errors.every((e) => e.includes('valkaron/page.js')), page.errors.join('\n'));
  assert.deepEqual(page.refused, []);
  await page.close();
});
