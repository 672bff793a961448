// The pictures beside the page's console in headless Chromium, compared
// with the console program built for Linux: after a scripted run the stage
// plot marks the three results of the last pass and the treasure map shows
// the seven sets where the Linux build's coords.dat puts them; the same
// file opened or dropped on a fresh page draws the same map, and a file
// that is not a coordinates file gets a message and no map. Screenshots of
// the pictures, light and dark, go to build-web/screenshots/.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { readCoords } from '../../web/pictures/coords.js';
import { browserSession, exitStatus, picturesDrawn, waitForText } from './chromium.mjs';
import {
  FULL_INPUT,
  FULL_SCRIPT,
  RANGE_PROMPT,
  SCREENSHOTS,
  SOURCE_DIR,
  linuxRun,
} from './reference.mjs';

const TIMEOUT = { timeout: 120000 };

const session = browserSession();
let linux;
let files;

before(async () => {
  linux = linuxRun(FULL_INPUT);
  assert.equal(linux.status, 0);
  assert.ok(linux.coords !== null, 'the Linux build writes coords.dat');
  files = mkdtempSync(join(tmpdir(), 'valkaron-pictures-'));
  writeFileSync(join(files, 'coords.dat'), linux.coords);
});

after(async () => {
  if (files) rmSync(files, { recursive: true, force: true });
});

// A number as the console prints it: an exponent with D, asterisks for a
// value that is not a number.
const consoleNumber = (text) => (/^\*+$/.test(text) ? NaN : Number(text.replace('D', 'e')));

// The three results of the last pass in a transcript, in the order printed
// (Newton, bisection, the stage's third method).
function lastPassResults(transcript) {
  const results = [...transcript.matchAll(/^(.*) result: +(\S+)/gm)];
  return results.slice(-3).map((m) => ({ name: m[1], value: consoleNumber(m[2]) }));
}

// Where coords.dat puts each set: miles East (West negative) and North
// (South negative), read by the page's own reader.
function coordsPlaces(bytes) {
  const read = readCoords(new Uint8Array(bytes));
  assert.ok(read.ok, read.message);
  return read.sets.map((s) => ({
    set: s.set,
    east: (s.west ? -1 : 1) * s.eastWestMiles,
    north: (s.south ? -1 : 1) * s.northSouthMiles,
    ew: s.west ? 'W' : 'E',
    ns: s.south ? 'S' : 'N',
  }));
}

// The map as drawn: the start's cross and each set's point and label.
function drawnMap(page) {
  return page.evaluate(() => {
    const map = document.getElementById('map');
    const cross = map.querySelector('.start path');
    const [x, y] = (cross?.getAttribute('d') ?? '').match(/^M([-\d.]+) ([-\d.]+)/)?.slice(1) ?? [];
    return {
      hidden: map.hasAttribute('hidden'),
      start: cross ? { x: Number(x) + 5, y: Number(y) + 5 } : null,
      sets: [...map.querySelectorAll('[data-set]')].map((g) => ({
        set: Number(g.getAttribute('data-set')),
        cx: Number(g.querySelector('circle')?.getAttribute('cx')),
        cy: Number(g.querySelector('circle')?.getAttribute('cy')),
        label: g.querySelector('text')?.textContent,
        markup: g.outerHTML,
      })),
    };
  });
}

// The seven sets are drawn at the places coords.dat gives, to one scale
// both ways (pixels grow to the East and to the South) from the start.
function assertMapOf(drawn, coords) {
  const places = coordsPlaces(coords);
  assert.equal(drawn.hidden, false);
  assert.deepEqual(
    drawn.sets.map((s) => s.set),
    [1, 2, 3, 4, 5, 6, 7],
  );
  assert.ok(drawn.start !== null, 'the start is marked');
  const far = places.reduce((a, b) => (Math.abs(b.east) > Math.abs(a.east) ? b : a));
  const perMile = (drawn.sets[far.set - 1].cx - drawn.start.x) / far.east;
  assert.ok(perMile > 0, `pixels per mile ${perMile}`);
  for (const place of places) {
    const s = drawn.sets[place.set - 1];
    const where =
      `set ${place.set} at ${place.east} E, ${place.north} N drawn at (${s.cx}, ${s.cy}), ` +
      `the start at (${drawn.start.x}, ${drawn.start.y}), ${perMile} pixels a mile`;
    assert.ok(Math.abs(s.cx - (drawn.start.x + perMile * place.east)) < 0.05, where);
    assert.ok(Math.abs(s.cy - (drawn.start.y - perMile * place.north)) < 0.05, where);
    // One line, or two.
    assert.match(s.label, new RegExp(`^${place.set} .* mi ${place.ew},\\s*.* mi ${place.ns}$`));
  }
}

