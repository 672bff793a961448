// Samples of f for the plots, and which close root pairs need a closer
// look. f is always a function of one number: on the page the program's own
// f exported by the module, in the unit tests a stand-in.

// Where the seven roots of f lie: the range of the plot of f over a whole
// run, and the view of a replay that has nothing to follow.
export const F_RANGE = [-3.5, 4];

// f at count + 1 evenly spaced points from lo to hi, both ends included.
export function sampleF(f, lo, hi, count) {
  const n = Math.max(1, Math.round(count));
  const xs = new Array(n + 1);
  const ys = new Array(n + 1);
  for (let i = 0; i <= n; i++) {
    // The ends are exact, the points between them evenly spread.
    const x = i === n ? hi : lo + ((hi - lo) * i) / n;
    xs[i] = x;
    ys[i] = f(x);
  }
  return { xs, ys };
}

// Where the samples change sign: for each change, the two neighbouring
// samples between which f crosses zero (or the sample where it is zero).
// Test hook: exported for the unit tests.
export function signChanges({ xs, ys }) {
  const found = [];
  for (let i = 0; i < xs.length; i++) {
    if (ys[i] === 0) {
      found.push({ lo: xs[i], hi: xs[i] });
    } else if (i + 1 < xs.length && ys[i + 1] !== 0 && Math.sign(ys[i]) * Math.sign(ys[i + 1]) < 0) {
      found.push({ lo: xs[i], hi: xs[i + 1] });
    }
  }
  return found;
}

// The close-pair windows (roots.js, closePairWindows) a plot of [lo, hi]
// should zoom into: those that the plotted range reaches, or that hold one
// of the given points.
export function zoomWindows([lo, hi], points = [], windows = []) {
  return windows.filter(
    (w) => (w.lo <= hi && w.hi >= lo) || points.some((p) => p >= w.lo && p <= w.hi),
  );
}

// The range of f to show in a zoom panel over a close pair: a few times the
// depth of the dip between the pair's two crossings, so that both stand out;
// null when the samples do not cross zero twice.
export function pairYRange(samples) {
  const changes = signChanges(samples);
  if (changes.length < 2) return null;
  const from = changes[0].lo;
  const to = changes[changes.length - 1].hi;
  let depth = 0;
  samples.xs.forEach((x, i) => {
    const y = Math.abs(samples.ys[i]);
    if (x >= from && x <= to && Number.isFinite(y)) depth = Math.max(depth, y);
  });
  return depth > 0 ? [-2.5 * depth, 2.5 * depth] : null;
}
