import assert from 'node:assert/strict';
import { test } from 'node:test';

import { explainMethod, flipping, neighbours, spacingAt, stalledBracket } from '../../lesson/explain.js';
import { measured } from '../../analysis/measures.js';
import { countText, listOf, say } from '../../words/messages.js';
import { bracketRoot, closePairWindows, rootAt, stageRoots } from '../../analysis/roots.js';
import { standInF, standInG } from '../../test-support/stand_in_f.js';
import { FOUND, ROOTS } from '../../test-support/stand_in_roots.js';
import { bisectionTrace, halleyTrace, methodTrace, passTrace } from '../../test-support/trace_fixture.js';

const next = (x) => x + spacingAt(x);
const G_ROOTS = stageRoots(standInG);

test('the roots are bracketed to neighbouring doubles, the close pairs among them', () => {
  assert.equal(FOUND.roots.length, 7);
  assert.equal(FOUND.far.length, 1, "f's root beyond the stages, near 54.37");
  assert.equal(FOUND.sextic.length, 6, "the sextic's real roots");
  for (const r of FOUND.roots) {
    // Neither neighbour of a root is nearer a sign change than it.
    const around = [r - spacingAt(r) * 2, next(next(r))];
    const b = bracketRoot(standInF, ...around);
    assert.ok(Math.abs(b.root - r) <= 2 * spacingAt(r), `${r}: ${b.root}`);
    assert.ok(b.lo === b.hi || neighbours(b.lo, b.hi), `${b.lo} .. ${b.hi}`);
  }
  assert.deepEqual(
    closePairWindows(FOUND).map((w) => w.roots),
    [[2, 3], [6, 7]],
  );
  for (const w of closePairWindows(FOUND)) assert.ok(w.hi - w.lo < 3e-3 && w.lo < ROOTS[w.roots[0] - 1] && w.hi > ROOTS[w.roots[1] - 1]);
  assert.equal(rootAt(FOUND.far[0] + 5e-5, FOUND), 8);
});

test('messages: counts, plural forms, lists, and a place left without a value', () => {
  assert.equal(countText(1002), '1,002');
  assert.equal(say('explain.stopped', { count: 1, tests: 'x' }), 'It stopped after 1 update because x.');
  assert.equal(say('explain.stopped', { count: 1002, tests: 'x' }), 'It stopped after 1,002 updates because x.');
  assert.equal(listOf(['a', 'b']), 'a and b');
  assert.throws(() => say('explain.stopped', { count: 2 }), /\{tests\}/);
  assert.throws(() => say('no.such.message'), /no message/);
});

test('neighbouring doubles, a flipping end and a bracket that stops shrinking', () => {
  const a = -2.9999999839531983;
  const b = next(a);
  assert.ok(neighbours(a, b) && neighbours(b, a) && !neighbours(a, a) && !neighbours(a, next(b)));
  assert.ok(neighbours(-Number.MIN_VALUE, 0) || neighbours(0, Number.MIN_VALUE));
  assert.deepEqual(flipping([1, 2, a, b, a, b, a]), { a, b, from: 3, updates: 5 });
  assert.equal(flipping([1, 2, 3, 4]), null);
  const m = bisectionTrace(-3.5, -2.5, { maxits: 80 });
  const stall = stalledBracket(m);
  assert.ok(stall !== null && stall.at < 80, JSON.stringify(stall));
  assert.ok(neighbours(stall.low, stall.high));
});

test('the measures: distance from the root, |f|, distance from the last iterate', () => {
  const m = methodTrace('newton', [-2.9], [-2.99, ROOTS[0]]);
  const root = measured(m, 'root', ROOTS[0]);
  assert.deepEqual(root.points.map((p) => p.step), [0, 1]);
  assert.equal(root.points[0].e, Math.abs(-2.9 - ROOTS[0]));
  assert.deepEqual(root.zeros, [2], 'the last iterate is the root itself');
  const residual = measured(m, 'residual', null);
  assert.equal(residual.points[1].e, Math.abs(standInF(-2.99)));
  const last = measured(m, 'last', null);
  assert.deepEqual(last.points.map((p) => p.step), [0, 1], 'the last iterate is the reference');
});

