// Whatever file is opened or dropped on the map, the reader gives either
// the seven sets, which the map then draws with finite coordinates, or a
// message, at once and without an exception: files generated from a real
// coordinates file (truncated, lines reordered, numbers replaced by huge
// ones or by words, line ends changed, bytes spliced in) and from random
// bytes, and one far too big.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import fc from 'fast-check';

import { MAX_BYTES, fieldValue, readCoords } from '../../pictures/coords.js';
import { drawMap, mapLayout } from '../../pictures/map.js';
import { fakeDocument, findAll } from '../../test-support/fake_dom.js';

const FULL_RUN = new Uint8Array(readFileSync(new URL('../../../tests/e2e/data/full_run_coords.dat', import.meta.url)));
const TEXT = Buffer.from(FULL_RUN).toString('latin1');
const LINES = TEXT.slice(0, -2).split('\r\n');
const bytesOf = (text) => new Uint8Array(Buffer.from(text, 'latin1'));
const RUNS = { numRuns: 300 };
// Far more than reading a 1 KB file or refusing anything takes.
const PROMPT_MS = 200;

const GEOMETRY = new Set(['x', 'y', 'x1', 'y1', 'x2', 'y2', 'cx', 'cy', 'r', 'width', 'height', 'd', 'points', 'transform', 'viewBox']);

// Reads the bytes as the page does and checks what comes back: a message,
// or seven sets whose map draws at finite coordinates. Returns the result.
function readAsThePage(bytes) {
  const started = performance.now();
  const result = readCoords(bytes);
  const took = performance.now() - started;
  assert.ok(took < PROMPT_MS, `reading ${bytes.length} bytes took ${took} ms`);
  if (!result.ok) {
    assert.equal(typeof result.message, 'string');
    assert.ok(result.message.length > 0);
    assert.equal(result.sets, undefined, 'nothing half read');
    return result;
  }
  assert.deepEqual(result.sets.map((s) => s.set), [1, 2, 3, 4, 5, 6, 7]);
  for (const s of result.sets) {
    for (const key of ['x', 'y', 'eastWestMiles', 'northSouthMiles']) assert.equal(typeof s[key], 'number');
    assert.equal(typeof s.west, 'boolean');
    assert.equal(typeof s.south, 'boolean');
  }
  const svg = fakeDocument().createElementNS('http://www.w3.org/2000/svg', 'svg');
  drawMap(svg, mapLayout(result.sets, 'Treasure map of a file', { width: 360 }));
  for (const element of findAll(svg, () => true)) {
    for (const [name, value] of element.attributes) {
      if (GEOMETRY.has(name)) assert.doesNotMatch(value, /NaN|Infinity|undefined/, `${element.localName} ${name}="${value}"`);
    }
  }
  return result;
}

const withLines = (lines) => bytesOf(lines.join('\r\n') + '\r\n');

test('the file of a run reads, and any part of it cut off is refused', () => {
  assert.equal(readAsThePage(FULL_RUN).ok, true);
  fc.assert(
    fc.property(fc.nat(FULL_RUN.length - 1), (length) => {
      assert.equal(readAsThePage(FULL_RUN.subarray(0, length)).ok, false);
    }),
    RUNS,
  );
});

test('lines in another order: the sets out of order are refused, anything else reads or is refused', () => {
  fc.assert(
    fc.property(fc.shuffledSubarray(LINES.map((_, i) => i), { minLength: LINES.length }), (order) => {
      const result = readAsThePage(withLines(order.map((i) => LINES[i])));
      // Each line's kind (Location, x, y, Go West/East, Go North/South)
      // must stay in its place, and every set's number with it.
      const locationsMoved = order.some((from, to) => from % 5 === 0 && from !== to);
      if (locationsMoved) assert.equal(result.ok, false);
      if (order.every((from, to) => from % 5 === to % 5) && !locationsMoved) assert.equal(result.ok, true);
    }),
    RUNS,
  );
  // Lines of one kind swapped between two sets: each set reads the values
  // of the lines that now stand in it.
  const KEYS = [null, 'x', 'y', 'eastWestMiles', 'northSouthMiles'];
  const original = readCoords(FULL_RUN).sets;
  fc.assert(
    fc.property(fc.integer({ min: 1, max: 4 }), fc.nat(6), fc.nat(6), (kind, a, b) => {
      const changed = [...LINES];
      [changed[a * 5 + kind], changed[b * 5 + kind]] = [LINES[b * 5 + kind], LINES[a * 5 + kind]];
      const result = readAsThePage(withLines(changed));
      assert.equal(result.ok, true);
      assert.equal(result.sets[a][KEYS[kind]], original[b][KEYS[kind]]);
      assert.equal(result.sets[b][KEYS[kind]], original[a][KEYS[kind]]);
    }),
    RUNS,
  );
});

