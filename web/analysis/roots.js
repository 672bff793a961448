// The roots of f, found once from the program's own f (the function its
// WebAssembly module exports) rather than written down: each is bracketed
// by bisection until its two ends are neighbouring doubles. The same for
// the roots of the sextic factor of f with its coefficients in full double
// precision, the fixed points of the polynomial procedures, found from the
// first procedure x + Q(x)/E, whose sign against x is the sign of Q.
// Plain data: {roots: the seven of the stages in increasing order (root k
// at index k - 1), far: the roots beyond them, sextic: Q's real roots}.
import { F_RANGE } from './sample.js';

// Coarse samples over a range; close pairs show as dips of |h| between
// them, which are sampled again, finely.
const COARSE_STEP = 0.01;
const FINE_SAMPLES = 400;
// Beyond the stages' range f and Q have one more root each.
const FAR_RANGE = [F_RANGE[1], 60];
const FAR_STEP = 0.25;

// A result this close to a root has run to it (the close pairs lie about
// 5e-4 apart).
export const AT_ROOT = 1e-4;

const sign = (v) => (v > 0 ? 1 : v < 0 ? -1 : 0);

// The two neighbouring doubles between which h changes sign in [lo, hi]
// (h(lo) and h(hi) of opposite signs), or the double where h is 0; the
// root is the one of them where |h| is least.
// Test hook: exported for the unit tests.
export function bracketRoot(h, lo, hi) {
  let a = lo;
  let b = hi;
  const sa = sign(h(a));
  for (;;) {
    const m = a + (b - a) / 2;
    if (m === a || m === b) break;
    const sm = sign(h(m));
    if (sm === 0) return { lo: m, hi: m, root: m };
    if (sm === sa) a = m;
    else b = m;
  }
  return { lo: a, hi: b, root: Math.abs(h(a)) <= Math.abs(h(b)) ? a : b };
}

// Where h changes sign over [lo, hi]: sampled every `step`, and around each
// dip of |h| that does not change sign, sampled again finely.
function signChangesOf(h, [lo, hi], step) {
  const n = Math.round((hi - lo) / step);
  const xs = Array.from({ length: n + 1 }, (_, i) => (i === n ? hi : lo + ((hi - lo) * i) / n));
  const ys = xs.map(h);
  const found = [];
  const scan = (px, py) => {
    for (let i = 0; i + 1 < px.length; i++) {
      if (py[i] === 0) found.push([px[i], px[i]]);
      else if (sign(py[i]) * sign(py[i + 1]) < 0) found.push([px[i], px[i + 1]]);
    }
  };
  scan(xs, ys);
  for (let i = 1; i + 1 < xs.length; i++) {
    const a = Math.abs(ys[i]);
    if (a < Math.abs(ys[i - 1]) && a < Math.abs(ys[i + 1]) && sign(ys[i - 1]) === sign(ys[i + 1])) {
      const fx = Array.from({ length: FINE_SAMPLES + 1 }, (_, k) => xs[i - 1] + ((xs[i + 1] - xs[i - 1]) * k) / FINE_SAMPLES);
      scan(fx, fx.map(h));
    }
  }
  found.sort((p, q) => p[0] - q[0]);
  const roots = [];
  for (const [a, b] of found) {
    const r = a === b ? a : bracketRoot(h, a, b).root;
    if (roots.length === 0 || roots.at(-1) !== r) roots.push(r);
  }
  return roots;
}

// The pieces of the search, each small enough for a task of its own: the
// stages' range in thirds (no root lies at their ends), and beyond it.
const THIRD = (F_RANGE[1] - F_RANGE[0]) / 3;
export const PIECES = [
  { range: [F_RANGE[0], F_RANGE[0] + THIRD], step: COARSE_STEP, far: false },
  { range: [F_RANGE[0] + THIRD, F_RANGE[0] + 2 * THIRD], step: COARSE_STEP, far: false },
  { range: [F_RANGE[0] + 2 * THIRD, F_RANGE[1]], step: COARSE_STEP, far: false },
  { range: FAR_RANGE, step: FAR_STEP, far: true },
];

// The roots of h over piece i of the search.
export function rootsOver(h, i) {
  return signChangesOf(h, PIECES[i].range, PIECES[i].step);
}

// Roots found piece by piece, in increasing order, each once.
export function merged(a, b) {
  return [...new Set([...a, ...b])].sort((p, q) => p - q);
}

// The roots of h over the stages' range ('stages') or beyond it ('far').
function rootsOf(h, far) {
  return PIECES.map((p, i) => (p.far === far ? rootsOver(h, i) : [])).reduce(merged, []);
}

// The roots of h over the stages' range, searched for as f's are: those of
// Halley's own function g, in increasing order.
export const stageRoots = (h) => rootsOf(h, false);

// Q's sign against 0 as the sign of poly1 (the first polynomial procedure)
// against x.
export const sexticOf = (poly1) => (x) => poly1(x) - x;

// The roots of f, and of Q when poly1 is given.
// Test hook: exported for the unit tests.
export function findRoots(f, poly1 = null) {
  const q = poly1 && sexticOf(poly1);
  return {
    roots: stageRoots(f),
    far: rootsOf(f, true),
    sextic: q ? merged(stageRoots(q), rootsOf(q, true)) : [],
  };
}

// The root of f that x lies at (within AT_ROOT): 1 to 7 for the stages'
// roots, 8 on for those beyond; null for none.
export function rootAt(x, found) {
  if (!found || !Number.isFinite(x)) return null;
  let best = null;
  [...found.roots, ...found.far].forEach((r, i) => {
    const d = Math.abs(x - r);
    if (d < AT_ROOT && (best === null || d < best.d)) best = { root: i + 1, d };
  });
  return best === null ? null : best.root;
}

// The stage's root that x lies at (within AT_ROOT): 1 to 7, or null for
// none (a root beyond the stages' range counts as none).
export function stageRootAt(x, found) {
  const at = rootAt(x, found);
  return at !== null && at <= found.roots.length ? at : null;
}

// The value of root k (1-based, as rootAt numbers them).
export function rootValue(found, k) {
  return k <= found.roots.length ? found.roots[k - 1] : found.far[k - 1 - found.roots.length];
}

// The root of Q nearest to x, or null when none lies within `within`.
export function nearestSextic(x, found, within = 1e-3) {
  if (!found || !Number.isFinite(x)) return null;
  let best = null;
  for (const r of found.sextic) if (Math.abs(x - r) < within && (best === null || Math.abs(x - r) < Math.abs(x - best))) best = r;
  return best;
}

// Another root of f within `gap` of root k (1-based): the close pairs.
export function partnerOf(found, k, gap = 1e-3) {
  const r = rootValue(found, k);
  const i = found.roots.findIndex((s, j) => j !== k - 1 && Math.abs(s - r) < gap);
  return i < 0 ? null : i + 1;
}

// The close pairs of roots as windows a plot can zoom into: both roots of
// the pair with room on either side, named by their middle.
export function closePairWindows(found, gap = 1e-3) {
  const windows = [];
  const r = found?.roots ?? [];
  for (let i = 0; i + 1 < r.length; i++) {
    if (r[i + 1] - r[i] >= gap) continue;
    const mid = (r[i] + r[i + 1]) / 2;
    const half = 1.2e-3;
    windows.push({ near: Number(mid.toPrecision(5)), lo: mid - half, hi: mid + half, roots: [i + 1, i + 2] });
  }
  return windows;
}
