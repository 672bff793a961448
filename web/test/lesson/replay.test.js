import assert from 'node:assert/strict';
import { test } from 'node:test';

import { convergenceLayout, drawConvergence } from '../../lesson/convergence.js';
import { iterateTable, pageWindow } from '../../lesson/iterates.js';
import { drawReplay, frameText, lastStep, methodFrame, replayFrame, replayLayout, viewOf } from '../../lesson/replay.js';
import { ROLES } from '../../analysis/trace.js';
import { ROOTS } from '../../test-support/stand_in_roots.js';
import { fakeDocument, findAll, withAttribute } from '../../test-support/fake_dom.js';
import { standInF, standInG } from '../../test-support/stand_in_f.js';
import {
  bisectionTrace,
  halleyTrace,
  methodTrace,
  newtonTrace,
  passTrace,
} from '../../test-support/trace_fixture.js';

const svgOf = () => fakeDocument().createElementNS('http://www.w3.org/2000/svg', 'svg');

// Stage 2 from the interval -2 .. -1.6135 and the guess -1.8.
const stage2 = () =>
  passTrace(2, 1, [newtonTrace(-1.8), bisectionTrace(-2, -1.6135), methodTrace('poly1', [-1.8], [-1.814899626])]);
// Stage 4 from the guess 27: Halley takes hundreds of steps from afar.
const stage4 = () => passTrace(4, 1, [newtonTrace(-1.25), bisectionTrace(-1.5, -1), halleyTrace(27)]);

test('each method stands at its own iterate and moves to the next; one that is done stays', () => {
  const trace = stage2();
  const [newton, bisection, poly] = trace.methods;
  assert.equal(lastStep(trace), Math.max(newton.iterates.length, bisection.iterates.length, 1));
  const frame = replayFrame(trace, 1);
  const [n, b, p] = frame.methods;
  assert.equal(n.current.x, newton.iterates[0]);
  assert.equal(n.next.x, newton.iterates[1]);
  assert.equal(n.kind, 'tangent');
  assert.deepEqual(b.bracket, [bisection.low[0], bisection.high[0]]);
  assert.equal(b.next.x, bisection.iterates[1]);
  assert.equal(p.done, true, 'poly1 makes one update');
  assert.equal(p.current.x, -1.814899626);
  assert.equal(p.next, null);
  // Step 0: the guess, the typed interval as the bracket.
  const first = replayFrame(trace, 0);
  assert.equal(first.methods[0].current.x, -1.8);
  assert.deepEqual(first.methods[1].bracket, [-2, -1.6135]);
  assert.equal(first.methods[1].next.x, (-2 + -1.6135) / 2);
  // Beyond the end: the last step.
  assert.equal(replayFrame(trace, 1e9).step, lastStep(trace));
  assert.match(frameText(first), /^Step 0 of \d+: Newton at -1\.8 -> -1\.\d+; Bisection bracket -2 \.\. -1\.6135, next midpoint -1\.80675; First polynomial at -1\.8 -> -1\.814899626\.$/);
});

test("the tangent runs from the current point of f to the next iterate on the axis; Halley's on g", () => {
  const trace = stage4();
  const frame = replayFrame(trace, 2, 0);
  const layout = replayLayout(frame, standInF, standInG, { width: 640 });
  const svg = svgOf();
  drawReplay(svg, layout);
  const { xScale, yScale } = layout.panel;
  const step = (method) => findAll(svg, withAttribute('data-method', method))[0];
  const tangent = findAll(step('newton'), (n) => n.getAttribute('class') === 'model fresh')[0];
  const n = frame.methods[0];
  const near = (a, b) => Math.abs(Number(a) - b) < 0.01;
  assert.ok(near(tangent.getAttribute('x1'), xScale.map(n.current.x)));
  assert.ok(near(tangent.getAttribute('x2'), xScale.map(n.next.x)));
  assert.ok(near(tangent.getAttribute('y2'), yScale.map(0)), 'the tangent ends on the axis');
  // g is drawn as a second curve with its own axis.
  assert.ok(layout.gAxis !== null);
  assert.equal(findAll(svg, withAttribute('data-curve', 'g')).length, 1);
  // The view follows Newton near -1.2686; Halley, far away near 27, is
  // named outside it.
  assert.ok(frame.xDomain[1] < 0, JSON.stringify(frame.xDomain));
  const off = findAll(svg, (node) => node.getAttribute('class') === 'off-view')[0];
  assert.match(off.textContent, /Halley 2\d\.\d+ →/);

  // Following Halley instead: its model line sits on g.
  const h = replayFrame(trace, 2, 2);
  const hl = replayLayout(h, standInF, standInG, { width: 640 });
  const hsvg = svgOf();
  drawReplay(hsvg, hl);
  assert.ok(h.xDomain[0] > 20);
  const model = findAll(findAll(hsvg, withAttribute('data-method', 'halley'))[0], (node) => node.getAttribute('class') === 'model fresh')[0];
  assert.ok(near(model.getAttribute('y1'), hl.gAxis.yScale.map(Math.max(h.methods[2].current.g, hl.gAxis.yScale.domain[0]))));
  assert.ok(near(model.getAttribute('y2'), hl.gAxis.yScale.map(0)));
});