// The picture element `id` as PNG, in the light and the dark scheme.
async function screenshots(page, id, name) {
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    const element = await page.$(`#${id}`);
    const suffix = scheme === 'dark' ? '-dark' : '';
    await element.screenshot({ path: join(SCREENSHOTS, `${name}${suffix}.png`) });
  }
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
}

async function openCoords(page, path) {
  const input = await page.$('#open-coords');
  await input.uploadFile(path);
}

// Drops a file with these bytes on the map's figure, as a drag from the
// desktop does.
function dropOnMap(page, bytes, name) {
  return page.evaluate(
    (content, fileName) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(content)], fileName));
      const target = document.querySelector('#map-figure .placeholder') ?? document.getElementById('map');
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
      }
    },
    [...bytes],
    name,
  );
}

const message = (page) => page.$eval('#coords-message', (e) => (e.hidden ? null : e.textContent));

function waitForSets(page, count = 7) {
  return page.waitForFunction((n) => document.querySelectorAll('#map [data-set]').length === n, {}, count);
}

function waitForMessage(page) {
  return page.waitForFunction(() => !document.getElementById('coords-message').hidden);
}

test('after a scripted run the stage plot marks the last pass and the map shows the seven sets', TIMEOUT, async () => {
  const page = await session.open();
  await waitForText(page, RANGE_PROMPT);
  await page.evaluate((text) => window.valkaron.terminal.input(text), FULL_SCRIPT.join('\r') + '\r');
  assert.equal(await exitStatus(page, 60000), 0);
  await picturesDrawn(page);

  // The stage plot: the last pass of the last stage, its three results
  // marked on the curve with the values the console printed.
  const expected = lastPassResults(linux.output);
  const plot = await page.$eval('#stage-plot', (svg) => ({
    hidden: svg.hasAttribute('hidden'),
    title: svg.querySelector('text.title')?.textContent,
    marks: [...svg.querySelectorAll('[data-panel="main"] [data-method]')].map((g) => ({
      method: g.getAttribute('data-method'),
      state: g.getAttribute('data-state'),
      title: g.querySelector('title').textContent,
      symbols: g.querySelectorAll('.symbol').length,
    })),
  }));
  assert.equal(plot.hidden, false);
  assert.match(plot.title, /^Root 7, pass 1:/);
  assert.deepEqual(
    plot.marks.map((m) => m.method),
    ['newton', 'bisection', 'third'],
  );
  plot.marks.forEach((mark, i) => {
    const value = Number(mark.title.slice(mark.title.lastIndexOf(':') + 1));
    assert.ok(
      Math.abs(value - expected[i].value) <= 1e-14 * Math.abs(expected[i].value),
      `${mark.method}: drawn ${value}, printed ${expected[i].value} (${expected[i].name})`,
    );
    assert.equal(mark.state, 'inside', mark.method);
    assert.equal(mark.symbols, 1, mark.method);
  });

  // The plot of the run: the seven roots on f.
  const roots = await page.$$eval('#roots-plot [data-panel="main"] [data-root]', (g) =>
    g.map((n) => n.getAttribute('data-root')),
  );
  assert.deepEqual(roots, ['1', '2', '3', '4', '5', '6', '7']);

  const runMap = await drawnMap(page);
  assertMapOf(runMap, linux.coords);
  assert.equal(await message(page), null);

  await screenshots(page, 'stage-plot', 'stage-plot');
  await screenshots(page, 'roots-plot', 'roots-plot');
  await screenshots(page, 'map', 'map');
  await page.screenshot({ path: join(SCREENSHOTS, 'pictures.png') });

  // The Linux build's file draws the same map: the same points, labels
  // and leaders.
  await openCoords(page, join(files, 'coords.dat'));
  await page.waitForFunction(() => /coords\.dat/.test(document.querySelector('#map text.title')?.textContent));
  const fileMap = await drawnMap(page);
  assert.deepEqual(
    fileMap.sets.map((s) => s.markup),
    runMap.sets.map((s) => s.markup),
  );

  // Play again: a fresh run starts with none of the last run's pictures.
  await page.click('#play-again');
  await page.waitForFunction(() => window.valkaron.runs === 2 && window.valkaron.running);
  const shown = await page.$$eval('#pictures svg', (svgs) =>
    svgs.filter((svg) => !svg.hasAttribute('hidden') || svg.childElementCount > 0).map((svg) => svg.id),
  );
  assert.deepEqual(shown, []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a coords.dat opened on a fresh page draws its seven sets', TIMEOUT, async () => {
  const page = await session.open();
  assert.equal((await drawnMap(page)).hidden, true);
  await openCoords(page, join(files, 'coords.dat'));
  await waitForSets(page);
  assertMapOf(await drawnMap(page), linux.coords);
  assert.equal(await message(page), null);
  // The program's run goes on beside it.
  assert.equal(await page.evaluate(() => window.valkaron.running), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Files that are not coordinates files, each with words its message holds.
const BAD_FILES = [
  { what: 'an empty file', name: 'coords.dat', bytes: Buffer.alloc(0), says: /empty/ },
  {
    what: "the console's transcript",
    name: 'full_run.out',
    bytes: readFileSync(join(SOURCE_DIR, 'tests', 'e2e', 'data', 'full_run.out')),
    says: /line/i,
  },
  {
    what: 'a picture',
    name: 'browser.png',
    bytes: readFileSync(join(SOURCE_DIR, 'docs', 'browser.png')),
    says: /bytes/,
  },
];

test('a file that is not a coordinates file gets a message and no map', TIMEOUT, async () => {
  const page = await session.open();
  mkdirSync(join(files, 'bad'), { recursive: true });
  for (const bad of BAD_FILES) {
    const path = join(files, 'bad', bad.name);
    writeFileSync(path, bad.bytes);
    // Each message is waited for afresh.
    await page.$eval('#coords-message', (e) => {
      e.hidden = true;
    });
    await openCoords(page, path);
    await waitForMessage(page);
    const text = await message(page);
    assert.ok(text.startsWith(`${bad.name}: `), `${bad.what}: ${text}`);
    assert.match(text, bad.says, bad.what);
    const drawn = await drawnMap(page);
    assert.equal(drawn.hidden, true, bad.what);
    assert.equal(drawn.sets.length, 0, bad.what);
  }
  await page.screenshot({ path: join(SCREENSHOTS, 'bad-coords-file.png') });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a coords.dat dropped on the map draws it, and a bad file then leaves it as it is', TIMEOUT, async () => {
  const page = await session.open();
  await dropOnMap(page, linux.coords, 'coords.dat');
  await waitForSets(page);
  const dropped = await drawnMap(page);
  assertMapOf(dropped, linux.coords);

  const transcript = BAD_FILES[1];
  await dropOnMap(page, transcript.bytes, transcript.name);
  await waitForMessage(page);
  assert.match(await message(page), transcript.says);
  assert.match(await message(page), /The map is unchanged\.$/);
  assert.deepEqual(await drawnMap(page), dropped);

  // A good file again: its map, and the message goes.
  await openCoords(page, join(files, 'coords.dat'));
  await page.waitForFunction(() => document.getElementById('coords-message').hidden);
  assert.deepEqual((await drawnMap(page)).sets, dropped.sets);
  assert.deepEqual(page.errors, []);
  await page.close();
});
