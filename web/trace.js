// What the program's traces of a pass say, worked out as plain data for the
// pictures that draw them: the rows of each method (step, x, f(x), the
// step's size), the distance of each iterate from the method's last one,
// the observed order of convergence, the evaluations and the stop tests
// that held, the sentence that says why a pass was not accepted, and the
// points of a long series that are worth drawing. Nothing here draws; a
// trace is what the program hands to the page after each pass:
//   {stage, pass, header, csv, methods: [newton, bisection, third]}
// (see program.js).
import { count, valueLabel } from './format.js';
import { ROLES } from './marks.js';
import { offByTolerance } from './tolerance.js';

// The seven roots of f that the stages ask for, root k at index k - 1.
export const ROOTS = [
  -2.999999984, -1.613646595, -1.613153417, -1.268636241, 1.268636241, 3.141300595, 3.14179206,
];
// f's eighth root, outside every stage's interval.
const FAR_ROOT = 54.36563575;
// The roots of the sextic factor with its coefficients in full double
// precision: the fixed points of the polynomial procedures.
export const SEXTIC_ROOTS = [
  -2.999999998, -1.613426698, -1.613373303, 3.141508745, 3.14158391, 54.36563655,
];
// The roots of Halley's own function g(x) = 5e^(-x^2) - 1: roots 4 and 5.
const G_ROOTS = [ROOTS[3], ROOTS[4]];

// A result this close to a root has run to it (the close pairs lie about
// 5e-4 apart).
const AT_ROOT = 1e-4;

// How each method is named in sentences, and in short on labels.
const METHOD_NAMES = {
  newton: { long: "Newton's method", short: 'Newton' },
  bisection: { long: 'The bisection method', short: 'Bisection' },
  householder: { long: "Householder's method", short: 'Householder' },
  schroder: { long: "Schroder's method", short: 'Schroder' },
  halley: { long: "Halley's method", short: 'Halley' },
  secant: { long: 'The secant method', short: 'Secant' },
  poly1: { long: 'The first polynomial procedure', short: 'First polynomial' },
  poly4: { long: 'The fourth polynomial procedure', short: 'Fourth polynomial' },
  poly5: { long: 'The fifth polynomial procedure', short: 'Fifth polynomial' },
};

const longName = (method) => METHOD_NAMES[method]?.long ?? method;
export const shortName = (method) => METHOD_NAMES[method]?.short ?? method;
// A long name inside a sentence.
const inSentence = (method) => longName(method).replace(/^The /, 'the ');

// The methods whose local model is a line from the current point of f to
// the next iterate on the axis (Newton's tangent, Householder's and
// Schroder's corrected steps), on g for Halley.
export const MODEL_KIND = {
  newton: 'tangent',
  householder: 'model',
  schroder: 'model',
  halley: 'model-g',
  bisection: 'bracket',
  secant: 'secant',
  poly1: 'fixed-point',
  poly4: 'fixed-point',
  poly5: 'fixed-point',
};

// The rows of one method's trace, as the CSV has them: its start values
// with step 0, then one row per iterate; each with x, f(x) (g(x) for
// Halley too), the bracket after the midpoint for bisection, and the size
// of the step from the iterate before (null for the first iterate of a
// method that starts from two points).
export function traceRows(m) {
  const rows = [];
  const starts = m.start.length;
  for (let i = 0; i < starts; i++) {
    rows.push({ step: 0, x: m.start[i], fx: m.fx[i], g: m.g ? m.g[0] : null, change: null });
  }
  for (let j = 0; j < m.iterates.length; j++) {
    const x = m.iterates[j];
    const before = j > 0 ? m.iterates[j - 1] : starts === 1 ? m.start[0] : null;
    rows.push({
      step: j + 1,
      x,
      fx: m.fx[starts + j],
      g: m.g ? m.g[j + 1] : null,
      low: m.low ? m.low[j] : null,
      high: m.high ? m.high[j] : null,
      change: before === null ? null : Math.abs(x - before),
    });
  }
  return rows;
}

// The distance of each iterate from the method's last iterate (its
// result), by step: from the start value for a method that starts from one
// point, from the first iterate otherwise; the last iterate itself is the
// reference and has none. A distance of 0 has no logarithm: such steps are
// listed in `zeros`, not in `points`. With a last iterate that is not a
// finite number there are no distances (`reference` null).
export function distances(m) {
  const n = m.iterates.length;
  const last = n > 0 ? m.iterates[n - 1] : m.start[0];
  if (!Number.isFinite(last)) return { reference: null, points: [], zeros: [], unusable: [] };
  const points = [];
  const zeros = [];
  const unusable = [];
  const visit = (step, x) => {
    const e = Math.abs(x - last);
    if (e === 0) zeros.push(step);
    else if (Number.isFinite(e)) points.push({ step, e });
    else unusable.push(step);
  };
  if (m.start.length === 1) visit(0, m.start[0]);
  for (let j = 0; j < n - 1; j++) visit(j + 1, m.iterates[j]);
  return { reference: last, points, zeros, unusable };
}

