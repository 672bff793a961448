// Traces of passes in the shape the program hands them to the page, made
// in plain JavaScript for the tests of the trace pictures: small iterations
// on the stand-in f (or on any function given), and traces written out
// value by value where a test needs exact iterates.
import { readFileSync } from 'node:fs';

import { standInF, standInG } from './stand_in_f.js';

// Each method's local model and the order of its update, as the program's
// traces carry them: written from the program's table of methods by
// build/tests/main/method_rows (a test keeps this copy up to date).
const ROWS = Object.fromEntries(
  JSON.parse(readFileSync(new URL('./method_rows.json', import.meta.url), 'utf8')).map((row) => [row.key, row]),
);

const HEADER = 'stage,pass,method,step,x,fx\n';

// A number roughly as the program writes it (the tests never compare these
// bytes with the program's).
const text = (v) => (Number.isNaN(v) ? 'nan' : v === Infinity ? 'inf' : v === -Infinity ? '-inf' : String(v));

// One method's trace from its start values and iterates; fx is computed
// with f unless given; one evaluation per value unless given.
export function methodTrace(method, start, iterates, options = {}) {
  const f = options.f ?? standInF;
  const all = [...start, ...iterates];
  return {
    method,
    model: ROWS[method]?.model ?? null,
    order: ROWS[method]?.order ?? null,
    start: Float64Array.from(start),
    iterates: Float64Array.from(iterates),
    fx: Float64Array.from(options.fx ?? all.map(f)),
    low: options.low ? Float64Array.from(options.low) : null,
    high: options.high ? Float64Array.from(options.high) : null,
    g: options.g ? Float64Array.from(options.g) : null,
    result: iterates.length > 0 ? iterates[iterates.length - 1] : start[0],
    evaluations: options.evaluations ?? [{ name: 'f', count: all.length }],
    evaluationsByStep: Int32Array.from(options.evaluationsByStep ?? { length: iterates.length + 1 }, (v, k) => v ?? start.length + k),
    stoppedBy: options.stoppedBy ?? ['step'],
    limit: options.limit ?? 1000,
    tolerance: options.tolerance ?? { step: 1e-16, residual: 1e-16 },
  };
}

// A pass's trace from its three method traces.
export function passTrace(stage, pass, methods) {
  let csv = '';
  for (const m of methods) {
    m.start.forEach((x, i) => {
      csv += `${stage},${pass},${m.method},0,${text(x)},${text(m.fx[i])}\n`;
    });
    m.iterates.forEach((x, j) => {
      csv += `${stage},${pass},${m.method},${j + 1},${text(x)},${text(m.fx[m.start.length + j])}\n`;
    });
  }
  return { stage, pass, header: HEADER, csv, methods };
}

// Newton's iteration of f with derivative df from x0, stopping when the
// step or |f| falls below 1e-16 or after `limit` + 2 updates.
export function newtonTrace(x0, { f = standInF, df = numericDerivative(f), limit = 1000 } = {}) {
  const iterates = [];
  let x = x0;
  const stoppedBy = [];
  for (let counter = 0; ; counter++) {
    const next = x - f(x) / df(x);
    iterates.push(next);
    if (counter > limit) stoppedBy.push('limit');
    if (!(Math.abs(next - x) >= 1e-16)) stoppedBy.push('step');
    if (!(Math.abs(f(next)) >= 1e-16)) stoppedBy.push('residual');
    x = next;
    if (stoppedBy.length > 0) break;
  }
  return methodTrace('newton', [x0], iterates, {
    f,
    stoppedBy,
    evaluations: [
      { name: 'f', count: 2 * iterates.length + 1 },
      { name: "f'", count: iterates.length + 1 },
    ],
  });
}

// Bisection of f on [a, b] with `maxits` + 1 midpoints at most.
export function bisectionTrace(a, b, { f = standInF, maxits = 1000 } = {}) {
  let lo = a;
  let hi = b;
  const iterates = [];
  const lows = [];
  const highs = [];
  const stoppedBy = [];
  for (let counter = 1; ; counter++) {
    const mid = (lo + hi) / 2;
    const fm = f(mid);
    iterates.push(mid);
    if (f(lo) * fm < 0) hi = mid;
    else lo = mid;
    lows.push(lo);
    highs.push(hi);
    if (counter > maxits) stoppedBy.push('limit');
    if (!(Math.abs(hi - lo) >= 2e-16)) stoppedBy.push('width');
    if (!(fm !== 0)) stoppedBy.push('zero');
    if (stoppedBy.length > 0) break;
  }
  return methodTrace('bisection', [a, b], iterates, {
    f,
    low: lows,
    high: highs,
    stoppedBy,
    limit: maxits,
    tolerance: { width: 2.000000033724767e-16 },
  });
}

// Halley's iteration of g(x) = 5e^(-x^2) - 1 from x0.
export function halleyTrace(x0, { f = standInF, limit = 100000 } = {}) {
  const iterates = [];
  const gs = [standInG(x0)];
  const stoppedBy = [];
  let x = x0;
  for (let counter = 0; ; counter++) {
    const e = Math.exp(-(x * x));
    const g = e * 5 - 1;
    const g1 = -(x * 10 * e);
    const g2 = (x * x * 20 - 10) * e;
    const next = x - (g * 2 * g1) / (g1 * g1 * 2 - g * g2);
    iterates.push(next);
    gs.push(standInG(next));
    if (counter > limit) stoppedBy.push('limit');
    if (!(Math.abs(x - next) >= 1.0000000036274937e-15)) stoppedBy.push('step');
    x = next;
    if (stoppedBy.length > 0) break;
  }
  return methodTrace('halley', [x0], iterates, {
    f,
    g: gs,
    stoppedBy,
    limit,
    tolerance: { step: 1.0000000036274937e-15 },
    evaluations: ['g', "g'", "g''"].map((name) => ({ name, count: iterates.length })),
  });
}

function numericDerivative(f) {
  return (x) => {
    const h = 1e-7 * Math.max(1, Math.abs(x));
    return (f(x + h) - f(x - h)) / (2 * h);
  };
}
