// What each method of a pass did, told from its trace, accepted or not:
// where it ended (the stage's root, another root, a fixed point of its
// own, no root, a value that is not a number), how it stopped (caught
// between two neighbouring doubles, a bracket that cannot shrink below
// the spacing of doubles, its limit, its tests), and how fast it closed in
// against the order its update has at a simple root. Plain data: one
// entry per method with the facts (updates, stop tests, root) and the
// sentences, each a message of the table (messages.js).
import { fullNumber, valueLabel } from '../words/format.js';
import { listOf, say } from '../words/messages.js';
import { AT_ROOT, nearestSextic, partnerOf, rootAt, rootValue, stageRootAt } from '../analysis/roots.js';
import { offByTolerance } from '../analysis/tolerance.js';
import { firstNotFinite, longName, orders, stopClauses } from '../analysis/trace.js';

// An observed order well below the theoretical one.
const SLOW = 0.75;

// Whether a and b are neighbouring doubles.
const bits = new BigInt64Array(1);
const asFloat = new Float64Array(bits.buffer);
function ordinal(x) {
  asFloat[0] = x;
  const b = bits[0];
  return b < 0n ? -(b & 0x7fffffffffffffffn) : b;
}
// Test hook: exported for the unit tests.
export function neighbours(a, b) {
  if (!Number.isFinite(a) || !Number.isFinite(b) || a === b) return false;
  const d = ordinal(a) - ordinal(b);
  return d === 1n || d === -1n;
}

// The spacing of doubles next to x (towards +infinity).
// Test hook: exported for the unit tests.
export function spacingAt(x) {
  const a = Math.abs(x);
  if (a === 0) return Number.MIN_VALUE;
  const e = Math.floor(Math.log2(a));
  const s = 2 ** (e - 52);
  return a >= 2 ** (e + 1) ? s * 2 : a < 2 ** e ? s / 2 : s;
}

// The end of a trace that flips between two values, each update undoing
// the last: {a, b, from} (from: the first update of the flipping), or null.
export function flipping(iterates) {
  const n = iterates.length;
  if (n < 4) return null;
  const a = iterates[n - 2];
  const b = iterates[n - 1];
  if (a === b || iterates[n - 3] !== b || iterates[n - 4] !== a) return null;
  let i = n - 1;
  while (i >= 2 && iterates[i] === iterates[i - 2]) i -= 1;
  return { a: Math.min(a, b), b: Math.max(a, b), from: i, updates: n - i + 1 };
}

// The midpoint after which a bisection's bracket no longer changed, when
// it stopped shrinking before the last: {low, high, at} (at: 1-based).
// Test hook: exported for the unit tests.
export function stalledBracket(m) {
  const n = m.iterates.length;
  if (!m.low || n < 2) return null;
  const low = m.low[n - 1];
  const high = m.high[n - 1];
  let k = n - 1;
  while (k >= 1 && m.low[k - 1] === low && m.high[k - 1] === high) k -= 1;
  if (k === n - 1) return null;
  return { low: Math.min(low, high), high: Math.max(low, high), at: k + 1 };
}

// The observed orders of the distances of a method's iterates from x (a
// root), leaving out those within a few spacings of it.
// Steps from `until` on (a flipping end) are left out too.
function ordersTowards(m, x, until = Infinity) {
  const floor = 4 * spacingAt(x);
  const points = [];
  const all = m.start.length === 1 ? [m.start[0], ...m.iterates] : [...m.iterates];
  const offset = m.start.length === 1 ? 0 : 1;
  all.forEach((v, i) => {
    const e = Math.abs(v - x);
    if (Number.isFinite(e) && e > floor && i + offset < until) points.push({ step: i + offset, e });
  });
  return orders(points);
}

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
};

// An order as the page writes it: whole, or with two decimals.
export const orderText = (p) => (Number.isInteger(p) ? String(p) : p.toFixed(2));

// The roots of f strictly inside [a, b] (either order), 1-based.
function rootsInside(found, a, b) {
  const [lo, hi] = a <= b ? [a, b] : [b, a];
  return found.roots.map((r, i) => (r > lo && r < hi ? i + 1 : 0)).filter((k) => k > 0);
}

