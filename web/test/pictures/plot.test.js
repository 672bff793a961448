import assert from 'node:assert/strict';
import { test } from 'node:test';

import { overlaps } from '../../draw/boxes.js';
import { bandBox } from '../../draw/panel.js';
import { drawPlot, runPlotLayout, stagePlotLayout, verdict } from '../../pictures/plot.js';
import { fakeDocument, findAll, withAttribute } from '../../test-support/fake_dom.js';
import { standInF } from '../../test-support/stand_in_f.js';
import { closePairWindows } from '../../analysis/roots.js';
import { FOUND, ROOTS } from '../../test-support/stand_in_roots.js';

const pairs = closePairWindows(FOUND);

// Passes of the scripted runs, as the program reports them.
const STAGE1 = {
  stage: 1, pass: 1, tipLow: -3.5, tipHigh: -2.5, tolerance: 1e-6, low: -3.5, high: -2.5, guess: -3,
  newton: -2.9999999839532, bisection: -2.9999999839532, third: -2.9999999839532,
  thirdMethod: 'householder', accepted: true,
};
const STAGE2 = {
  stage: 2, pass: 1, tipLow: -2, tipHigh: -1.6135, tolerance: 0.01, low: -2, high: -1.6135, guess: -1.62,
  newton: -1.61364659473712, bisection: -1.61364659473738, third: -1.62001983840891,
  thirdMethod: 'poly1', accepted: true,
};
const STAGE5_REJECTED = {
  stage: 5, pass: 1, tipLow: 0, tipHigh: 2, tolerance: 1e-6, low: 0, high: 2, guess: 1.25,
  newton: 1.26863624117952, bisection: 1.26863624117952, third: -1.26862027648498,
  thirdMethod: 'secant', accepted: false,
};
const STAGE6_NAN = {
  stage: 6, pass: 1, tipLow: 2.5, tipHigh: 3.1415, tolerance: 0.01, low: 2.5, high: 3.1415, guess: 2.5,
  newton: 3.14130059540764, bisection: 3.14130059540742, third: NaN,
  thirdMethod: 'poly5', accepted: true,
};
const STAGE7 = {
  stage: 7, pass: 1, tipLow: 3.1415, tipHigh: 4, tolerance: 0.01, low: 3.1415, high: 4, guess: 3.1416,
  newton: 3.14179205989713, bisection: 3.14179205989731, third: 3.1415999939464,
  thirdMethod: 'poly4', accepted: true,
};
const RUN_ROOTS = [
  -2.9999999839532, -1.61364659473738, -1.61315341658504, -1.26863624117952, 1.26863624117952,
  3.14130059540742, 3.14179205989731,
];

const mark = (panel, key) => panel.marks.find((m) => m.attributes['data-method'] === key);

test('three results that agree sit together on the curve where f is zero', () => {
  const layout = stagePlotLayout(STAGE1, standInF, { pairs });
  assert.equal(layout.panels.length, 1, 'no close pair near -3');
  const main = layout.panels[0].panel;
  assert.deepEqual(main.xDomain.map((v) => +v.toFixed(2)), [-3.54, -2.46]);
  const zeroY = main.yScale.map(0);
  for (const key of ['newton', 'bisection', 'third']) {
    const m = mark(main, key);
    assert.equal(m.state, 'inside', key);
    assert.ok(Math.abs(m.px - main.xScale.map(-3)) < 0.5, `${key} at x = -3`);
    assert.ok(Math.abs(m.py - zeroY) < 0.5, `${key} on the x axis`);
  }
  const band = main.bands.find((b) => b.kind === 'tolerance');
  assert.equal(band.side, 'inside');
  assert.ok(band.px1 - band.px0 >= 1, 'a band narrower than a pixel is still drawn');
  assert.match(layout.status.join(' '), /^Accepted: the Householder result lies within 1e-6 of both others\.$/);
  assert.ok(Math.abs(layout.guess.px - main.xScale.map(-3)) < 0.5);
});

