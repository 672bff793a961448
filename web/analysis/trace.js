// What the program's traces of a pass say, worked out as plain data for the
// pictures that draw them: the rows of each method (step, x, f(x), the
// step's size), the distance of each iterate from the method's last one,
// the observed order of convergence, the evaluations and the stop tests
// that held, and the points of a long series that are worth drawing. Nothing here draws; a
// trace is what the program hands to the page after each pass:
//   {stage, pass, header, csv, methods: [newton, bisection, third]}
// (see program/runs.js).
import { valueLabel } from '../words/format.js';
import { countText, listOf, say } from '../words/messages.js';
import en from '../words/messages/en.js';

// The roles of a pass's three methods, in run order: Newton's method,
// bisection, and the stage's third method. The summaries of a trace say
// each method's role; the pictures mark each role in a way of its own.
export const ROLES = ['newton', 'bisection', 'third'];

// How each method is named in sentences (at their start), and in short on
// labels, by its key (the program's name for it in traces and pass
// reports: "newton", "poly4", ...); a key the page has no words for is
// shown as it is.
const nameOf = (method, form) => (`method.${method}.${form}` in en ? say(`method.${method}.${form}`) : method);
export const longName = (method) => nameOf(method, 'long');
export const shortName = (method) => nameOf(method, 'short');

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
  return m.evaluations.map((e) => `${e.name} ${countText(e.count)}`).join(', ');
}

// What each stop test that held means, with the tolerance it used.
export function stopClauses(m) {
  const t = m.tolerance ?? {};
  const tol = (v) => (v === undefined ? say('stop.itsTolerance') : valueLabel(v));
  const params = { limit: String(m.limit), step: tol(t.step), residual: tol(t.residual), width: tol(t.width) };
  return m.stoppedBy.map((name) => say(`stop.${name}`, params));
}

// Why a method stopped, as a sentence: the tests that held, and a value
// that is not a number.
// Test hook: exported for the unit tests.
export function stopReason(m) {
  const clauses = stopClauses(m);
  let text = say('stop.because', { tests: clauses.length ? listOf(clauses) : say('stop.noTest') });
  const bad = firstNotFinite(m);
  if (bad !== null) text += ` ${say('stop.became', { step: bad.step, value: valueLabel(bad.x) })}`;
  return text;
}

// The first iterate that is not a finite number, or null.
export function firstNotFinite(m) {
  for (let j = 0; j < m.iterates.length; j++) {
    if (!Number.isFinite(m.iterates[j])) return { step: j + 1, x: m.iterates[j] };
  }
  return null;
}

// Everything #convergence and the table say about one method.
// Test hook: exported for the unit tests.
export function methodSummary(m, role) {
  const d = distances(m);
  const p = orders(d.points);
  return {
    method: m.method,
    role,
    name: shortName(m.method),
    // The order of its update at a simple root, as the program states it
    // (null for none).
    order: m.order,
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
  return trace.methods.map((m, i) => methodSummary(m, ROLES[i]));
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