test('the view closes in on the iterates, down to a few hundred doubles', () => {
  const trace = stage2();
  const wide = replayFrame(trace, 0).xDomain;
  const frame = replayFrame(trace, 8);
  const late = frame.xDomain;
  assert.ok(late[1] - late[0] < (wide[1] - wide[0]) / 100, `${late} within ${wide}`);
  // It follows Newton, the method in focus, near root 2, and leaves the
  // first polynomial procedure's result at -1.8149 outside.
  const { current, next } = frame.methods[0];
  for (const x of [current.x, next.x]) assert.ok(x > late[0] && x < late[1], `${x} in ${late}`);
  assert.ok(Math.abs(current.x - ROOTS[1]) < 1e-3);
  const [lo, hi] = viewOf([1.5, 1.5]);
  assert.ok(hi - lo >= 1.5 * 2 ** -44 && lo < 1.5 && hi > 1.5);
});

test('deep in, the x ticks count from the point in focus', () => {
  const [a, b] = [-2.9999999839531983, -2.999999983953199];
  const newton = methodTrace('newton', [-3], [-2.99, a, b, a, b], { stoppedBy: ['limit'] });
  const trace = passTrace(1, 1, [newton, bisectionTrace(-3.5, -2.5), methodTrace('householder', [-3], [a, b, a, b])]);
  const frame = replayFrame(trace, 4);
  const layout = replayLayout(frame, standInF, standInG, { width: 640 });
  assert.equal(layout.offset, a, "Newton stands at a after four updates");
  const svg = svgOf();
  drawReplay(svg, layout);
  const xTicks = findAll(svg, (n) => n.getAttribute('class') === 'ticks x')[0];
  const labels = findAll(xTicks, (n) => n.localName === 'text').map((n) => n.textContent);
  assert.ok(labels.length >= 2 && labels.includes('0'), labels.join(' '));
  for (const label of labels) assert.match(label, /^(0|[+-]\d(\.\d)?e-1[34])$/);
  const axis = findAll(svg, (n) => n.textContent === `x − (${a})`);
  assert.equal(axis.length, 1);
  // Far from it, plain ticks.
  assert.equal(replayLayout(replayFrame(trace, 0), standInF, standInG).offset, null);
});

test('the secant line passes through the last two points and meets the axis at the next iterate', () => {
  const f = (x) => x * x - 2;
  // x0 = 1, x1 = 2: the secant iterates of x² - 2.
  const xs = [1, 2];
  const iterates = [];
  let [a, b] = [2, 1]; // the newer point first: |f(1)| < |f(2)|
  for (let i = 0; i < 5; i++) {
    const c = b - (f(b) * (a - b)) / (f(a) - f(b));
    iterates.push(c);
    [a, b] = [b, c];
  }
  const m = methodTrace('secant', xs, iterates, { f });
  for (let k = 0; k < 4; k++) {
    const frame = methodFrame(m, k, ROLES[2]);
    const [p, q] = frame.through;
    const crossing = q.x - (q.fx * (p.x - q.x)) / (p.fx - q.fx);
    assert.ok(Math.abs(crossing - frame.next.x) < 1e-12, `step ${k}: ${crossing} vs ${frame.next.x}`);
  }
  assert.equal(methodFrame(m, 1, ROLES[2]).through[0].x, 1, 'the newer start, not the older');
});

