import assert from 'node:assert/strict';
import { test } from 'node:test';

import { finiteExtent, linearScale, padded, ticks } from '../../draw/scale.js';

test('a linear scale maps the domain onto the range, reversed ranges included', () => {
  const s = linearScale([-2, 2], [400, 0]);
  assert.equal(s.map(-2), 400);
  assert.equal(s.map(2), 0);
  assert.equal(s.map(0), 200);
  assert.ok(s.contains(1.5) && !s.contains(2.5));
});

test('ticks are multiples of 1, 2 or 5 times a power of ten inside the range', () => {
  const cases = [
    { lo: -3.5, hi: 4, step: 1, first: -3, last: 4 },
    { lo: -1.6146, hi: -1.6122, step: 0.0005, first: -1.6145, last: -1.6125 },
    { lo: 0, hi: 150, step: 20, first: 0, last: 140 },
    { lo: -2.1e-7, hi: 3.4e-7, step: 1e-7, first: -2e-7, last: 3e-7 },
  ];
  for (const c of cases) {
    const t = ticks(c.lo, c.hi, 6);
    assert.equal(t.step, c.step, `${c.lo}..${c.hi}`);
    assert.ok(Math.abs(t.values[0] - c.first) < c.step * 1e-6, `first tick of ${c.lo}..${c.hi}`);
    assert.ok(Math.abs(t.values.at(-1) - c.last) < c.step * 1e-6, `last tick of ${c.lo}..${c.hi}`);
    assert.ok(t.values.every((v) => v >= c.lo && v <= c.hi));
  }
  assert.deepEqual(ticks(1, 1).values, [], 'an empty range has no ticks');
  assert.deepEqual(ticks(0, Infinity).values, [], 'an endless range has no ticks');
});

test('extents skip what is not finite; padding widens or opens up an interval', () => {
  assert.deepEqual(finiteExtent([3, NaN, -1, Infinity, 2]), [-1, 3]);
  assert.equal(finiteExtent([NaN, -Infinity]), null);
  assert.deepEqual(padded([0, 10], 0.1), [-1, 11]);
  assert.deepEqual(padded([2, 2], 0.1), [1.8, 2.2]);
  assert.deepEqual(padded([0, 0], 0.1), [-1, 1]);
});
