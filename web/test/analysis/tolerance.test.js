import assert from 'node:assert/strict';
import { test } from 'node:test';

import { offByTolerance } from '../../analysis/tolerance.js';

test('a difference is off only when it is at least the tolerance; one that is not a number is not', () => {
  const cases = [
    { value: 1.0005, third: 1, tolerance: 1e-3, off: false },
    { value: 1, third: 1.002, tolerance: 1e-3, off: true },
    { value: 0.5, third: 0, tolerance: 0.5, off: true }, // exactly the tolerance
    { value: -0.25, third: 0.25, tolerance: 0.5, off: true }, // either side
    { value: NaN, third: 1, tolerance: 1e-3, off: false },
    { value: 1, third: NaN, tolerance: 1e-3, off: false },
    { value: Infinity, third: 1, tolerance: 1e-3, off: true },
    { value: Infinity, third: Infinity, tolerance: 1e-3, off: false }, // inf - inf is NaN
  ];
  for (const c of cases) {
    assert.equal(offByTolerance(c.value, c.third, c.tolerance), c.off, `${c.value} against ${c.third}`);
  }
});