test('near a close pair the stage plot zooms in until both roots stand apart', () => {
  const layout = stagePlotLayout(STAGE2, standInF, { pairs });
  const [main, zoom] = layout.panels.map((p) => p.panel);
  assert.equal(layout.panels[1].role, 'zoom');
  const [r2, r3] = [ROOTS[1], ROOTS[2]];
  assert.ok(Math.abs(main.xScale.map(r3) - main.xScale.map(r2)) < 1, 'one blur in the main panel');
  assert.ok(zoom.xScale.map(r3) - zoom.xScale.map(r2) > 60, 'far apart in the zoom panel');
  // The dip of f between the two roots is deep enough to see both crossings.
  const between = zoom.samples.ys.filter((_, i) => zoom.samples.xs[i] > r2 && zoom.samples.xs[i] < r3);
  const depth = Math.max(...between.map((y) => Math.abs(zoom.yScale.map(y) - zoom.yScale.map(0))));
  assert.ok(depth > 15, `the dip spans ${depth} pixels`);
  // Newton and bisection found the left root of the pair; POLY1 stopped
  // short of the pair, to the left of the zoomed range.
  assert.equal(mark(zoom, 'newton').state, 'inside');
  assert.ok(Math.abs(mark(zoom, 'bisection').px - zoom.xScale.map(r2)) < 1);
  assert.equal(mark(zoom, 'third').state, 'left');
});

test('results off the plot get an arrow with their value; one that is not a number says so', () => {
  const report = { ...STAGE1, pass: 2, newton: 54.365635, bisection: -Infinity, third: NaN, accepted: true };
  const layout = stagePlotLayout(report, standInF, { pairs });
  const main = layout.panels[0].panel;
  assert.deepEqual(['newton', 'bisection', 'third'].map((k) => mark(main, k).state), ['right', 'left', 'nan']);
  assert.equal(main.bands.find((b) => b.kind === 'tolerance'), undefined, 'no band around a NaN');

  const svg = fakeDocument().createElementNS('', 'svg');
  drawPlot(svg, layout);
  const marks = (key) => findAll(svg, withAttribute('data-method', key));
  assert.equal(marks('newton').length, 1);
  assert.match(marks('newton')[0].textContent, /Newton 54\.365635/);
  assert.equal(findAll(marks('newton')[0], (n) => n.getAttribute('class') === 'arrow').length, 1);
  assert.match(marks('bisection')[0].textContent, /Bisection -infinity/);
  assert.match(marks('third')[0].textContent, /Householder: not a number/);
  assert.match(layout.status.join(' '), /not a number, and a comparison with it never fails/);
});

test('the wider interval is plotted, the other marked, and said to be off the plot when it is', () => {
  const cases = [
    { low: -10, high: 10, domain: [-10.8, 10.8], tip: '', typed: '' },
    { low: -2.9, high: -3.1, domain: [-3.54, -2.46], tip: '', typed: '' },
    { low: 10, high: 12, domain: [9.92, 12.08], tip: ' (off the plot, to the left)', typed: '' },
    { low: -Infinity, high: 2, domain: [-3.54, -2.46], tip: '', typed: ' (not drawn)' },
  ];
  for (const c of cases) {
    const layout = stagePlotLayout({ ...STAGE1, low: c.low, high: c.high }, standInF, { pairs });
    const main = layout.panels[0].panel;
    assert.deepEqual(main.xDomain.map((v) => +v.toFixed(2)), c.domain, `${c.low} .. ${c.high}`);
    assert.ok(layout.legend[0].text.endsWith(`-2.5${c.tip}`), layout.legend[0].text);
    assert.ok(layout.legend[1].text.startsWith(`your interval`), layout.legend[1].text);
    assert.ok(layout.legend[1].text.endsWith(c.typed === '' ? String(c.high) : c.typed), layout.legend[1].text);
  }
});

