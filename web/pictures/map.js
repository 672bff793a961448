// The treasure map: the seven coordinate sets as points at (miles East, or
// West as negative; miles North, or South as negative), on a grid in miles
// with the same scale both ways, each labelled with its number and its two
// distances. Worked out as plain data (mapLayout), then drawn (drawMap).
import { drawTicks } from '../draw/axes.js';
import { inside, overlaps } from '../draw/boxes.js';
import { formatMiles, mileTick } from '../words/format.js';
import { finiteExtent, linearScale, niceStep, padded, tickValues } from '../draw/scale.js';
import { add, beginPicture, CHAR_WIDTH, DEFAULT_WIDTH, px, TITLE_LINE, titleLines } from '../draw/svg.js';
import { say } from '../words/messages.js';

const LEFT = 58;
const RIGHT = 18;
const TOP = 40;
const BELOW = 62; // tick labels, axis label and the scale bar
const MIN_HEIGHT = 240;
const MAX_HEIGHT = 440;
const NOTE_LINE = 16;
const LINE_HEIGHT = 14;
const POINT_RADIUS = 5;

// Where a set lies: miles East (West negative) and North (South negative).
function mapPoint(s) {
  const east = s.west ? -s.eastWestMiles : s.eastWestMiles;
  const north = s.south ? -s.northSouthMiles : s.northSouthMiles;
  return { set: s.set, east, north, placed: Number.isFinite(east) && Number.isFinite(north) };
}

function setLabel(s) {
  return setLabelLines(s).join(' ');
}

// The label in two lines, the distance East or West and the distance North
// or South.
function setLabelLines(s) {
  return [
    `${s.set}  ${formatMiles(s.eastWestMiles)} mi ${s.west ? 'W' : 'E'},`,
    `${formatMiles(s.northSouthMiles)} mi ${s.south ? 'S' : 'N'}`,
  ];
}

// Everything the map of `sets` shows, as plain data, `mapWidth` pixels wide.
export function mapLayout(sets, title, { width: mapWidth = DEFAULT_WIDTH } = {}) {
  const points = sets.map(mapPoint);
  const placed = points.filter((p) => p.placed);
  // The start, where the miles are counted from, is always on the map.
  let [e0, e1] = padded(finiteExtent([0, ...placed.map((p) => p.east)]), 0.08);
  let [n0, n1] = padded(finiteExtent([0, ...placed.map((p) => p.north)]), 0.1);
  // Room for a few rows of labels above the highest point and below the
  // lowest (and the start's word), so that a label crowded out of its own
  // row finds a place near.
  const width = mapWidth - LEFT - RIGHT;
  const room = (3 * LINE_HEIGHT) / (width / (e1 - e0));
  const [lowest, highest] = finiteExtent([0, ...placed.map((p) => p.north)]);
  n0 = Math.min(n0, lowest - room);
  n1 = Math.max(n1, highest + room);

  // One scale both ways: the width is fixed, the height follows within
  // limits, and the range that has room to spare grows about its middle.
  let perMile = width / (e1 - e0);
  let height = (n1 - n0) * perMile;
  if (height > MAX_HEIGHT) {
    height = MAX_HEIGHT;
    perMile = height / (n1 - n0);
    [e0, e1] = around((e0 + e1) / 2, width / perMile);
  } else if (height < MIN_HEIGHT) {
    height = MIN_HEIGHT;
    [n0, n1] = around((n0 + n1) / 2, height / perMile);
  }
  const heading = titleLines(title, mapWidth, LEFT);
  const box = { left: LEFT, top: TOP + (heading.length - 1) * TITLE_LINE, width, height };
  const xScale = linearScale([e0, e1], [box.left, box.left + width]);
  const yScale = linearScale([n0, n1], [box.top + height, box.top]);
  const step = niceStep(Math.max(e1 - e0, n1 - n0), Math.max(width, height) / 80);

  const anchors = points.map((p, i) =>
    p.placed
      ? {
          ...p,
          px: xScale.map(p.east),
          py: yScale.map(p.north),
          text: setLabel(sets[i]),
          lines: setLabelLines(sets[i]),
        }
      : { ...p, text: setLabel(sets[i]) },
  );
  // The start's cross and its word keep their place too. Labels take one
  // line each; on a map too narrow for that, two lines where those need
  // shorter leaders.
  const origin = { px: xScale.map(0), py: yScale.map(0) };
  const onMap = anchors.filter((a) => a.placed);
  const place = (lines) =>
    placeLabels(
      onMap.map((a) => ({ ...a, lines: lines(a) })),
      { x0: box.left, y0: box.top, x1: box.left + width, y1: box.top + height },
      [{ x0: origin.px - 6, y0: origin.py - 6, x1: origin.px + 9 + say('map.start').length * CHAR_WIDTH, y1: origin.py + 18 }],
    );
  let labels = place((a) => [a.text]);
  if (longestLeader(labels, onMap) > 2 * LINE_HEIGHT) {
    const twoLines = place((a) => a.lines);
    if (longestLeader(twoLines, onMap) < longestLeader(labels, onMap)) labels = twoLines;
  }
  const notes = anchors.filter((a) => !a.placed);
  const barMiles = niceStep(e1 - e0, 5);
  const bottom = box.top + height + BELOW;
  return {
    width: mapWidth,
    height: bottom + notes.length * NOTE_LINE,
    title,
    heading,
    box,
    xScale,
    yScale,
    eastTicks: tickValues(e0, e1, step),
    northTicks: tickValues(n0, n1, step),
    origin,
    points: anchors.filter((a) => a.placed).map((a, i) => ({ ...a, label: labels[i] })),
    notes: notes.map((a, i) => ({ ...a, y: bottom + 4 + i * NOTE_LINE })),
    scaleBar: { miles: barMiles, px0: box.left, px1: box.left + barMiles * perMile, y: box.top + height + 50 },
  };
}