// Each method's story, from traces made to show it.
const pass = (stage, methods) => passTrace(stage, 1, methods);
const STORIES = [
  {
    what: 'Newton caught between two neighbouring doubles until its limit',
    stage: 1,
    method: () => {
      const a = ROOTS[0];
      const b = next(a);
      const flips = Array.from({ length: 1000 }, (_, i) => (i % 2 === 0 ? a : b));
      return methodTrace('newton', [-3.2], [-3.01, -3.0001, ...flips], { stoppedBy: ['limit'], limit: 1000 });
    },
    facts: { kind: 'root', root: 1, stop: ['limit'] },
    says: [/^It converged to this stage's root, root 1 \(-2\.999999984\): from update 3 on/, /caught between two neighbouring doubles, -2\.99999998\d+ and -2\.99999998\d+, 4\.44e-16 apart/, /after 1,002 updates\.$/],
  },
  {
    what: 'bisection whose bracket stops shrinking at the spacing of doubles',
    stage: 1,
    method: () => bisectionTrace(-3.5, -2.5, { maxits: 80 }),
    facts: { kind: 'root', root: 1, stop: ['limit'] },
    says: [/stopped shrinking at the spacing of doubles/, /81 midpoints in all\./, /An observed order of its midpoints means nothing/],
  },
  {
    what: 'an interval without a sign change',
    stage: 5,
    method: () => bisectionTrace(0, 0.5, { maxits: 60 }),
    facts: { kind: 'no-sign-change', root: null },
    says: [/^f has the same sign at both ends of the interval 0 \.\. 0\.5 .*no sign change: bisection closed in on an end of it, 0\.5\. /],
  },
  {
    what: 'Halley sent to the other root of its g',
    stage: 4,
    method: () => halleyTrace(27),
    facts: { kind: 'other-root', root: 5 },
    says: [/roots 4 and 5 of f\./, /It ran to root 5 \(1\.268636241\), not to this stage's root 4\./],
  },
  {
    what: 'Newton slowed by a close pair',
    stage: 2,
    method: () => methodTrace('newton', [-1.7], Array.from({ length: 30 }, (_, k) => ROOTS[1] - 0.08 * 0.5 ** (k + 1)).concat([ROOTS[1]]), { stoppedBy: ['residual'] }),
    facts: { kind: 'root', root: 2 },
    says: [/observed order was only 1\.00 .*against 2 at a simple root: root 2 has a neighbour, root 3, only 0\.00049 away/],
  },
  {
    what: 'the fourth polynomial procedure at a fixed point of its own',
    stage: 7,
    method: () => methodTrace('poly4', [3.2], [3.18, 3.1416083], { stoppedBy: ['tolerance'], tolerance: { step: 1e-8 }, limit: null }),
    facts: { kind: 'no-root', root: null, stop: ['tolerance'] },
    says: [/^It settled at 3\.1416083, by 3\.1415839, a fixed point of its own iteration/, /the nearest is root 7/, /it creeps/],
  },
  {
    what: 'a value that is not a number',
    stage: 6,
    method: () => methodTrace('poly5', [2.5], [2.4, NaN], { stoppedBy: ['tolerance'], tolerance: { step: 1e-8 }, limit: null }),
    facts: { kind: 'not-a-number', root: null },
    says: [/after 2\.4 the number it takes a root of was negative, so at update 2 its value became not a number/],
  },
  {
    what: 'a method that diverged',
    stage: 5,
    method: () => methodTrace('newton', [1.25], [1e300, -Infinity], { stoppedBy: ['residual'] }),
    facts: { kind: 'diverged', root: null },
    says: [/^It diverged: at update 2 its value became -infinity\./],
  },
];

test("each method's story is told from its trace", () => {
  for (const s of STORIES) {
    const m = s.method();
    const e = explainMethod(m, pass(s.stage, [m, m, m]), FOUND, G_ROOTS);
    const text = e.sentences.join(' ');
    assert.equal(e.kind, s.facts.kind, `${s.what}: ${text}`);
    assert.equal(e.root, s.facts.root, s.what);
    assert.equal(e.updates, m.iterates.length);
    if (s.facts.stop) assert.deepEqual(e.stop, s.facts.stop, s.what);
    for (const pattern of s.says) assert.match(text, pattern, `${s.what}: ${text}`);
  }
});
