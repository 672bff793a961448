import assert from 'node:assert/strict';
import { test } from 'node:test';

import { countsOf, guessMethods, runsOf, startsOver, stripRange, STRIPS } from '../../analysis/basins.js';
import { basinsLayout, drawBasins } from '../../lesson/basins-plot.js';
import { fakeDocument, findAll, withAttribute } from '../../test-support/fake_dom.js';
import { FOUND, ROOTS } from '../../test-support/stand_in_roots.js';
import { methodTrace, passTrace } from '../../test-support/trace_fixture.js';

test('the starts are evenly spaced from one end to the other, both ends exact, as many as each strip asks', () => {
  for (const [lo, hi, count] of [[-3.5, 4, 601], [-2, -1.6135, 201], [3.1415, 4, 201], [0.1, 0.3, 3]]) {
    const xs = startsOver(lo, hi, count);
    assert.equal(xs.length, count);
    assert.equal(xs[0], lo);
    assert.equal(xs[count - 1], hi);
    const step = (hi - lo) / (count - 1);
    for (let i = 1; i < count; i++) assert.ok(Math.abs(xs[i] - xs[i - 1] - step) < 1e-12, `${lo}..${hi}: start ${i}`);
  }
  assert.ok(STRIPS.find((s) => s.strip === 'whole').count >= 600);
  assert.ok(STRIPS.find((s) => s.strip === 'interval').count >= 200);
  assert.deepEqual(stripRange('whole', { low: 0, high: 2 }), [-3.5, 4]);
  assert.deepEqual(stripRange('interval', { low: 2, high: 0 }), [0, 2], 'an interval typed the other way round');
});

test('the methods mapped are those that start from the guess', () => {
  const trace = passTrace(5, 1, [
    { ...methodTrace('newton', [1.25], [1.26]), row: 0 },
    { ...methodTrace('bisection', [0, 2], [1]), row: 1 },
    { ...methodTrace('secant', [0, 2], [1.2]), row: 2 },
  ]);
  assert.deepEqual(guessMethods(trace), [{ method: 'newton', row: 0 }]);
  const halley = passTrace(4, 2, [
    { ...methodTrace('newton', [27], [27]), row: 0 },
    { ...methodTrace('bisection', [-1.5, -1], [-1.25]), row: 1 },
    { ...methodTrace('halley', [27], [1.27]), row: 3 },
  ]);
  assert.deepEqual(guessMethods(halley).map((m) => m.method), ['newton', 'halley']);
});

test('neighbouring starts that reach the same root make one run; a result off every root, beyond the stages or not a number reaches none', () => {
  const far = FOUND.far[0];
  const xs = Float64Array.from([0, 1, 2, 3, 4, 5, 6, 7, 8, 9]);
  const results = Float64Array.from([ROOTS[0], ROOTS[0] + 5e-5, ROOTS[0] - 5e-5, ROOTS[0] + 2e-4, NaN, far, ROOTS[6], ROOTS[6], Infinity, ROOTS[0]]);
  const runs = runsOf(xs, results, FOUND);
  assert.deepEqual(
    runs.map((r) => [r.x0, r.x1, r.root, r.count]),
    [[0, 2, 1, 3], [3, 5, 'none', 3], [6, 7, 7, 2], [8, 8, 'none', 1], [9, 9, 1, 1]],
  );
  assert.deepEqual(countsOf(runs), [{ root: 1, count: 4 }, { root: 7, count: 2 }, { root: 'none', count: 4 }]);
});

// A picture of two methods over both strips, from made-up results: root 1
// on the left half of each strip, root 3 on the right, none in between.
function picture({ ready = true, guess = -1 } = {}) {
  const report = { stage: 1, pass: 2, low: -3.5, high: -2.5, guess };
  const strips = STRIPS.map(({ strip, count }) => {
    const range = stripRange(strip, report);
    const xs = startsOver(range[0], range[1], count);
    const results = xs.map((_, i) => (i < count * 0.4 ? ROOTS[0] : i < count * 0.6 ? NaN : ROOTS[2]));
    const runs = ready ? runsOf(xs, results, FOUND) : null;
    return { strip, range, count, methods: ['newton', 'householder'].map((method) => ({ method, runs })) };
  });
  const svg = fakeDocument().createElementNS('http://www.w3.org/2000/svg', 'svg');
  svg.setAttribute('id', 'basins');
  const layout = basinsLayout({ stage: 1, pass: 2, guess, strips }, { width: 400 });
  drawBasins(svg, layout);
  return { svg, layout };
}

