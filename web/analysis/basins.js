// Where each start leads, as data: for each method of a pass that starts
// from the guess, evenly spaced starts over the whole range of the stages
// and over the pass's interval, the result of the method from each (the
// program's own, computed elsewhere) and, from the results, the runs of
// neighbouring starts that reach the same root of f.
import { stageRootAt } from './roots.js';
import { F_RANGE } from './sample.js';

// The two strips: every start from -3.5 to 4 (a start every 0.0125) and
// the pass's interval.
export const STRIPS = [
  { strip: 'whole', count: 601 },
  { strip: 'interval', count: 201 },
];

// count evenly spaced starts from lo to hi, both ends included.
export function startsOver(lo, hi, count) {
  const xs = new Float64Array(count);
  for (let i = 0; i < count; i++) xs[i] = i === count - 1 ? hi : lo + ((hi - lo) * i) / (count - 1);
  return xs;
}

// The range of strip `strip` for the pass of `report`.
export function stripRange(strip, report) {
  if (strip === 'whole') return [...F_RANGE];
  return [Math.min(report.low, report.high), Math.max(report.low, report.high)];
}

// The methods of a trace that start from the guess: {method, row}, row
// being the method's row for the module's valkaron_from_guess.
export function guessMethods(trace) {
  return trace.methods.filter((m) => m.start.length === 1).map((m) => ({ method: m.method, row: m.row }));
}

// The runs of neighbouring starts whose results reach the same root (1 to
// 7, or 'none'): [{x0, x1, root, count}], x0 and x1 the run's first and
// last start.
export function runsOf(xs, results, found) {
  const runs = [];
  for (let i = 0; i < xs.length; i++) {
    const root = stageRootAt(results[i], found) ?? 'none';
    const last = runs.at(-1);
    if (last && last.root === root) {
      last.x1 = xs[i];
      last.count++;
    } else {
      runs.push({ x0: xs[i], x1: xs[i], root, count: 1 });
    }
  }
  return runs;
}

// How many starts reach each root, in the order of the roots, 'none' last:
// [{root, count}].
export function countsOf(runs) {
  const counts = new Map();
  for (const run of runs) counts.set(run.root, (counts.get(run.root) ?? 0) + run.count);
  const order = (root) => (root === 'none' ? Infinity : root);
  return [...counts].map(([root, count]) => ({ root, count })).sort((a, b) => order(a.root) - order(b.root));
}