function longestLeader(labels, anchors) {
  let longest = 0;
  labels.forEach((l, i) => {
    if (l.leader) longest = Math.max(longest, Math.hypot(l.leader.x - anchors[i].px, l.leader.y - anchors[i].py));
  });
  return longest;
}

function around(mid, span) {
  return [mid - span / 2, mid + span / 2];
}

// Places a label near each anchor ({px, py, text}, or {px, py, lines} for a
// label of several lines) inside `bounds` so that no two labels overlap and
// none covers a point or one of the `obstacles` (boxes {x0, y0, x1, y1}). A
// label goes beside its point where there is room; otherwise it takes the
// free place nearest to the point, in rows above or below, beside or over
// the point, with a leader line (leader {x, y}: where it meets the label).
// Labels placed first choose first, so a few orders are tried, and the one
// whose longest leader is shortest wins.
// Test hook: exported for the unit tests.
export function placeLabels(anchors, bounds, obstacles = []) {
  const byX = (a, b) => anchors[a].px - anchors[b].px;
  const byY = (a, b) => anchors[a].py - anchors[b].py;
  const given = anchors.map((_, i) => i);
  const orders = [given, [...given].reverse(), [...given].sort(byX), [...given].sort(byY)];
  orders.push(...orders.slice(2).map((o) => [...o].reverse()));
  let best = null;
  for (const order of orders) {
    const labels = placeInOrder(anchors, order, bounds, obstacles);
    const leaders = labels.map((l) => l.cost);
    const crowded = labels.filter((l) => l.crowded).length;
    const score = [crowded, Math.max(0, ...leaders), leaders.reduce((a, b) => a + b, 0)];
    if (!best || lessThan(score, best.score)) best = { labels, score };
  }
  return best.labels.map(({ cost, ...label }) => label);
}

function lessThan(a, b) {
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return a[i] < b[i];
  return false;
}

// The labels of the anchors placed one after another in `order`, each at
// its best free place; `cost` is 0 beside the point, else the length of
// the leader and a little more.
function placeInOrder(anchors, order, bounds, obstacles) {
  const h = LINE_HEIGHT;
  const gap = POINT_RADIUS + 4;
  const boxes = [...obstacles];
  const points = anchors.map((a) => ({
    x0: a.px - POINT_RADIUS,
    y0: a.py - POINT_RADIUS,
    x1: a.px + POINT_RADIUS,
    y1: a.py + POINT_RADIUS,
  }));
  const free = (b) =>
    inside(b, bounds) &&
    !boxes.some((o) => overlaps(o, b)) &&
    !points.some((o) => overlaps(o, b));
  const labels = new Array(anchors.length);
  for (const i of order) {
    const a = anchors[i];
    const lines = a.lines ?? [a.text];
    const w = Math.max(...lines.map((line) => line.length)) * CHAR_WIDTH + 4;
    const half = (lines.length * h) / 2;
    let best = null;
    for (let k = 0; k <= 30; k++) {
      // Rows ever further from the point, alternately above and below.
      const dy = k === 0 ? 0 : Math.ceil(k / 2) * h * (k % 2 ? -1 : 1);
      if (best && Math.abs(dy) - half > best.cost) break;
      for (const x0 of labelStarts(a.px, w, gap, k > 0, bounds)) {
        const b = { x0, y0: a.py + dy - half, x1: x0 + w, y1: a.py + dy + half, lines };
        if (!free(b)) continue;
        // The length of the leader, and a little more away from the
        // point's own row: beside the point reads best.
        const x = Math.min(Math.max(a.px, b.x0), b.x1);
        const y = Math.min(Math.max(a.py, b.y0), b.y1);
        const cost = k > 0 ? Math.hypot(x - a.px, y - a.py) + 4 : 0;
        if (!best || cost < best.cost) best = { ...b, cost, leader: k > 0 ? { x, y } : null };
      }
    }
    // No room anywhere: beside the point, overlapping.
    const x0 = a.px + gap;
    const crowded = { x0, y0: a.py - half, x1: x0 + w, y1: a.py + half, lines, cost: 0, leader: null, crowded: true };
    const chosen = best ?? crowded;
    boxes.push(chosen);
    labels[i] = chosen;
  }
  return labels;
}

