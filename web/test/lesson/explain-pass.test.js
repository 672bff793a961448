import assert from 'node:assert/strict';
import { test } from 'node:test';

import { explainPass } from '../../lesson/explain.js';
import { stageRoots } from '../../analysis/roots.js';
import { standInG } from '../../test-support/stand_in_f.js';
import { FOUND, ROOTS } from '../../test-support/stand_in_roots.js';
import { bisectionTrace, halleyTrace, methodTrace, passTrace } from '../../test-support/trace_fixture.js';

const G_ROOTS = stageRoots(standInG);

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
