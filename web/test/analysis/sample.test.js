import assert from 'node:assert/strict';
import { test } from 'node:test';

import { closePairWindows } from '../../analysis/roots.js';
import { sampleF, signChanges, zoomWindows } from '../../analysis/sample.js';
import { standInF } from '../../test-support/stand_in_f.js';
import { FOUND, ROOTS } from '../../test-support/stand_in_roots.js';

const CLOSE_PAIRS = closePairWindows(FOUND);

test('f is sampled at evenly spaced points from one end to the other, each once', () => {
  const asked = [];
  const f = (x) => {
    asked.push(x);
    return standInF(x);
  };
  const { xs, ys } = sampleF(f, -1.6135, -1.3, 500);
  assert.equal(xs.length, 501);
  assert.equal(xs[0], -1.6135);
  assert.equal(xs[500], -1.3, 'the far end is exact, not a sum of steps');
  assert.deepEqual(asked, xs);
  const step = (-1.3 - -1.6135) / 500;
  for (let i = 1; i < xs.length; i++) assert.ok(Math.abs(xs[i] - xs[i - 1] - step) < 1e-12);
  ys.forEach((y, i) => assert.equal(y, standInF(xs[i])));
});

test('a reversed range is sampled from its first end', () => {
  const { xs } = sampleF(standInF, 2, 0, 4);
  assert.deepEqual(xs, [2, 1.5, 1, 0.5, 0]);
});

test('values of f that are not numbers stay in the samples', () => {
  const { ys } = sampleF((x) => (x === 0 ? NaN : x), -1, 1, 2);
  assert.ok(Number.isNaN(ys[1]));
  assert.deepEqual(signChanges({ xs: [-1, 0, 1], ys }), [], 'a gap is not a crossing');
});

// Which roots the samples of a range reveal: those inside a sign change.
function revealed(samples) {
  const changes = signChanges(samples);
  return ROOTS.filter((r) => changes.some((c) => r >= c.lo && r <= c.hi));
}

test('at the width of a plot the close pairs hide; zoomed in, both roots of each pair show', () => {
  const whole = revealed(sampleF(standInF, -3.5, 4, 600));
  assert.ok(!whole.includes(ROOTS[1]) && !whole.includes(ROOTS[2]), 'the pair near -1.6134 is one blur');
  assert.ok(!whole.includes(ROOTS[5]) && !whole.includes(ROOTS[6]), 'the pair near 3.1415 is one blur');
  assert.deepEqual(revealed(sampleF(standInF, CLOSE_PAIRS[0].lo, CLOSE_PAIRS[0].hi, 250)), ROOTS.slice(1, 3));
  assert.deepEqual(revealed(sampleF(standInF, CLOSE_PAIRS[1].lo, CLOSE_PAIRS[1].hi, 250)), ROOTS.slice(5, 7));
});

test('a plot zooms in at the close pairs its range reaches or its results lie in', () => {
  const near = (w) => w.near;
  const cases = [
    // The tip intervals of the seven stages, widened a little as plotted.
    { range: [-3.54, -2.46], zoom: [] },
    { range: [-2.015, -1.598], zoom: [-1.6134] },
    { range: [-1.626, -1.287], zoom: [-1.6134] },
    { range: [-1.52, -0.98], zoom: [] },
    { range: [-0.08, 2.08], zoom: [] },
    { range: [2.47, 3.17], zoom: [3.1415] },
    { range: [3.11, 4.03], zoom: [3.1415] },
    // The whole run.
    { range: [-3.65, 4.15], zoom: [-1.6134, 3.1415] },
    // Newton's method ran from the first stage into the pair.
    { range: [-3.54, -2.46], results: [-1.6136466, -3, -3], zoom: [-1.6134] },
    { range: [-3.54, -2.46], results: [54.36, NaN], zoom: [] },
  ];
  for (const c of cases) {
    assert.deepEqual(zoomWindows(c.range, c.results, CLOSE_PAIRS).map(near), c.zoom, `${c.range}`);
  }
});
