import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  decimate,
  distances,
  methodSummary,
  orders,
  stopReason,
  traceRows,
} from '../../analysis/trace.js';
import {
  bisectionTrace,
  halleyTrace,
  methodTrace,
  newtonTrace,
} from '../../test-support/trace_fixture.js';

const square = { f: (x) => x * x - 2, df: (x) => 2 * x };

test("distances from the last iterate show Newton's quadratic convergence", () => {
  const m = newtonTrace(3, square);
  const d = distances(m);
  assert.equal(d.reference, m.iterates.at(-1));
  assert.ok(Math.abs(d.reference - Math.SQRT2) < 1e-15);
  assert.equal(d.points[0].step, 0, 'the start value counts');
  assert.equal(d.points[0].e, Math.abs(3 - d.reference));
  // The orders rise to 2 as the iterates close in, until the distances
  // reach the spacing of doubles and no order is defined.
  const p = orders(d.points);
  assert.deepEqual(
    p.map((o) => o.step),
    [2, 3, 4, 5],
  );
  assert.ok(p[0].p < p[1].p && p[1].p < p[2].p, JSON.stringify(p));
  for (const o of p.slice(2)) assert.ok(Math.abs(o.p - 2) < 0.01, `order ${o.p} at step ${o.step}`);

  // A fixed-point iteration that halves its distance: order 1.
  const halving = Array.from({ length: 40 }, (_, k) => 1 + 0.5 ** (k + 1));
  const linear = orders(distances(methodTrace('poly4', [2], halving)).points);
  assert.equal(linear.length, 38);
  for (const o of linear.slice(0, 20)) assert.ok(Math.abs(o.p - 1) < 1e-4, `order ${o.p} at step ${o.step}`);
});

test('a distance of 0 is left out of the points and marked, and orders skip it', () => {
  // Newton flipping between two neighbouring doubles until its limit.
  const a = 1.5;
  const b = 1.5000000000000002;
  const m = methodTrace('newton', [1.4], [1.45, a, b, a, b, a, b], { stoppedBy: ['limit'], limit: 4 });
  const d = distances(m);
  assert.deepEqual(d.zeros, [3, 5], 'steps whose iterate equals the last one');
  assert.deepEqual(
    d.points.map((p) => p.step),
    [0, 1, 2, 4, 6],
  );
  assert.ok(d.points.every((p) => p.e > 0));
  for (const o of orders(d.points)) assert.ok(Number.isFinite(o.p));
  assert.deepEqual(
    orders(d.points).map((o) => o.step),
    [2],
    'only three successive steps give an order',
  );
  // A last iterate that is not a number leaves no distances.
  const lost = methodTrace('poly5', [2.5], [2.4, NaN], { stoppedBy: ['tolerance'] });
  assert.equal(distances(lost).reference, null);
  assert.equal(distances(lost).points.length, 0);
});

test('the rows of a trace: start values, iterates, the step sizes and the bracket', () => {
  const n = traceRows(newtonTrace(3, square));
  assert.deepEqual(
    n.slice(0, 2).map((r) => [r.step, r.x, r.change]),
    [
      [0, 3, null],
      [1, 3 - 7 / 6, 7 / 6],
    ],
  );
  const b = traceRows(bisectionTrace(1, 2, { f: square.f, maxits: 3 }));
  assert.deepEqual(
    b.map((r) => [r.step, r.x, r.change, r.low, r.high]),
    [
      [0, 1, null, undefined, undefined],
      [0, 2, null, undefined, undefined],
      [1, 1.5, null, 1, 1.5],
      [2, 1.25, 0.25, 1.25, 1.5],
      [3, 1.375, 0.125, 1.375, 1.5],
      [4, 1.4375, 0.0625, 1.375, 1.4375],
    ],
  );
  const h = traceRows(halleyTrace(-1.25));
  assert.ok(h.every((r) => Number.isFinite(r.g)), 'Halley rows carry g');
  assert.ok(Math.abs(h.at(-1).g) < 1e-15);
});

test('why a method stopped, with the tolerances it used', () => {
  const m = methodTrace('newton', [1], [2, 3], { stoppedBy: ['limit', 'step'], limit: 1000 });
  assert.equal(
    stopReason(m),
    'It stopped because it reached its iteration limit (1000) and its step fell below 1e-16 (or was not a number).',
  );
  const nan = methodTrace('householder', [1], [5, Infinity, NaN], { stoppedBy: ['residual'] });
  assert.match(stopReason(nan), /\|f\| at its iterate fell below 1e-16.*At step 2 its iterate became \+infinity\./);
  // Newton on x² - 2 flips between two doubles until its limit.
  const summary = methodSummary(newtonTrace(3, square), 'newton');
  assert.equal(summary.updates, 1002);
  assert.equal(summary.evaluations, "f 2,005, f' 1,003");
});

test('decimation keeps the shape of a long series and never more than four points a column', () => {
  const count = 100002;
  const value = (i) => Math.sin(i / 500) * Math.exp(-i / 30000) + (i === 77777 ? 5 : 0);
  const columns = 600;
  const at = (i) => (i / (count - 1)) * (columns - 0.001);
  const kept = decimate(count, at, value, columns);
  assert.ok(kept.length <= 4 * columns, `${kept.length} points`);
  assert.equal(kept[0], 0);
  assert.equal(kept.at(-1), count - 1);
  assert.ok(kept.includes(77777), 'a lone spike stays');
  let lo = 0;
  for (let i = 1; i < count; i++) if (value(i) < value(lo)) lo = i;
  assert.ok(kept.includes(lo), 'the lowest point stays');
  assert.ok(kept.every((k, i) => i === 0 || k > kept[i - 1]), 'in order');
  // A short series is drawn whole.
  assert.deepEqual(decimate(5, (i) => i, value, columns), [0, 1, 2, 3, 4]);
});
