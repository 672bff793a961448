import assert from 'node:assert/strict';
import { test } from 'node:test';

import { AT_ROOT, rootAt, stageRoots } from '../../analysis/roots.js';
import { standInF, standInG } from '../../test-support/stand_in_f.js';
import { FOUND, ROOTS } from '../../test-support/stand_in_roots.js';

// Halley's g = 5 exp(-x²) - 1 is a factor of f: the search over the
// stages' range finds its two roots, ±sqrt(ln 5), each where f has one of
// its seven, bracketed to a sign change of g.
test("g's roots are searched for over the stages' range, and are roots of f", () => {
  const roots = stageRoots(standInG);
  assert.equal(roots.length, 2, String(roots));
  const exact = Math.sqrt(Math.log(5));
  assert.ok(Math.abs(roots[0] + exact) < 1e-12 && Math.abs(roots[1] - exact) < 1e-12, String(roots));
  for (const r of roots) {
    assert.ok(rootAt(r, FOUND) !== null && rootAt(r, FOUND) <= FOUND.roots.length, `${r} is one of the stages' roots`);
    assert.ok(Math.abs(FOUND.roots[rootAt(r, FOUND) - 1] - r) < AT_ROOT);
    const [below, above] = [standInG(r - 1e-9), standInG(r + 1e-9)];
    assert.ok(Math.sign(below) * Math.sign(above) < 0, `g changes sign at ${r}`);
  }
  // A function with no root over the range has none found.
  assert.deepEqual(stageRoots((x) => x * x + 1), []);
  assert.equal(stageRoots(standInF).length, 7);
});

test('the seven roots are told apart, the close pairs too', () => {
  assert.deepEqual(
    ROOTS.map((r) => rootAt(r, FOUND)),
    [1, 2, 3, 4, 5, 6, 7],
  );
  assert.equal(rootAt(-1.61364659473712, FOUND), 2);
  assert.equal(rootAt(-1.6134, FOUND), null, 'between the roots of a pair');
  assert.equal(rootAt(54.3656357, FOUND), 8);
  assert.equal(rootAt(NaN, FOUND), null);
});
