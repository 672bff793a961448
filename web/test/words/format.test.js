import assert from 'node:assert/strict';
import { test } from 'node:test';

import { fullNumber, tickLabel, valueLabel, wrap } from '../../words/format.js';

test('tick labels show what the step needs and no rounding noise', () => {
  const cases = [
    [-1.6145000000000003, 0.0005, '-1.6145'],
    [3, 1, '3'],
    [0.30000000000000004, 0.1, '0.3'],
    [-5.551115123125783e-17, 0.1, '0'],
    [2.0000000000000002e-7, 1e-7, '2e-7'],
    [25000000, 5000000, '2.5e7'],
  ];
  for (const [value, step, label] of cases) assert.equal(tickLabel(value, step), label);
});

test('values for labels: ten digits, exponents at the extremes, words for the rest', () => {
  const cases = [
    [-1.61364659473738, '-1.613646595'],
    [0.01, '0.01'],
    [1e-6, '1e-6'],
    [NaN, 'not a number'],
    [Infinity, '+infinity'],
    [-Infinity, '-infinity'],
  ];
  for (const [v, label] of cases) assert.equal(valueLabel(v), label);
});

test('numbers in full read back to the same double', () => {
  for (const v of [-1.6136465947373804, 5e-324, 1e21, 0.1 + 0.2]) assert.equal(Number(fullNumber(v)), v);
  assert.equal(fullNumber(NaN), 'not a number');
  assert.equal(fullNumber(null), '');
});

test('words wrap at the width, a word longer than a line stands alone', () => {
  assert.deepEqual(wrap('Root 7, pass 1: how fast each method closed in', 20), ['Root 7, pass 1: how', 'fast each method', 'closed in']);
  assert.deepEqual(wrap('a |x − last iterate| b', 5), ['a |x', '−', 'last', 'iterate|', 'b']);
  assert.deepEqual(wrap('', 10), []);
});
