// One panel of a plot of f: its pixel box, scales, ticks, the sampled curve
// and the marks on it, worked out as plain data (panelLayout) and then
// drawn as SVG (drawPanel).
import { drawTicks } from './axes.js';
import { tickLabel } from '../words/format.js';
import { symbolPath } from './marks.js';
import { finiteExtent, linearScale, padded, ticks } from './scale.js';
import { pairYRange, sampleF } from '../analysis/sample.js';
import { add, BOLD_CHAR_WIDTH, linePath, px } from './svg.js';

export const ROW_HEIGHT = 15;
const BAR = 5; // thickness of an interval's bar

// The panel showing f over xDomain inside `box` ({left, top, width,
// height}, the plotting area).
// - marks: points on the x axis to show on the curve: {value, label (a
//   name), text (what its label shows), row, symbol, className,
//   attributes}; a mark off the panel gets an arrow at the edge, or is left
//   out when offPanel is 'hide'.
// - bands: intervals of x: {kind, lo, hi}; 'tip' and 'typed' are drawn as
//   bars along the top and the bottom edge, others shade the panel.
// - zoom: the panel looks at a close pair, and its range of f is chosen so
//   that the dip between the two roots shows.
export function panelLayout({ f, box, xDomain, marks = [], bands = [], offPanel = 'arrow', zoom = false }) {
  const [x0, x1] = xDomain;
  const samples = sampleF(f, x0, x1, box.width);
  const xScale = linearScale([x0, x1], [box.left, box.left + box.width]);

  const placed = marks
    .map((m) => placeMark(m, f, x0, x1))
    .filter((m) => offPanel !== 'hide' || m.state === 'inside');
  const onCurve = placed.filter((m) => m.state === 'inside').map((m) => m.fx);
  const [y0, y1] = (zoom && pairYRange(samples)) || padded(finiteExtent([...samples.ys, ...onCurve, 0]), 0.08);
  const yScale = linearScale([y0, y1], [box.top + box.height, box.top]);

  for (const m of placed) {
    if (m.state !== 'inside') continue;
    m.px = xScale.map(m.value);
    // A point where f is not finite sits on the x axis; one beyond the
    // range of f shown sits on the edge.
    const fy = Number.isFinite(m.fx) ? Math.min(Math.max(m.fx, y0), y1) : 0;
    m.py = yScale.map(fy);
  }
  return {
    box,
    xDomain,
    yDomain: [y0, y1],
    xScale,
    yScale,
    xTicks: ticks(x0, x1, Math.max(2, Math.round(box.width / 130))),
    yTicks: ticks(y0, y1, Math.max(2, Math.round(box.height / 40))),
    samples,
    path: linePath(samples.xs, samples.ys, xScale, yScale),
    marks: placed,
    bands: bands.map((b) => placeBand(b, xScale, x0, x1)),
  };
}

// Where a mark goes: on the curve, off the panel to the left or right, or
// nowhere, when its value is not a number.
function placeMark(mark, f, x0, x1) {
  const v = mark.value;
  if (Number.isNaN(v)) return { ...mark, state: 'nan' };
  if (v < x0) return { ...mark, state: 'left' };
  if (v > x1) return { ...mark, state: 'right' };
  return { ...mark, state: 'inside', fx: f(v) };
}

// An interval of x clipped to the panel, at least a pixel wide; `side`
// tells where it lies when it is wholly off the panel.
function placeBand(band, xScale, x0, x1) {
  const lo = Math.min(band.lo, band.hi);
  const hi = Math.max(band.lo, band.hi);
  if (!(hi >= x0)) return { ...band, side: 'left' };
  if (!(lo <= x1)) return { ...band, side: 'right' };
  let p0 = xScale.map(Math.max(lo, x0));
  let p1 = xScale.map(Math.min(hi, x1));
  if (p1 - p0 < 1) {
    const mid = (p0 + p1) / 2;
    p0 = mid - 0.5;
    p1 = mid + 0.5;
  }
  return { ...band, side: 'inside', px0: p0, px1: p1 };
}

// The pixels a band placed by panelLayout covers in the panel's `box`
// ({x0, y0, x1, y1}), or null when it lies off the panel. The tip interval
// is a bar along the top edge, the typed one a bar along the bottom edge;
// other bands shade the panel's height.
export function bandBox(band, box) {
  if (band.side !== 'inside') return null;
  const bottom = box.top + box.height;
  const y0 = band.kind === 'tip' ? box.top + 1 : band.kind === 'typed' ? bottom - BAR - 1 : box.top;
  const y1 = band.kind === 'tip' || band.kind === 'typed' ? y0 + BAR : bottom;
  return { x0: band.px0, y0, x1: band.px1, y1 };
}

