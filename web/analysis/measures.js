// What #convergence plots for a method: at each iterate its distance from
// the stage's root (the truth), |f| there, or its distance from the
// method's last iterate; against its updates or against the evaluations
// of f and its derivatives made by then. Plain data.
import { distances } from './trace.js';

// The values of a method's points, by step: the start value (step 0) for a
// method that starts from one point, then every iterate. A value of 0 has
// no logarithm: such steps are listed in `zeros`, not in `points`; values
// that are not finite in `unusable`.
function measuredPoints(m, valueAt) {
  const points = [];
  const zeros = [];
  const unusable = [];
  const visit = (step, e) => {
    if (e === 0) zeros.push(step);
    else if (Number.isFinite(e)) points.push({ step, e });
    else unusable.push(step);
  };
  const starts = m.start.length;
  if (starts === 1) visit(0, valueAt(m.start[0], m.fx[0]));
  m.iterates.forEach((x, j) => visit(j + 1, valueAt(x, m.fx[starts + j])));
  return { points, zeros, unusable };
}

// The series of one method for `measure`: 'root', 'residual' or 'last';
// root is the stage's root (for 'root').
export function measured(m, measure, root) {
  if (measure === 'last') return distances(m);
  if (measure === 'residual') return { reference: null, ...measuredPoints(m, (x, fx) => Math.abs(fx)) };
  return { reference: root, ...measuredPoints(m, (x) => Math.abs(x - root)) };
}

// Same point: the program reuses the values of a point it met before.
const same = (a, b) => a === b || (Number.isNaN(a) && Number.isNaN(b));

// The evaluations of f and its derivatives (all counted alike) that a
// method had made when it reached each step: index k for step k. The
// methods evaluate as the program's finders do: Newton's, Householder's
// and Schroder's methods f and the derivatives at the start and at each
// new iterate (only f at the last; none at an iterate that repeats the one
// before the previous); bisection f at the first end and at each midpoint
// that is not an end it knows; the secant method f at both starts and at
// each iterate; Halley's method g and its two derivatives at each
// iterate; the polynomial procedures their rearrangement once per update.
export function evaluationsByStep(m) {
  const n = m.iterates.length;
  const made = new Array(n + 1);
  const x = (k) => (k === 0 ? m.start[0] : m.iterates[k - 1]);
  switch (m.method) {
    case 'newton':
    case 'householder':
    case 'schroder': {
      const d = m.method === 'newton' ? 2 : 3;
      made[0] = d;
      for (let k = 1; k <= n; k++) {
        const revisit = k >= 2 && same(x(k), x(k - 2));
        made[k] = made[k - 1] + (revisit ? 0 : k < n ? d : 1);
      }
      break;
    }
    case 'bisection': {
      made[0] = 1;
      let left = m.start[0];
      let right = m.start[1];
      let rightKnown = false;
      for (let k = 1; k <= n; k++) {
        const mid = m.iterates[k - 1];
        const known = same(mid, left) || (rightKnown && same(mid, right));
        made[k] = made[k - 1] + (known ? 0 : 1);
        if (m.high[k - 1] !== right || (Number.isNaN(right) && !Number.isNaN(m.high[k - 1]))) rightKnown = true;
        left = m.low[k - 1];
        right = m.high[k - 1];
      }
      break;
    }
    case 'secant':
      for (let k = 0; k <= n; k++) made[k] = 2 + k;
      break;
    case 'halley':
      for (let k = 0; k <= n; k++) made[k] = 3 * k;
      break;
    default:
      for (let k = 0; k <= n; k++) made[k] = k;
  }
  return made;
}
