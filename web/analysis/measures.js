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