// A root of f named in a sentence: "root 3 (-1.613153417)", or the roots
// beyond the stages.
function rootName(found, k) {
  if (k > found.roots.length) return say('root.far', { value: valueLabel(rootValue(found, k)) });
  return say('root.named', { k: String(k), value: valueLabel(rootValue(found, k)) });
}

const tol = (v) => (v === undefined || v === null ? say('stop.itsTolerance') : valueLabel(v));

// Whether f at the two ends of bisection's interval has the same sign.
function noSignChange(m) {
  const [fa, fb] = [m.fx[0], m.fx[1]];
  return fa !== 0 && fb !== 0 && Number.isFinite(fa) && Number.isFinite(fb) && Math.sign(fa) === Math.sign(fb);
}

// What one method of the pass did: {method, updates, stop, root, kind,
// sentences}. `found` holds the roots (roots.js); g is Halley's function,
// for its roots.
// Test hook: exported for the unit tests.
export function explainMethod(m, trace, found, gRoots = null) {
  const n = m.iterates.length;
  const x = m.result;
  const stage = trace.stage;
  const at = rootAt(x, found);
  const named = m.method;
  const sentences = [];
  const p = (key, params) => sentences.push(say(key, params));
  let kind;
  const bad = firstNotFinite(m);

  // Where it ended.
  if (m.stoppedBy.includes('start')) {
    kind = 'start';
    p('explain.start', { x: valueLabel(m.start[0]) });
  } else if (named === 'bisection' && noSignChange(m)) {
    kind = 'no-sign-change';
    const inside = rootsInside(found, m.start[0], m.start[1]);
    const params = { a: valueLabel(m.start[0]), b: valueLabel(m.start[1]), fa: valueLabel(m.fx[0], 3), fb: valueLabel(m.fx[1], 3), x: valueLabel(x) };
    if (inside.length >= 2) p('explain.signsCancel', { ...params, count: inside.length, roots: listOf(inside.map(String)) });
    else p('explain.noSignChange', params);
  } else if (bad !== null || !Number.isFinite(x)) {
    const where = bad ?? { step: n, x };
    kind = Number.isNaN(where.x) ? 'not-a-number' : 'diverged';
    if (kind === 'diverged') p('explain.diverged', { value: valueLabel(where.x), step: where.step });
    else if ((named === 'poly4' || named === 'poly5') && where.step > 1) p('explain.polyNaN', { step: where.step, before: valueLabel(m.iterates[where.step - 2]) });
    else p('explain.nan', { step: where.step });
  } else if (named === 'poly1') {
    kind = at === stage ? 'root' : at !== null ? 'other-root' : 'no-root';
    p('explain.poly1', { from: valueLabel(m.start[0]), x: valueLabel(x) });
    if (at !== null) p(at === stage ? 'explain.poly1Root' : 'explain.otherRoot', { root: rootName(found, at), stage: String(stage) });
  } else if ((named === 'poly4' || named === 'poly5') && nearestSextic(x, found) !== null) {
    // Its iteration closes in on a fixed point of its own, wherever f's
    // roots lie.
    kind = at === null ? 'no-root' : at === stage ? 'root' : 'other-root';
    const fixed = nearestSextic(x, found);
    const nearest = found.roots.reduce((best, r, i) => (Math.abs(r - x) < Math.abs(rootValue(found, best) - x) ? i + 1 : best), 1);
    p('explain.ownFixedPoint', { x: valueLabel(x, 8), fixed: valueLabel(fixed, 8), root: rootName(found, nearest) });
    if (x !== fixed) p('explain.creeping', { distance: valueLabel(Math.abs(x - fixed), 2), tolerance: tol(m.tolerance?.step) });
    if (at !== null) p('explain.nearByChance', { root: rootName(found, at), within: valueLabel(AT_ROOT) });
  } else if (at !== null && at <= found.roots.length) {
    kind = at === stage ? 'root' : 'other-root';
    if (named === 'halley' && gRoots) p('explain.halleyOwn', { roots: valueLabel(gRoots.at(-1)), which: listOf(gRoots.map((r) => String(rootAt(r, found)))) });
    if (at === stage) {
      // The first update from which it stayed within a few doubles of the
      // root.
      const r = rootValue(found, at);
      const near = (v) => Math.abs(v - r) <= 4 * spacingAt(r);
      let reached = n;
      while (reached > 1 && near(m.iterates[reached - 2])) reached -= 1;
      if (reached < n && near(m.iterates[n - 1])) p('explain.convergedEarly', { root: rootName(found, at), reached, count: n });
      else p('explain.converged', { root: rootName(found, at), count: n });
    }
    else p('explain.otherRoot', { root: rootName(found, at), stage: String(stage) });
  } else if (at !== null) {
    kind = 'other-root';
    p('explain.otherRoot', { root: rootName(found, at), stage: String(stage) });
  } else {
    kind = 'no-root';
    if (named === 'halley') {
      p('explain.halleyNoRoot', { x: valueLabel(x), roots: gRoots ? valueLabel(gRoots.at(-1)) : '' });
    } else {
      p('explain.noRoot', { x: valueLabel(x), fx: valueLabel(m.fx.at(-1), 3) });
    }
  }

  // How it stopped.
  const flip = flipping(m.iterates);
  const stall = named === 'bisection' ? stalledBracket(m) : null;
  const stops = m.stoppedBy;
  if (flip && stops.includes('limit')) {
    const params = { a: fullNumber(flip.a), b: fullNumber(flip.b), spacing: valueLabel(flip.b - flip.a, 3), from: flip.from, count: n, step: tol(m.tolerance?.step) };
    p(neighbours(flip.a, flip.b) ? 'explain.flipping' : 'explain.cycle', params);
  } else if (stall && stops.includes('limit')) {
    p(neighbours(stall.low, stall.high) ? 'explain.bracketStalled' : 'explain.bracketStuck', {
      a: fullNumber(stall.low), b: fullNumber(stall.high), spacing: valueLabel(stall.high - stall.low, 3), at: stall.at, rest: n - stall.at, count: n, width: tol(m.tolerance?.width),
    });
  } else if (kind !== 'start' && named !== 'poly1') {
    const clauses = stops.map((name) => say(`stop.${name}`, { limit: m.limit ?? '', step: tol(m.tolerance?.step), residual: tol(m.tolerance?.residual), width: tol(m.tolerance?.width) }));
    if (clauses.length > 0) p('explain.stopped', { count: n, tests: listOf(clauses) });
  }

  // How fast, against the order of its update at a simple root as the
  // program states it (none for bisection and the first polynomial
  // procedure).
  const theory = m.order;
  if (named === 'bisection' && (kind === 'root' || kind === 'other-root')) {
    p('explain.bisectionOrder', {});
  } else if (theory && (kind === 'root' || kind === 'other-root') && at <= found.roots.length) {
    const seen = ordersTowards(m, rootValue(found, at), flip ? flip.from : Infinity).map((o) => o.p);
    if (seen.length >= 2) {
      const observed = median(seen);
      const partner = partnerOf(found, at);
      const params = { observed: observed.toFixed(2), theory: orderText(theory), count: seen.length };
      if (observed < SLOW * theory && partner !== null && theory > 1) {
        p('explain.closePair', { ...params, root: String(at), other: String(partner), gap: valueLabel(Math.abs(rootValue(found, at) - rootValue(found, partner)), 2) });
      } else if (observed < SLOW * theory) {
        p('explain.slower', params);
      } else {
        p('explain.order', params);
      }
    }
  }
  return { method: named, updates: n, stop: [...stops], root: stageRootAt(x, found), kind, sentences };
}