// A number field of 25 characters as the program might never write it:
// huge or tiny exponents, long digit strings, words, other notations.
const numberField = fc.oneof(
  fc.tuple(fc.boolean(), fc.integer({ min: 0, max: 999 }), fc.constantFrom('+', '-')).map(
    ([negative, exponent, sign]) => `${negative ? '-' : ''}0.${'9'.repeat(15)}D${sign}${String(exponent).padStart(3, '0')}`,
  ),
  fc.stringMatching(/^-?\d{1,22}(\.\d{0,3})?$/),
  fc.constantFrom('NaN', '-NaN', 'Infinity', '-Infinity', 'inf', '1e308', '1E5', '0x1F', '1_000', '1.5.5', '--1', '+1', ' . ', 'D+003', '1D+3', '*'.repeat(24), ''),
  fc.string({ maxLength: 25 }),
);

test('number fields replaced by huge numbers, words or anything: a map with finite places, or a message', () => {
  fc.assert(
    fc.property(fc.nat(LINES.length - 1), numberField, fc.boolean(), (n, field, padLeft) => {
      const line = LINES[n];
      if (n % 5 === 0) return; // the Location lines hold no number field
      const padded = padLeft ? field.padStart(25) : field.padEnd(25);
      const changed = [...LINES];
      changed[n] = `${line.slice(0, 3)}${padded}${line.slice(28)}`;
      const result = readAsThePage(withLines(changed));
      // A field of 25 characters is taken exactly when the program could
      // have written it.
      const value = padded.length === 25 ? fieldValue(padded) : null;
      assert.equal(result.ok, value !== null, JSON.stringify(changed[n]));
    }),
    RUNS,
  );
});

test('other line ends: only CR LF throughout reads', () => {
  fc.assert(
    fc.property(fc.array(fc.constantFrom('\r\n', '\n', '\r', '\n\r', ''), { minLength: LINES.length, maxLength: LINES.length }), (ends) => {
      const result = readAsThePage(bytesOf(LINES.map((line, i) => line + ends[i]).join('')));
      assert.equal(result.ok, ends.every((end) => end === '\r\n'));
    }),
    RUNS,
  );
});

test('bytes spliced into the file, and files of random bytes, give a map or a message', () => {
  fc.assert(
    fc.property(fc.nat(FULL_RUN.length), fc.uint8Array({ minLength: 1, maxLength: 64 }), fc.nat(8), (at, bytes, removed) => {
      const spliced = new Uint8Array([...FULL_RUN.subarray(0, at), ...bytes, ...FULL_RUN.subarray(at + removed)]);
      readAsThePage(spliced);
    }),
    RUNS,
  );
  fc.assert(
    fc.property(fc.uint8Array({ maxLength: MAX_BYTES + 16 }), (bytes) => {
      readAsThePage(bytes);
    }),
    { numRuns: 100 },
  );
});

test('a 50 MB file is refused at once', () => {
  const huge = new Uint8Array(50 * 1024 * 1024);
  for (let i = 0; i < huge.length; i += FULL_RUN.length) huge.set(FULL_RUN.subarray(0, Math.min(FULL_RUN.length, huge.length - i)), i);
  const result = readAsThePage(huge);
  assert.match(result.message, /52,428,800 bytes/);
});