// Where a label `w` wide may start: right or left of the point and, in
// another row, also over it (centred, or reaching just past it either way,
// or against an edge of the map while still over the point).
function labelStarts(px, w, gap, otherRow, bounds) {
  const starts = [px + gap, px - gap - w];
  if (otherRow) {
    starts.push(px - w / 2, px - gap, px + gap - w);
    for (const x0 of [bounds.x0, bounds.x1 - w]) {
      if (x0 <= px + gap && x0 + w >= px - gap) starts.push(x0);
    }
  }
  return starts;
}

// Draws a layout from mapLayout into the <svg>.
export function drawMap(svg, layout) {
  const { box, xScale, yScale } = layout;
  const right = box.left + box.width;
  const bottom = box.top + box.height;
  const label = `${layout.title}: ${layout.points.map((p) => p.text).join('; ')}`;
  beginPicture(svg, { ...layout, label, x: box.left, y: 20 });
  add(svg, 'rect', { class: 'panel', x: box.left, y: box.top, width: box.width, height: px(box.height) });

  drawTicks(svg, box, {
    x: { scale: xScale, values: layout.eastTicks, text: (v) => mileTick(v, 'E', 'W') },
    y: { scale: yScale, values: layout.northTicks, text: (v) => mileTick(v, 'N', 'S') },
    lineClass: (v) => (v === 0 ? 'axis' : 'grid'),
  });
  add(svg, 'text', { class: 'axis-label', x: right, y: px(bottom + 30), 'text-anchor': 'end' }, say('map.axis'));

  const start = add(svg, 'g', { class: 'start' });
  add(start, 'path', { d: `M${px(layout.origin.px - 5)} ${px(layout.origin.py - 5)}l10 10m0 -10l-10 10` });
  add(start, 'text', { x: px(layout.origin.px + 7), y: px(layout.origin.py + 14) }, say('map.start'));

  const bar = layout.scaleBar;
  const scale = add(svg, 'g', { class: 'scale-bar' });
  add(scale, 'path', { d: `M${px(bar.px0)} ${px(bar.y - 4)}v4H${px(bar.px1)}v-4` });
  add(scale, 'text', { x: px(bar.px1 + 6), y: px(bar.y + 3) }, say('map.scale', { miles: String(bar.miles) }));

  for (const p of layout.points) {
    const g = add(svg, 'g', { class: 'set', 'data-set': p.set });
    const l = p.label;
    if (l.leader) {
      add(g, 'line', { class: 'leader', x1: px(p.px), y1: px(p.py), x2: px(l.leader.x), y2: px(l.leader.y) });
    }
    add(g, 'circle', { cx: px(p.px), cy: px(p.py), r: POINT_RADIUS });
    // The label's ground hides the grid lines behind it.
    const ground = { x: px(l.x0), y: px(l.y0 + 1), width: px(l.x1 - l.x0), height: px(l.y1 - l.y0 - 2) };
    add(g, 'rect', { class: 'ground', ...ground });
    const text = add(g, 'text', { x: px(l.x0 + 2), y: px(l.y1 - 3) });
    l.lines.forEach((line, i) => {
      add(text, 'tspan', { x: px(l.x0 + 2), y: px(l.y0 + (i + 1) * LINE_HEIGHT - 3) }, line);
    });
  }
  for (const n of layout.notes) {
    const g = add(svg, 'g', { class: 'set note', 'data-set': n.set, 'data-state': 'not-placed' });
    add(g, 'text', { x: box.left, y: px(n.y + 10) }, say('map.notPlaced', { text: n.text }));
  }
}