// The three methods of a pass explained, in run order.
export function explainMethods(trace, found, gRoots = null) {
  return trace.methods.map((m) => explainMethod(m, trace, found, gRoots));
}

// The methods a pass that was not accepted can blame: those whose result
// is off by the tolerance from the third result (the third method when
// either is), and of these the ones that did not end at the stage's
// own root; when all of them did, all of them.
function blamed(trace, tolerance, found) {
  const [newton, bisection, third] = trace.methods;
  const apart = [newton, bisection].filter((m) => offByTolerance(m.result, third.result, tolerance));
  if (apart.length === 0) return { apart, blame: [] };
  const candidates = [...apart, third];
  const astray = candidates.filter((m) => rootAt(m.result, found) !== trace.stage);
  return { apart, blame: astray.length > 0 ? astray : candidates };
}

// The roots of Q nearest to x, two of them in increasing order.
function nearestPair(values, x) {
  return [...values].sort((a, b) => Math.abs(a - x) - Math.abs(b - x)).slice(0, 2).sort((a, b) => a - b);
}

// Sentences from the traces that say why a pass was not accepted: which
// result lay off the third by the tolerance, then what made it so: an
// interval without a sign change, a method that ran to another root or to
// no root, an iteration limit, a value that is not a number, Halley's own
// function, the polynomial procedures' own fixed points. `report` is the
// pass's report ({accepted, tolerance}); empty for an accepted pass.
// gRoots: the roots of Halley's g, in increasing order.
export function explainPass(trace, report, found, gRoots = null) {
  if (report.accepted) return [];
  const sentences = [];
  const own = trace.stage;
  const [, bisection, third] = trace.methods;
  const { apart, blame } = blamed(trace, report.tolerance, found);
  if (apart.length > 0) {
    const results = apart.map((m) => say(`why.result.${m.method}`, { distance: valueLabel(Math.abs(m.result - third.result), 3) }));
    const text = say('why.apart', { count: apart.length, results: listOf(results), tolerance: valueLabel(report.tolerance) });
    sentences.push(text[0].toUpperCase() + text.slice(1));
  }

  for (const m of blame) {
    const name = longName(m.method);
    const x = m.result;
    const at = rootAt(x, found);
    if (m === bisection && noSignChange(m)) {
      const [a, b] = m.start;
      const inside = rootsInside(found, a, b);
      const params = { a: valueLabel(a), b: valueLabel(b), fa: valueLabel(m.fx[0], 3), fb: valueLabel(m.fx[1], 3), x: valueLabel(x) };
      sentences.push(
        inside.length >= 2
          ? say('why.signsCancel', { ...params, count: inside.length, roots: listOf(inside.map(String)) })
          : say('why.noSignChange', params),
      );
      continue;
    }
    if (m.method === 'halley') {
      const where = !Number.isFinite(x)
        ? say('why.halleyNotNumber', { x: valueLabel(x) })
        : at !== null && gRoots && gRoots.some((r) => rootAt(r, found) === at)
          ? say(at === own ? 'why.halleyRan' : 'why.halleyRanOther', { x: valueLabel(x), root: rootName(found, at), stage: String(own) })
          : say('why.halleyNoRoot', { x: valueLabel(x) });
      sentences.push(say('why.halley', { name, root: gRoots ? valueLabel(gRoots.at(-1)) : '', where }));
    } else if (m.method === 'poly4' || m.method === 'poly5') {
      const [q1, q2] = nearestPair(found.sextic, Number.isFinite(x) ? x : m.start[0]);
      const [r1, r2] = nearestPair(found.roots, (q1 + q2) / 2);
      const text = say('why.poly', { name, q1: valueLabel(q1, 8), q2: valueLabel(q2, 8), r1: valueLabel(r1), r2: valueLabel(r2) });
      if (!Number.isFinite(x)) sentences.push(say('why.polyNotNumber', { text, x: valueLabel(x) }));
      else sentences.push(say(nearestSextic(x, found) !== null ? 'why.polyByPair' : 'why.polyStopped', { text, x: valueLabel(x) }));
    } else if (m.method === 'poly1') {
      sentences.push(say('why.poly1', { name, from: valueLabel(m.start[0]), x: valueLabel(x) }));
    } else if (!Number.isFinite(x)) {
      const bad = firstNotFinite(m);
      sentences.push(bad ? say('why.endedWithFrom', { name, x: valueLabel(x), step: bad.step }) : say('why.endedWith', { name, x: valueLabel(x) }));
    } else if (at !== null && at !== own) {
      sentences.push(say('why.otherRoot', { name, root: rootName(found, at), stage: String(own) }));
    } else if (at === null) {
      sentences.push(say('why.noRoot', { name, x: valueLabel(x), tests: listOf(stopClauses(m)) || say('stop.noTest') }));
    } else if (m.stoppedBy.includes('limit')) {
      sentences.push(say('why.limit', { name, limit: String(m.limit), count: m.iterates.length, x: valueLabel(x) }));
    } else {
      sentences.push(say('why.nextTo', { name, x: valueLabel(x), stage: String(own) }));
    }
  }
  return sentences;
}
