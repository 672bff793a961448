import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { fieldValue, parseCoords, readCoords } from '../../pictures/coords.js';

const FULL_RUN = readFileSync(new URL('../../../tests/e2e/data/full_run_coords.dat', import.meta.url));
const text = FULL_RUN.toString('latin1');

test('the coordinates file of a full run gives its seven sets', () => {
  const result = readCoords(new Uint8Array(FULL_RUN));
  assert.equal(result.ok, true, result.message);
  assert.deepEqual(
    result.sets.map((s) => s.set),
    [1, 2, 3, 4, 5, 6, 7],
  );
  assert.deepEqual(result.sets[0], {
    set: 1,
    x: -2.9999999839532,
    y: 3.51622179137698,
    eastWestMiles: 89.999999518596,
    west: true,
    northSouthMiles: 105.48665374131,
    south: false,
  });
  // Exponent form, East.
  assert.equal(result.sets[6].y, 0.746838059573207e-3);
  assert.equal(result.sets[6].northSouthMiles, 0.224051417871962e-1);
  assert.equal(result.sets[6].west, false);
  assert.deepEqual(
    result.sets.map((s) => s.west),
    [true, true, true, true, false, false, false],
  );
});

test('number fields read as the program writes them', () => {
  const cases = [
    ['    -2.99999998395320     ', -2.9999999839532],
    ['   0.686137731298331D-003', 0.686137731298331e-3],
    ['   -0.179769313486232D+309', -Infinity],
    ['    0.00000000000000     ', 0],
    ['*************************', NaN],
    ['   0.5E-003              ', null],
    ['   12,5                  ', null],
    ['   -                     ', null],
  ];
  for (const [field, value] of cases) assert.deepEqual(fieldValue(field), value, field);
});

test('a set whose values are not numbers is read, its direction kept', () => {
  const stars = '*'.repeat(25);
  const changed = text
    .replace('x:    -1.26863624117952     ', `x: ${stars}`)
    .replace('Go     38.0590872353856      miles West', `Go ${stars} miles West`);
  const result = parseCoords(changed);
  assert.equal(result.ok, true, result.message);
  assert.ok(Number.isNaN(result.sets[3].x) && Number.isNaN(result.sets[3].eastWestMiles));
  assert.equal(result.sets[3].west, true);
});

test('anything but a coordinates file is refused with a message that says why', () => {
  const lines = text.split('\r\n');
  const withLine = (n, line) => lines.map((l, i) => (i === n - 1 ? line : l)).join('\r\n');
  const cases = [
    ['empty', '', /empty/],
    ['LF line ends', text.replaceAll('\r\n', '\n'), /Line 1 ends with a lone LF/],
    ['no line end at the end', text.slice(0, -2), /last line does not end with CR LF/],
    ['a set missing', lines.slice(5).join('\r\n'), /30 lines; a coordinates file has 35/],
    ['a line too many', `${text}Location           8:\r\n`, /36 lines/],
    ['one line', 'hello\r\n', /The file has one line; a coordinates file has 35/],
    ['sets out of order', withLine(1, 'Location            2:'), /Line 1 names location 2; location 1 belongs/],
    ['a word instead of a number', withLine(7, 'x:    -1.6136465947373 km  '), /Line 7 should hold "x: " and a number/],
    ['a direction of its own', withLine(4, 'Go     89.9999995185960      miles Up'), /Line 4 should hold "Go ", a number and " miles West"/],
    ['a narrow number field', withLine(2, 'x: -2.99999998395320'), /Line 2/],
    ['a stray blank at the end', withLine(5, 'Go     105.486653741310      miles North '), /Line 5/],
    ['a number of location too wide', withLine(1, 'Location             1:'), /Line 1/],
  ];
  for (const [what, bad, message] of cases) {
    const result = parseCoords(bad);
    assert.equal(result.ok, false, what);
    assert.match(result.message, message, what);
    assert.equal(result.sets, undefined, `${what}: nothing half read`);
  }
});

test('files that are not text, or far too big, are refused before they are read', () => {
  const png = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.match(readCoords(png).message, /characters that the program never writes/);
  const utf8 = new TextEncoder().encode(text.replace('Location', 'Lócation'));
  assert.match(readCoords(utf8).message, /characters that the program never writes/);
  const big = new Uint8Array(100000).fill(0x20);
  assert.match(readCoords(big).message, /100,000 bytes/);
  assert.match(readCoords(new Uint8Array(0)).message, /empty/);
});
