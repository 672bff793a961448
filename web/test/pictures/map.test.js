import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { readCoords } from '../../pictures/coords.js';
import { formatMiles, mileTick } from '../../words/format.js';
import { drawMap, mapLayout, placeLabels } from '../../pictures/map.js';
import { overlaps } from '../../draw/boxes.js';
import { fakeDocument, findAll, withAttribute } from '../../test-support/fake_dom.js';

const FULL_RUN = readCoords(
  new Uint8Array(readFileSync(new URL('../../../tests/e2e/data/full_run_coords.dat', import.meta.url))),
).sets;

test('each set sits at its miles East and North, one mile as long both ways', () => {
  const layout = mapLayout(FULL_RUN, 'Treasure map');
  assert.deepEqual(layout.points.map((p) => p.set), [1, 2, 3, 4, 5, 6, 7]);
  const { xScale, yScale } = layout;
  const east = (p) => p.px - layout.origin.px;
  const north = (p) => layout.origin.py - p.py;
  const perMile = xScale.map(1) - xScale.map(0);
  assert.ok(Math.abs(perMile - (yScale.map(0) - yScale.map(1))) < 1e-9, 'same scale both ways');
  const expected = [
    [-89.999999518596, 105.48665374131],
    [-48.4093978421214, 0.0205841319389499],
    [-48.3946024975511, 0.569773634945703],
    [-38.0590872353856, 25.6555337690745],
    [38.0590872353856, 139.702037415781],
    [94.2390178622226, 0.0070167507164598],
    [94.2537617969193, 0.0224051417871962],
  ];
  layout.points.forEach((p, i) => {
    assert.ok(Math.abs(east(p) / perMile - expected[i][0]) < 1e-9, `set ${p.set} east`);
    assert.ok(Math.abs(north(p) / perMile - expected[i][1]) < 1e-9, `set ${p.set} north`);
  });
  // The whole of every set, and the start, lie inside the map.
  const { box } = layout;
  for (const p of [...layout.points, layout.origin]) {
    assert.ok(p.px > box.left && p.px < box.left + box.width && p.py > box.top && p.py < box.top + box.height);
  }
});

test('labels of close sets neither overlap nor cover a point, stay on the map and keep near their points', () => {
  // Sets 2 and 3 lie 0.55 miles apart, 6 and 7 0.02: on a narrow map each
  // pair is one spot, next to the start and its word.
  for (const width of [360, 400, 450, 560, 640, 720]) {
    const layout = mapLayout(FULL_RUN, 'Treasure map', { width });
    const { box, origin } = layout;
    const labels = layout.points.map((p) => p.label);
    const start = { x0: origin.px - 5, y0: origin.py - 5, x1: origin.px + 5, y1: origin.py + 5 };
    labels.forEach((a, i) => {
      const which = `label ${i + 1} at width ${width}`;
      const onMap = a.x0 >= box.left && a.x1 <= box.left + box.width && a.y0 >= box.top && a.y1 <= box.top + box.height;
      assert.ok(onMap, which);
      labels.forEach((b, j) => assert.ok(i === j || !overlaps(a, b), `${which} and ${j + 1}`));
      for (const p of layout.points) {
        const dot = { x0: p.px - 5, y0: p.py - 5, x1: p.px + 5, y1: p.py + 5 };
        assert.ok(!overlaps(a, dot), `${which} covers set ${p.set}`);
      }
      assert.ok(!overlaps(a, start), `${which} covers the start`);
      // A leader no longer than three rows of labels.
      const p = layout.points[i];
      const leader = a.leader ? Math.hypot(a.leader.x - p.px, a.leader.y - p.py) : 0;
      assert.ok(leader <= 45, `${which}: a leader of ${leader.toFixed(0)} pixels`);
    });
    // One of each pair has to move away, with a leader line to its point.
    assert.ok(labels[1].leader || labels[2].leader, `width ${width}`);
    assert.ok(labels[5].leader || labels[6].leader, `width ${width}`);
  }
  const wide = mapLayout(FULL_RUN, 'Treasure map', { width: 640 });
  assert.match(wide.points[0].text, /^1 {2}90\.00 mi W, 105\.49 mi N$/);
  assert.deepEqual(wide.points[0].label.lines, [wide.points[0].text]);
  // Where one line each leaves no room near the points, two lines each.
  const narrow = mapLayout(FULL_RUN, 'Treasure map', { width: 360 });
  assert.deepEqual(narrow.points[5].label.lines, ['6  94.24 mi E,', '0.0070 mi N']);
});

test('where there is no room a label still gets a place', () => {
  const crowd = Array.from({ length: 12 }, (_, i) => ({ px: 50, py: 50, text: `set ${i}` }));
  const placed = placeLabels(crowd, { x0: 0, y0: 0, x1: 100, y1: 100 });
  assert.equal(placed.length, 12);
  assert.ok(placed.some((l) => l.crowded));
});

test('a set whose distance is not a number is named under the map, not drawn on it', () => {
  const sets = FULL_RUN.map((s) => (s.set === 4 ? { ...s, x: NaN, eastWestMiles: NaN } : s));
  const layout = mapLayout(sets, 'Treasure map');
  assert.deepEqual(layout.points.map((p) => p.set), [1, 2, 3, 5, 6, 7]);
  assert.deepEqual(layout.notes.map((n) => n.set), [4]);
  assert.ok(layout.notes[0].y > layout.box.top + layout.box.height);

  const svg = fakeDocument().createElementNS('', 'svg');
  drawMap(svg, layout);
  const sets4 = findAll(svg, withAttribute('data-set', 4));
  assert.equal(sets4.length, 1);
  assert.match(sets4[0].textContent, /^4 {2}not a number mi W, 25\.66 mi N: not on the map/);
  assert.equal(findAll(sets4[0], (n) => n.localName === 'circle').length, 0);
});

test('the drawn map has a point for each set where the layout puts it, a grid and a scale', () => {
  const layout = mapLayout(FULL_RUN, 'Treasure map');
  const svg = fakeDocument().createElementNS('', 'svg');
  drawMap(svg, layout);
  const sets = findAll(svg, withAttribute('data-set'));
  assert.deepEqual(sets.map((s) => s.getAttribute('data-set')), ['1', '2', '3', '4', '5', '6', '7']);
  sets.forEach((s, i) => {
    const [dot] = findAll(s, (n) => n.localName === 'circle');
    assert.equal(+dot.getAttribute('cx'), Math.round(layout.points[i].px * 100) / 100);
    assert.equal(+dot.getAttribute('cy'), Math.round(layout.points[i].py * 100) / 100);
  });
  const tickTexts = findAll(svg, (n) => n.localName === 'text').map((n) => n.textContent);
  for (const label of ['100 W', '0', '100 E', '140 N', '50 miles']) assert.ok(tickTexts.includes(label), label);
});

test('distances and ticks read as miles with their direction', () => {
  const miles = [
    [89.999999518596, '90.00'],
    [0.0205841319389499, '0.02'],
    [0.0070167507164598, '0.0070'],
    [0, '0'],
    [NaN, 'not a number'],
    [Infinity, 'infinitely many'],
  ];
  for (const [v, text] of miles) assert.equal(formatMiles(v), text);
  assert.equal(mileTick(-40, 'E', 'W'), '40 W');
  assert.equal(mileTick(60.00000000000001, 'N', 'S'), '60 N');
  assert.equal(mileTick(-1e-12, 'E', 'W'), '0');
});