test('the guess and its word stay inside the panel, clear of the interval bars', () => {
  // Where f is zero near the bottom edge, the bar of the typed interval
  // lies just below the axis; at the left edge the word cannot go left.
  for (const report of [STAGE1, STAGE2, STAGE6_NAN, STAGE7]) {
    for (const width of [360, 450, 640]) {
      const layout = stagePlotLayout(report, standInF, { width, pairs });
      const main = layout.panels[0].panel;
      const { box } = main;
      const { guess } = layout;
      const where = `root ${report.stage} at width ${width}`;
      assert.ok(Math.abs(guess.px - main.xScale.map(report.guess)) < 1e-9, where);
      assert.ok(Math.abs(guess.py - main.yScale.map(0)) < 1e-9, where);
      assert.ok(guess.word.x0 >= box.left && guess.word.x1 <= box.left + box.width, where);
      for (const part of [guess.word, guess.pointer]) {
        assert.ok(part.y0 >= box.top && part.y1 <= box.top + box.height, where);
        for (const band of main.bands) {
          const bar = (band.kind === 'tip' || band.kind === 'typed') && bandBox(band, box);
          assert.ok(!bar || !overlaps(part, bar), `${where}: the guess touches the ${band.kind} bar`);
        }
      }
    }
  }
  // A guess off the plot is not shown.
  assert.equal(stagePlotLayout({ ...STAGE1, guess: 7 }, standInF, { pairs }).guess, null);
});

test('the verdict says why a pass was accepted or not', () => {
  const cases = [
    [STAGE2, 'Accepted: the First polynomial result lies within 0.01 of both others.'],
    [STAGE5_REJECTED, "Not accepted: the Secant result is 2.54 from Newton's and 2.54 from the bisection result (tolerance 1e-6)."],
    [{ ...STAGE5_REJECTED, bisection: -1.2686202 }, "Not accepted: the Secant result is 2.54 from Newton's (tolerance 1e-6)."],
    [{ ...STAGE5_REJECTED, third: Infinity }, "Not accepted: the Secant result is infinitely far from Newton's and infinitely far from the bisection result (tolerance 1e-6)."],
  ];
  for (const [report, text] of cases) assert.equal(verdict(report), text);
});

test('the plot of the run shows the seven roots, and each close pair apart in a panel of its own', () => {
  const layout = runPlotLayout(RUN_ROOTS, standInF, { pairs });
  const [main, left, right] = layout.panels.map((p) => p.panel);
  assert.deepEqual(main.xDomain.map((v) => +v.toFixed(2)), [-3.65, 4.15]);
  assert.deepEqual(main.marks.map((m) => m.state), Array(7).fill('inside'));
  const roots = (panel) => panel.marks.map((m) => m.attributes['data-root']);
  assert.deepEqual(roots(left), [2, 3]);
  assert.deepEqual(roots(right), [6, 7]);
  for (const panel of [left, right]) {
    const [a, b] = panel.marks;
    assert.ok(b.px - a.px > 40, `${b.px - a.px} pixels apart`);
    assert.notEqual(a.row, undefined);
  }
  // In the main panel the labels of a close pair take two rows.
  assert.notEqual(main.marks[1].row, main.marks[2].row);
  assert.notEqual(main.marks[5].row, main.marks[6].row);
});

test('the drawn stage plot marks each method once per panel, each panel clipped on its own', () => {
  const svg = fakeDocument().createElementNS('', 'svg');
  svg.setAttribute('id', 'stage-plot');
  drawPlot(svg, stagePlotLayout(STAGE2, standInF, { pairs }));
  const panels = findAll(svg, withAttribute('data-panel'));
  assert.deepEqual(panels.map((p) => p.getAttribute('data-panel')), ['main', 'zoom']);
  for (const panel of panels) {
    for (const key of ['newton', 'bisection', 'third']) {
      assert.equal(findAll(panel, withAttribute('data-method', key)).length, 1, `${key}`);
    }
  }
  const clips = findAll(svg, (n) => n.localName === 'clipPath').map((n) => n.getAttribute('id'));
  assert.deepEqual(clips, ['stage-plot-clip-0', 'stage-plot-clip-1']);
  assert.match(svg.getAttribute('viewBox'), /^0 0 640 \d+/);
  assert.equal(findAll(svg, withAttribute('data-role', 'guess')).length, 1);

  // Drawing again replaces the picture.
  drawPlot(svg, stagePlotLayout(STAGE1, standInF, { pairs }));
  assert.equal(findAll(svg, withAttribute('data-method', 'newton')).length, 1);
});