// Text rows above a panel for the labels of its marks: marks whose labels
// would overlap go to different rows.
export function assignRows(marks, xScale) {
  const ends = [];
  const order = marks
    .map((m, i) => ({ i, at: Number.isFinite(m.value) ? xScale.map(m.value) : -Infinity }))
    .sort((a, b) => a.at - b.at);
  const rows = new Array(marks.length);
  for (const { i, at } of order) {
    const width = marks[i].text.length * BOLD_CHAR_WIDTH + 6;
    let row = ends.findIndex((end) => end < at - width / 2);
    if (row < 0) {
      row = ends.length;
      ends.push(-Infinity);
    }
    ends[row] = at + width / 2;
    rows[i] = row;
  }
  return rows;
}

// Draws a panel laid out by panelLayout into the SVG group `g`. Marks are
// labelled in rows above the box; `rowsTop` is the top of the first row;
// `clipId` names the clip path that keeps the curve inside the box;
// `xTickText` writes the labels of the x ticks.
export function drawPanel(g, panel, { rowsTop, clipId, xLabel = 'x', yLabel = 'f(x)', xTickText = tickLabel }) {
  const { box, xScale, yScale } = panel;
  const right = box.left + box.width;
  const bottom = box.top + box.height;
  const clip = add(add(g, 'defs'), 'clipPath', { id: clipId });
  add(clip, 'rect', { x: box.left, y: box.top, width: box.width, height: box.height });
  add(g, 'rect', { class: 'panel', x: box.left, y: box.top, width: box.width, height: box.height });

  for (const band of panel.bands) {
    const area = bandBox(band, box);
    if (!area) continue;
    add(g, 'rect', {
      class: `band ${band.kind}`,
      'data-band': band.kind,
      x: px(area.x0),
      y: area.y0,
      width: px(area.x1 - area.x0),
      height: area.y1 - area.y0,
    });
  }

  drawTicks(g, box, {
    x: { scale: xScale, values: panel.xTicks.values, text: (v) => xTickText(v, panel.xTicks.step), edges: true },
    y: { scale: yScale, values: panel.yTicks.values, text: (v) => tickLabel(v, panel.yTicks.step) },
  });
  if (yScale.contains(0)) {
    const zero = px(yScale.map(0));
    add(g, 'line', { class: 'axis', x1: box.left, x2: right, y1: zero, y2: zero });
  }
  add(g, 'text', { class: 'axis-label', x: right, y: bottom + 28, 'text-anchor': 'end' }, xLabel);
  add(g, 'text', { class: 'axis-label', x: box.left - 4, y: box.top - 4, 'text-anchor': 'end' }, yLabel);
  add(g, 'path', { class: 'curve', d: panel.path, 'clip-path': `url(#${clipId})` });

  for (const m of panel.marks) drawMark(g, m, panel, rowsTop);
}

// A mark: a symbol on the curve with a leader to its label, an arrow at
// the edge with the value when it is off the panel, or words when it is
// not a number. Its <title> gives the name and the value in full.
function drawMark(g, m, panel, rowsTop) {
  const { box } = panel;
  const right = box.left + box.width;
  const rowY = rowsTop + m.row * ROW_HEIGHT + 11;
  const node = add(g, 'g', { class: `mark ${m.className ?? ''}`, 'data-state': m.state, ...m.attributes });
  add(node, 'title', {}, `${m.label}: ${m.value}`);
  if (m.state === 'nan') {
    add(node, 'text', { x: box.left, y: rowY }, `${m.label}: not a number`);
  } else if (m.state === 'left') {
    add(node, 'path', { class: 'arrow', d: arrowPath(box.left + 1, rowY - 4, -1) });
    add(node, 'text', { x: box.left + 12, y: rowY }, m.text);
  } else if (m.state === 'right') {
    add(node, 'path', { class: 'arrow', d: arrowPath(right - 1, rowY - 4, 1) });
    add(node, 'text', { x: right - 12, y: rowY, 'text-anchor': 'end' }, m.text);
  } else {
    const mx = px(m.px);
    const my = px(m.py);
    add(node, 'line', { class: 'leader', x1: mx, x2: mx, y1: rowY + 3, y2: my });
    add(node, 'path', { class: 'symbol', d: symbolPath(m.symbol, mx, my) });
    // The label reaches away from the nearer edge of the panel, and stays
    // above the panel where it can.
    const w = m.text.length * BOLD_CHAR_WIDTH;
    let end = m.px > box.left + box.width / 2;
    let x = end ? mx + 3 : mx - 3;
    if (end && x - w < box.left) {
      end = false;
      x = Math.max(box.left, Math.min(mx - 3, right - w));
    } else if (!end && x + w > right) {
      end = true;
      x = Math.min(right, Math.max(mx + 3, box.left + w));
    }
    add(node, 'text', { x: px(x), y: rowY, 'text-anchor': end ? 'end' : 'start' }, m.text);
  }
  return node;
}

// A small arrow pointing left (direction -1) or right (+1) with its tip at
// (x, y).
function arrowPath(x, y, direction) {
  const back = x - direction * 9;
  return `M${px(x)} ${px(y)}L${px(back)} ${px(y - 4)}L${px(back)} ${px(y + 4)}Z`;
}