test('each strip holds a group per method whose runs tile the strip, left to right, with the first and last start of each run', () => {
  const { svg, layout } = picture();
  for (const s of layout.strips) {
    const [strip] = findAll(svg, withAttribute('data-strip', s.strip));
    const groups = findAll(strip, withAttribute('data-method'));
    assert.deepEqual(groups.map((g) => g.getAttribute('data-method')), ['newton', 'householder']);
    for (const g of groups) {
      const rects = g.children;
      assert.deepEqual(rects.map((r) => r.getAttribute('data-root')), ['1', 'none', '3']);
      const xs = startsOver(s.xScale.domain[0], s.xScale.domain[1], s.bars[0].rects.reduce((n, r) => n + r.count, 0));
      assert.equal(Number(rects[0].getAttribute('data-x0')), xs[0]);
      assert.equal(Number(rects.at(-1).getAttribute('data-x1')), xs.at(-1));
      let edge = s.box.left;
      for (const r of rects) {
        assert.ok(Math.abs(Number(r.getAttribute('x')) - edge) <= 0.02, `${s.strip}: the runs meet`);
        edge = Number(r.getAttribute('x')) + Number(r.getAttribute('width'));
        // The shortest decimal that reads back to the start.
        for (const name of ['data-x0', 'data-x1']) {
          const text = r.getAttribute(name);
          assert.equal(String(Number(text)), text);
        }
      }
      assert.ok(Math.abs(edge - (s.box.left + s.box.width)) <= 0.02, `${s.strip}: the last run ends at the strip's right end`);
      assert.match(rects[1].getAttribute('fill'), /^url\(#basins-none\)$/, 'none is hatched, not only coloured');
    }
  }
  // The legend names the roots shown, none last; the text alternative
  // counts the starts of each.
  assert.deepEqual(layout.legend.map((l) => l.text), ['root 1', 'root 3', 'no root']);
  assert.match(svg.getAttribute('aria-label'), /^Root 1, pass 2: where each start leads\. Each start has the colour of the root of f that the method reaches from it \(within 1e-4\), hatched where it reaches none\. 601 starts from -3\.5 to 4: Newton reaches root 1 from 241 starts, root 3 from 240 starts,? and no root from 120 starts; /);
});

test('the guess is marked on the strips that hold it, clear of the methods\' names; a strip still being worked out says so and has no runs', () => {
  const guessIn = (svg) => findAll(svg, withAttribute('data-role', 'guess')).map((g) => g.parentNode.getAttribute('data-strip'));
  assert.deepEqual(guessIn(picture({ guess: -3 }).svg), ['whole', 'interval']);
  assert.deepEqual(guessIn(picture({ guess: 1 }).svg), ['whole']);
  assert.deepEqual(guessIn(picture({ guess: 27 }).svg), []);
  // The methods' names move to the right end where the mark would cross
  // them.
  const anchors = (svg) => findAll(svg, withAttribute('class', 'basin-method')).map((t) => `${t.parentNode.getAttribute('data-strip')} ${t.getAttribute('text-anchor')}`);
  assert.deepEqual(anchors(picture({ guess: -3 }).svg), ['whole end', 'whole end', 'interval start', 'interval start']);
  assert.deepEqual(anchors(picture({ guess: 1 }).svg), ['whole start', 'whole start', 'interval start', 'interval start']);
  const { svg, layout } = picture({ ready: false });
  assert.equal(findAll(svg, withAttribute('data-method')).length, 0);
  assert.equal(layout.legend.length, 0);
  assert.match(svg.getAttribute('aria-label'), /Newton, still being worked out/);
});