test('#convergence: one series per method, log distances, zeros marked, long traces thinned', () => {
  // Halley creeping for 100,002 updates, Newton flipping between two doubles.
  const count = 100002;
  const creep = Array.from({ length: count }, (_, i) => 1.2686362411795197 + 1 / (1 + i));
  const halley = methodTrace('halley', [2.3], creep, {
    stoppedBy: ['limit'],
    limit: 100000,
    f: () => 0,
    evaluations: ['g', "g'", "g''"].map((name) => ({ name, count: count })),
  });
  const [a, b] = [1.2686362411795197, 1.2686362411795199];
  const flip = [1.3, 1.27, a, b, a, b, a, b];
  // The program evaluates only at points it has not met before.
  const newton = methodTrace('newton', [1.5], flip, {
    stoppedBy: ['limit'],
    evaluations: [
      { name: 'f', count: 5 },
      { name: "f'", count: 4 },
    ],
  });
  const trace = passTrace(4, 3, [newton, bisectionTrace(1, 1.5, { maxits: 60 }), halley]);
  const layout = convergenceLayout(trace, { width: 640 });
  const svg = svgOf();
  drawConvergence(svg, layout);
  const series = findAll(svg, withAttribute('data-role'));
  assert.deepEqual(
    series.map((g) => g.getAttribute('data-method')),
    ['newton', 'bisection', 'halley'],
  );
  const h = layout.series[2];
  assert.ok(h.drawn <= 4 * Math.ceil(layout.box.width), `${h.drawn} points drawn`);
  assert.equal(h.distances.points.length, count, 'every distance stays in the data');
  assert.equal(h.path.split(/[ML]/).length - 1, h.drawn);
  assert.deepEqual(layout.series[0].distances.zeros, [4, 6]);
  assert.equal(layout.series[0].zeroMarks.length, 1, 'two zeros a step apart share a pixel column');
  for (const v of layout.yTicks.values) assert.ok(Number.isInteger(v));
  const labels = findAll(svg, (n) => n.localName === 'text').map((n) => n.textContent);
  for (const label of ['1e-16', '1e-8', '1']) assert.ok(labels.includes(label), labels.join('|'));
  const notes = findAll(svg, withAttribute('data-note')).map((n) =>
    findAll(n, (t) => t.localName === 'text')
      .map((t) => t.textContent)
      .join(' '),
  );
  assert.match(notes[2], /^Halley: 100,002 updates; evaluations made: g 100,002, g' 100,002, g'' 100,002 observed/);
  assert.match(notes[2], /it reached its iteration limit \(100000\)/);
  // Creeping in by 1/n converges more slowly than any power: order 1.
  assert.match(notes[2], /observed order p 1\.00 \(median over 100,000 steps; last /);
  assert.match(notes[0], /2 iterates equal to the last \(distance 0, marked below the plot\)/);
  assert.match(notes[0], /^Newton: 8 updates; evaluations made: f 5, f' 4 .*an iterate met again reuses its values/);
  assert.match(svg.getAttribute('aria-label'), /Root 4, pass 3/);
});

test('the table of iterates: columns by method, rows a page at a time', () => {
  const b = iterateTable(bisectionTrace(-2, -1.6135));
  assert.deepEqual(b.columns, ['step', 'x', 'f(x)', 'bracket after it', '|xₙ − xₙ₋₁|', '|x − last iterate|', 'order p']);
  assert.equal(b.firstRowOfStep(0), 0);
  assert.equal(b.firstRowOfStep(1), 2, 'two start rows');
  assert.deepEqual(b.cells(2).slice(0, 2), ['1', '-1.80675']);
  assert.equal(b.cells(0)[5], '', 'the ends of the interval have no distance');
  const h = iterateTable(halleyTrace(27));
  assert.ok(h.columns.includes('g(x)'));
  const last = h.cells(h.count - 1);
  assert.equal(last[0], String(h.count - 1));
  assert.equal(last[5], '', 'the last iterate is the reference');
  assert.deepEqual(pageWindow(100003, 2000), { page: 2000, pages: 2001, from: 100000, to: 100003 });
  assert.deepEqual(pageWindow(10, 5), { page: 0, pages: 1, from: 0, to: 10 });
});

test('a step to a value that is not a number, or to an infinity, draws no line or arrow to it', () => {
  // Stage 7 from 4: the fourth polynomial procedure's first value is not
  // a number; a made-up Newton whose second update overflows.
  const trace = passTrace(7, 1, [
    methodTrace('newton', [4], [3.5, Infinity]),
    bisectionTrace(3.1415, 4),
    methodTrace('poly4', [4], [NaN]),
  ]);
  for (let step = 0; step <= lastStep(trace); step++) {
    const svg = svgOf();
    drawReplay(svg, replayLayout(replayFrame(trace, step, 2), standInF, null, {}));
    const broken = findAll(svg, (node) => [...node.attributes.values()].some((v) => /NaN|Infinity/.test(v)));
    assert.deepEqual(broken.map((node) => `${node.localName} ${[...node.attributes].join(' ')}`), [], `step ${step}`);
  }
});
