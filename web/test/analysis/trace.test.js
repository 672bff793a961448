import assert from 'node:assert/strict';
import { test } from 'node:test';

import { explainPass } from '../../lesson/explain.js';
import { rootAt } from '../../analysis/roots.js';
import { FOUND, ROOTS } from '../../test-support/stand_in_roots.js';
import {
  decimate,
  distances,
  methodSummary,
  orders,
  stopReason,
  traceCsv,
  traceRows,
} from '../../analysis/trace.js';
import {
  bisectionTrace,
  halleyTrace,
  methodTrace,
  newtonTrace,
  passTrace,
} from '../../test-support/trace_fixture.js';

const G_ROOTS = [-ROOTS[4], ROOTS[4]];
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

// Passes that are not accepted, each with the stage's tolerance and what
// its explanation must say (and must not).
const at = (x) => methodTrace('newton', [x + 0.1], [x + 0.01, x]);
const CASES = [
  {
    what: 'an interval holding a close pair has no sign change',
    tolerance: 1e-6,
    trace: passTrace(3, 1, [at(ROOTS[2]), bisectionTrace(-1.7, -1.5, { maxits: 60 }), at(ROOTS[2])]),
    says: [/(?:^|\. )f has the same sign at both ends of the interval -1\.7 \.\. -1\.5/, /holds 2 roots of f \(2 and 3\), whose sign changes cancel/, /ends at -1\.5, at an end of the interval\.$/],
  },
  {
    what: 'Newton runs to the other root of a close pair',
    tolerance: 0.01,
    trace: passTrace(2, 1, [at(ROOTS[2]), bisectionTrace(-2, -1.6135, { maxits: 60 }), methodTrace('poly1', [-1.8], [-1.8149])]),
    says: [/^Newton's result \(0\.202 away\) and the bisection result \(0\.201 away\) lay at least the tolerance 0\.01 from the third result: that made the difference\. /, /(?:^|\. )Newton's method ran to root 3 \(-1\.613153417\), not to this stage's root 2\./, /The first polynomial procedure evaluates its rearrangement of the sextic factor once: it moves the guess -1\.8 to -1\.8149/],
    not: /bisection/i,
  },
  {
    what: 'a method runs away to no root',
    tolerance: 1e-6,
    trace: passTrace(1, 1, [at(ROOTS[0]), bisectionTrace(-3.5, -2.5, { maxits: 60 }), methodTrace('householder', [-3.5], [239.0173], { stoppedBy: ['residual'] })]),
    says: [/(?:^|\. )Householder's method ended at 239\.0173, which is no root of f: it stopped because \|f\| at its iterate fell below 1e-16 \(or was not a number\)\.$/],
  },
  {
    what: 'a method stops at its limit away from any root',
    tolerance: 1e-6,
    trace: passTrace(1, 1, [methodTrace('newton', [-2.9], [-2.95, -2.97], { stoppedBy: ['limit'] }), bisectionTrace(-3.5, -2.5, { maxits: 60 }), at(ROOTS[0])]),
    says: [/(?:^|\. )Newton's method ended at -2\.97, which is no root of f: it stopped because it reached its iteration limit \(1000\)\.$/],
    not: /Householder|bisection/i,
  },
  {
    what: 'all at the root but farther apart than the tolerance',
    tolerance: 1e-6,
    trace: passTrace(1, 2, [methodTrace('newton', [-2.9], [-2.95, ROOTS[0] + 5e-6], { stoppedBy: ['limit'] }), bisectionTrace(-3.5, -2.5, { maxits: 60 }), at(ROOTS[0])]),
    says: [/(?:^|\. )Newton's method stopped at its iteration limit \(1000\) after 2 updates, at -2\.999994984\./, /Newton's method ended at -2\.999999984, next to this stage's root 1\.$/],
  },
  {
    what: 'a value that is not a number',
    tolerance: 1e-6,
    trace: passTrace(5, 1, [methodTrace('newton', [1.25], [1e300, -Infinity], { stoppedBy: ['residual'] }), bisectionTrace(0, 2, { maxits: 60 }), methodTrace('secant', [1, 1.5], [ROOTS[4]])]),
    says: [/(?:^|\. )Newton's method ended with -infinity \(from step 2\)\.$/],
  },
  {
    what: "Halley's method on its own function",
    tolerance: 1e-4,
    trace: passTrace(4, 1, [at(ROOTS[3]), bisectionTrace(-1.5, -1, { maxits: 60 }), halleyTrace(27)]),
    says: [/(?:^|\. )Halley's method finds a root of its own function g\(x\) = 5e\^\(-x²\) - 1/, /a root of g that is root 5 \(1\.268636241\) of f, not this stage's root 4\.$/],
  },
  {
    what: 'the fourth polynomial procedure at its own fixed point',
    tolerance: 0.01,
    trace: passTrace(7, 1, [at(ROOTS[6]), bisectionTrace(3.5, 4, { maxits: 60 }), methodTrace('poly4', [3.2], [3.18, 3.1416083], { stoppedBy: ['tolerance'], tolerance: { step: 1e-8 }, limit: null })]),
    says: [/interval 3\.5 \.\. 4 .*so the interval holds no sign change: bisection ends at 4/, /fixed points of its own iteration/, /3\.1415087.*3\.1415839/, /it stopped at 3\.1416083, by that pair\./],
    not: /Newton/,
  },
];

test('the sentences that say why a pass was not accepted', () => {
  for (const c of CASES) {
    const sentences = explainPass(c.trace, { accepted: false, tolerance: c.tolerance }, FOUND, G_ROOTS);
    const text = sentences.join(' ');
    for (const pattern of c.says) assert.match(text, pattern, `${c.what}: ${text}`);
    // The first sentence names the results that lay off the third; the
    // reasons after it blame only methods that went astray.
    assert.match(sentences[0], /from the third result: that made the difference\.$/, c.what);
    if (c.not) assert.doesNotMatch(sentences.slice(1).join(' '), c.not, `${c.what}: a method at the stage's root is not blamed`);
 assert.deepEqual(explainPass(c.trace, { accepted: true, tolerance: c.tolerance }, FOUND, G_ROOTS), [], `${c.what}: accepted passes need no explanation`);
  }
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

test('trace.csv is the header and every pass in order', () => {
  const one = passTrace(1, 1, [at(-3), bisectionTrace(-3.5, -2.5, { maxits: 2 }), at(-3)]);
  const two = passTrace(1, 2, [at(-3), bisectionTrace(-3.5, -2.5, { maxits: 2 }), at(-3)]);
  assert.equal(traceCsv([]), '');
  assert.equal(traceCsv([one, two]), `stage,pass,method,step,x,fx\n${one.csv}${two.csv}`);
  assert.match(one.csv, /^1,1,newton,0,-2\.9,/);
});