// The observed order of convergence p = ln(e_(n+1)/e_n) / ln(e_n/e_(n-1))
// at each step n + 1 where three successive distances are finite and
// positive and e_n differs from e_(n-1).
export function orders(points) {
  const found = [];
  for (let i = 2; i < points.length; i++) {
    const a = points[i - 2];
    const b = points[i - 1];
    const c = points[i];
    if (b.step !== a.step + 1 || c.step !== b.step + 1) continue;
    const below = Math.log(b.e / a.e);
    if (below === 0) continue;
    const p = Math.log(c.e / b.e) / below;
    if (Number.isFinite(p)) found.push({ step: c.step, p });
  }
  return found;
}

// The evaluations of a method as text: "f 14, f' 7".
function evaluationText(m) {
  return m.evaluations.map((e) => `${e.name} ${count(e.count)}`).join(', ');
}

// What each stop test that can hold means, with the tolerance it used.
function stopClause(name, m) {
  const t = m.tolerance ?? {};
  const tol = (v) => (v === undefined ? 'its tolerance' : valueLabel(v));
  switch (name) {
    case 'start':
      return 'a function value at the start was 0 or not a number, so it made no update';
    case 'limit':
      return `it reached its iteration limit (${m.limit})`;
    case 'step':
      return `its step fell below ${tol(t.step)} (or was not a number)`;
    case 'residual':
      return `|f| at its iterate fell below ${tol(t.residual)} (or was not a number)`;
    case 'width':
      return `the bracket narrowed below ${tol(t.width)} (or its width was not a number)`;
    case 'zero':
      return 'f at the midpoint was 0 or not a number';
    case 'tolerance':
      return `two successive values agreed within ${tol(t.step)} (or their difference was not a number)`;
    case 'once':
      return 'it evaluates its rearrangement once';
    default:
      return name;
  }
}

// Why a method stopped, as a sentence: the tests that held, and a value
// that is not a number.
export function stopReason(m) {
  const clauses = m.stoppedBy.map((name) => stopClause(name, m));
  let text = `It stopped because ${clauses.join(' and ') || 'of no test the program reported'}.`;
  const bad = firstNotFinite(m);
  if (bad !== null) {
    text += ` At step ${bad.step} its iterate became ${valueLabel(bad.x)}.`;
  }
  return text;
}

// The first iterate that is not a finite number, or null.
function firstNotFinite(m) {
  for (let j = 0; j < m.iterates.length; j++) {
    if (!Number.isFinite(m.iterates[j])) return { step: j + 1, x: m.iterates[j] };
  }
  return null;
}

// Everything #convergence and the table say about one method.
export function methodSummary(m, role) {
  const d = distances(m);
  const p = orders(d.points);
  return {
    method: m.method,
    role,
    name: shortName(m.method),
    updates: m.iterates.length,
    evaluations: evaluationText(m),
    // The program evaluates again only at a point it has not met before.
    reuses: m.evaluations.some((e) => e.count < m.iterates.length),
    reason: stopReason(m),
    distances: d,
    orders: p,
  };
}

// The summaries of a trace's three methods, in run order.
export function traceSummary(trace) {
  return trace.methods.map((m, i) => methodSummary(m, ROLES[i].role));
}

// The root of f (1..7, 8 for the far one) that x lies at, or null.
export function rootAt(x) {
  if (!Number.isFinite(x)) return null;
  const all = [...ROOTS, FAR_ROOT];
  let best = null;
  all.forEach((r, i) => {
    const d = Math.abs(x - r);
    if (d < AT_ROOT && (best === null || d < best.d)) best = { root: i + 1, d };
  });
  return best === null ? null : best.root;
}

const rootName = (k) => (k === 8 ? `f's eighth root ${valueLabel(FAR_ROOT)}, outside every stage's interval` : `root ${k} (${valueLabel(ROOTS[k - 1])})`);

// The roots of f strictly inside [a, b] (either order), 1-based.
function rootsInside(a, b) {
  const [lo, hi] = a <= b ? [a, b] : [b, a];
  return ROOTS.map((r, i) => (r > lo && r < hi ? i + 1 : 0)).filter((k) => k > 0);
}

// The methods a pass that was not accepted can blame: those whose result
// is off by the tolerance from the third result (the third method when
// either is), and of these the ones that did not end at the stage's
// own root; when all of them did, all of them.
function blamed(trace, tolerance) {
  const [newton, bisection, third] = trace.methods;
  const apart = [newton, bisection].filter((m) => offByTolerance(m.result, third.result, tolerance));
  if (apart.length === 0) return [];
  const candidates = [...apart, third];
  const astray = candidates.filter((m) => rootAt(m.result) !== trace.stage);
  return astray.length > 0 ? astray : candidates;
}

