// The pictures' code, run once while the page is idle on a made-up pass
// into pictures that are never shown, so that the first real pass is drawn
// by code the browser has already compiled and tuned (each piece in a task
// of its own).
import { convergenceLayout, drawConvergence } from '../lesson/convergence.js';
import { createIterateView, iterateTable } from '../lesson/iterates.js';
import { drawPlot, stagePlotLayout } from './plot.js';
import { drawReplay, replayFrame, replayLayout } from '../lesson/replay.js';

const SVG = 'http://www.w3.org/2000/svg';

// A method that closes in on -3 from `from`, halving its distance each
// update, drawn with the local model `model` (a bracket for bisection),
// one evaluation per update.
function madeUp(method, model, from, updates) {
  const bracket = model === 'bracket';
  const iterates = Float64Array.from({ length: updates }, (_, i) => -3 + (from + 3) / 2 ** (i + 1));
  const start = bracket ? Float64Array.of(-3.5, -2.5) : Float64Array.of(from);
  const fx = Float64Array.from([...start, ...iterates], (x) => x + 3);
  return {
    method,
    model,
    order: bracket ? null : 1,
    start,
    iterates,
    fx,
    low: bracket ? iterates.map((x) => x - 1e-3) : null,
    high: bracket ? iterates.map((x) => x + 1e-3) : null,
    g: null,
    result: iterates[updates - 1],
    evaluations: [{ name: 'f', count: updates }],
    evaluationsByStep: Int32Array.from({ length: updates + 1 }, (_, k) => k),
    stoppedBy: ['step'],
    limit: 1000,
    tolerance: { step: 1e-16 },
  };
}

export function warmUp(document, jobs) {
  const f = (x) => (x + 3) * (x - 1);
  const report = {
    stage: 1, pass: 1, tipLow: -3.5, tipHigh: -2.5, tolerance: 1e-4, low: -3.5, high: -2.5, guess: -3.2,
    newton: -3, bisection: -3, third: -3, thirdMethod: 'householder', accepted: true,
  };
  const trace = {
    stage: 1,
    pass: 1,
    methods: [madeUp('newton', 'tangent', -3.2, 40), madeUp('bisection', 'bracket', -3, 40), madeUp('householder', 'model', -3.2, 20)],
  };
  const svg = () => document.createElementNS(SVG, 'svg');
  jobs.later(() => drawPlot(svg(), stagePlotLayout(report, f, { width: 480 })));
  jobs.later(() => drawReplay(svg(), replayLayout(replayFrame(trace, 1, 0), f, f, { width: 480 }), { animate: true }));
  jobs.later(() => drawConvergence(svg(), convergenceLayout(trace, { width: 480 })));
  jobs.later(() => {
    const table = createIterateView(document.createElement('div'), { onPage: () => {} });
    table.show(iterateTable(trace.methods[1]), { page: 0, currentStep: 3, label: 'warm-up' });
  });
}