// Sentences from the traces that say why a pass was not accepted: an
// interval without a sign change, a method that ran to another root or to
// no root, an iteration limit, a value that is not a number, Halley's own
// function, the polynomial procedures' own fixed points. `report` is the
// pass's report ({accepted, tolerance}); empty for an accepted pass.
export function explainPass(trace, report) {
  if (report.accepted) return [];
  const sentences = [];
  const own = trace.stage;
  const [, bisection] = trace.methods;
  const blame = blamed(trace, report.tolerance);

  for (const m of blame) {
    const name = longName(m.method);
    const x = m.result;
    const at = rootAt(x);
    if (m === bisection) {
      // The signs of f at the two ends as passed.
      const [a, b] = bisection.start;
      const [fa, fb] = [bisection.fx[0], bisection.fx[1]];
      if (fa !== 0 && fb !== 0 && Math.sign(fa) === Math.sign(fb)) {
        const inside = rootsInside(a, b);
        const signs = `f has the same sign at both ends of the interval ${valueLabel(a)} .. ${valueLabel(b)} (${valueLabel(fa, 3)} and ${valueLabel(fb, 3)})`;
        const end = `ends at ${valueLabel(x)}, at an end of the interval.`;
        sentences.push(
          inside.length >= 2
            ? `${signs}: it holds ${inside.length} roots of f (${inside.join(' and ')}), whose sign changes cancel, so bisection finds no sign change and ${end}`
            : `${signs}, so the interval holds no sign change: bisection ${end}`,
        );
        continue;
      }
    }
    if (m.method === 'halley') {
      const where = !Number.isFinite(x)
        ? `its result is ${valueLabel(x)}`
        : at === 4 || at === 5
          ? `it ran to ${valueLabel(x)}, a root of g that is ${rootName(at)} of f${at === own ? '' : `, not this stage's root ${own}`}`
          : `it ended at ${valueLabel(x)}, which is no root of g`;
      sentences.push(
        `${name} finds a root of its own function g(x) = 5e^(-x²) - 1 (the second curve), not of f; ` +
          `g's only roots are ±${valueLabel(G_ROOTS[1])}: ${where}.`,
      );
    } else if (m.method === 'poly4' || m.method === 'poly5') {
      const near = SEXTIC_ROOTS.some((r) => Number.isFinite(x) && Math.abs(x - r) < 1e-3);
      const base = `${name} iterates a rearrangement of the sextic factor of f, with its coefficients in full double precision, so it settles at fixed points of its own iteration (roots of the sextic such as ${valueLabel(SEXTIC_ROOTS[3], 8)} and ${valueLabel(SEXTIC_ROOTS[4], 8)}), which lie apart from f's roots ${valueLabel(ROOTS[5])} and ${valueLabel(ROOTS[6])}`;
      if (!Number.isFinite(x)) sentences.push(`${base}; here its value became ${valueLabel(x)}.`);
      else sentences.push(`${base}; it stopped at ${valueLabel(x)}${near ? ', by that pair' : ''}.`);
    } else if (m.method === 'poly1') {
      sentences.push(
        `${name} evaluates its rearrangement of the sextic factor once: it moves the guess ${valueLabel(m.start[0])} to ${valueLabel(x)}, and lands near a root only when the guess is already close to a root of the sextic.`,
      );
    } else if (!Number.isFinite(x)) {
      const bad = firstNotFinite(m);
      sentences.push(`${name} ended with ${valueLabel(x)}${bad ? ` (from step ${bad.step})` : ''}.`);
    } else if (at !== null && at !== own) {
      sentences.push(`${name} ran to ${rootName(at)}, not to this stage's root ${own}.`);
    } else if (at === null) {
      sentences.push(
        `${name} ended at ${valueLabel(x)}, which is no root of f: ${stopReason(m).replace(/^It stopped because /, 'it stopped because ')}`,
      );
    } else if (m.stoppedBy.includes('limit')) {
      sentences.push(`${name} stopped at its iteration limit (${m.limit}) after ${count(m.iterates.length)} updates, at ${valueLabel(x)}.`);
    } else {
      sentences.push(`${name} ended at ${valueLabel(x)}, next to this stage's root ${own}.`);
    }
  }
  return sentences;
}

// The points of a series worth drawing at `columns` pixel columns: in each
// column the first, lowest, highest and last point, so that the drawn line
// looks as the full one would. `at(i)` gives the column of point i (points
// in increasing column order), `value(i)` its height. Returns indices.
export function decimate(count, at, value, columns) {
  if (count <= 4 * columns) return Array.from({ length: count }, (_, i) => i);
  const kept = [];
  let i = 0;
  while (i < count) {
    const column = Math.floor(at(i));
    let lo = i;
    let hi = i;
    let j = i;
    while (j + 1 < count && Math.floor(at(j + 1)) === column) {
      j += 1;
      if (value(j) < value(lo)) lo = j;
      if (value(j) > value(hi)) hi = j;
    }
    for (const k of [...new Set([i, lo, hi, j])].sort((p, q) => p - q)) kept.push(k);
    i = j + 1;
  }
  return kept;
}

// The whole trace.csv of a run so far: the header, then every pass's rows
// in order.
export function traceCsv(traces) {
  if (traces.length === 0) return '';
  return traces[0].header + traces.map((t) => t.csv).join('');
}
