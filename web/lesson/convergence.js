// The convergence plot of a pass (#convergence): for each of its three
// methods the distance of every iterate from the stage's root (or |f|
// there, or its distance from the method's last iterate: measures.js) on a
// log scale against the update or the evaluations made, values of 0 marked
// on a strip beneath (they have no logarithm), and under the plot what
// each method did: its updates, its evaluations, its observed order of
// convergence beside the order of its update, and why it stopped. Worked out as plain data (convergenceLayout), then drawn
// (drawConvergence). Long traces are thinned for drawing only.
import { drawTicks } from '../draw/axes.js';
import { flipping, median, orderText } from './explain.js';
import { fullNumber, tickLabel, valueLabel, wrap } from '../words/format.js';
import { MARKS, symbolPath } from '../draw/marks.js';
import { measured } from '../analysis/measures.js';
import { listOf, say } from '../words/messages.js';
import { rootValue } from '../analysis/roots.js';
import { finiteExtent, linearScale, ticks } from '../draw/scale.js';
import { add, beginPicture, CHAR_WIDTH, DEFAULT_WIDTH, MARGIN, px, TITLE_LINE, titleLines } from '../draw/svg.js';
import { decimate, orders, traceSummary } from '../analysis/trace.js';

const { left: LEFT, right: RIGHT, title: TITLE_Y } = MARGIN;
// The y axis's label has a line of its own under the title, the plot
// starts under it.
const AXIS_LABEL_Y = 20;
const PLOT_BELOW_LABEL = 10;
const PLOT_HEIGHT = 190;
const ZERO_STRIP = 16;
const BELOW = 48; // the x axis's ticks and label, then the notes
const LINE = 15;
const SYMBOLS_PER_SERIES = 10;
const ZERO_MARK_SPACING = 6;
const NOTE_INDENT = 28;

// The observed orders of a method, as text: their median, which the
// first steps far from the end and the last ones at the spacing of doubles
// do not sway, and the last few; beside them the order of its update at a
// simple root. Bisection's midpoints have no order worth telling.
function ordersText(s) {
  if (s.method === 'bisection') return say('conv.bisection');
  const parts = [];
  if (s.orders.length === 0) parts.push(say('conv.noOrder'));
  else {
    const last = s.orders.slice(-3).map((o) => o.p.toFixed(2));
    parts.push(say('conv.observed', { median: median(s.orders.map((o) => o.p)).toFixed(2), count: s.orders.length, last: listOf(last, 'unit') }));
  }
  const theory = s.order;
  if (theory) parts.push(say('conv.theory', { theory: orderText(theory) }));
  return parts.join('; ');
}

// Everything #convergence shows for `trace`, `width` pixels wide: `measure`
// 'root' (the distance from the stage's root, which needs `found`, the
// roots of f), 'residual' or 'last' (measures.js), `axis` 'updates' or
// 'evaluations'.
export function convergenceLayout(trace, { width = DEFAULT_WIDTH, measure = 'root', axis = 'updates', found = null } = {}) {
  const shown = measure === 'root' && !found ? 'last' : measure;
  const root = shown === 'root' ? rootValue(found, trace.stage) : null;
  const summaries = traceSummary(trace).map((s, i) => {
    const m = trace.methods[i];
    const d = measured(m, shown, root);
    const made = axis === 'evaluations' ? m.evaluationsByStep : null;
    // An end that flips between two values has no order.
    const until = flipping(m.iterates)?.from ?? Infinity;
    const ordered = orders(d.points.filter((p) => p.step < until));
    return { ...s, distances: d, orders: ordered, at: made ? (step) => made[step] : (step) => step, made };
  });
  const title = say('conv.title', { stage: String(trace.stage), pass: String(trace.pass) });
  const heading = titleLines(title, width, LEFT);
  const axisLabelY = TITLE_Y + (heading.length - 1) * TITLE_LINE + AXIS_LABEL_Y;
  const box = { left: LEFT, top: axisLabelY + PLOT_BELOW_LABEL, width: width - LEFT - RIGHT, height: PLOT_HEIGHT };
  const lastX = Math.max(1, ...summaries.map((s) => s.at(s.updates)));
  const xScale = linearScale([0, lastX], [box.left, box.left + box.width]);
  const logs = summaries.flatMap((s) => s.distances.points.map((p) => Math.log10(p.e)));
  const extent = finiteExtent(logs) ?? [-16, 0];
  const y0 = Math.floor(extent[0]);
  const y1 = Math.max(Math.ceil(extent[1]), y0 + 1);
  const yScale = linearScale([y0, y1], [box.top + box.height, box.top]);
  const yTicks = ticks(y0, y1, Math.max(2, Math.round(box.height / 30)));
  const xTicks = ticks(0, lastX, Math.max(2, Math.round(box.width / 90)));
  const zeroY = box.top + box.height + ZERO_STRIP / 2 + 2;
  const columns = Math.ceil(box.width);

  const series = summaries.map((s) => {
    const pts = s.distances.points;
    const at = (k) => xScale.map(s.at(pts[k].step)) - box.left;
    const kept = decimate(pts.length, at, (k) => -Math.log10(pts[k].e), columns);
    const coords = kept.map((k) => ({ step: pts[k].step, x: xScale.map(s.at(pts[k].step)), y: yScale.map(Math.log10(pts[k].e)) }));
    const every = Math.max(1, Math.ceil(coords.length / SYMBOLS_PER_SERIES));
    const symbols = coords.filter((_, k) => k % every === 0 || k === coords.length - 1);
    // Zeros: a mark where one lies, and no mark on top of another (the
    // marks stand a symbol's width apart at least).
    const zeroColumns = [];
    for (const step of s.distances.zeros) {
      const x = Math.round(xScale.map(s.at(step)));
      if (zeroColumns.length === 0 || x - zeroColumns.at(-1) >= ZERO_MARK_SPACING) zeroColumns.push(x);
    }
    return {
      ...s,
      symbol: MARKS[s.role].symbol,
      dash: MARKS[s.role].dash,
      path: coords.map((c, k) => `${k === 0 ? 'M' : 'L'}${px(c.x)} ${px(c.y)}`).join(''),
      drawn: coords.length,
      coords,
      symbols,
      zeroMarks: zeroColumns.map((x) => ({ x, y: zeroY })),
    };
  });

  // The notes start right of a sample of the line and the symbol.
  const chars = Math.floor((width - LEFT - RIGHT - NOTE_INDENT) / CHAR_WIDTH);
  let y = box.top + box.height + ZERO_STRIP + BELOW;
  const notes = series.map((s) => {
    const head = say('conv.head', { name: s.name, count: s.updates, evaluations: s.evaluations || say('conv.none') });
    const zeros = s.distances.zeros.length;
    const extra = [
      ordersText(s),
      s.reuses ? say('conv.reuses') : null,
      shown === 'last' && s.distances.reference === null ? say('conv.noDistances') : null,
      zeros > 0 ? say(`conv.zeros.${shown}`, { count: zeros }) : null,
    ].filter(Boolean);
    // The first line is bold, so its characters are wider.
    const headWrapped = wrap(head, Math.floor(chars * 0.9));
    const lines = [...headWrapped, ...wrap(`${extra.join('; ')}. ${s.reason}`, chars)];
    const note = { method: s.method, top: y, lines, headLines: headWrapped.length };
    y += lines.length * LINE + 8;
    return note;
  });

  const axisName = say(`conv.axis.${axis}`);
  const describe = say(`conv.describe.${shown}`, { value: root === null ? '' : valueLabel(root), axis: axisName });
  return {
    width,
    height: y,
    title,
    heading,
    axisLabelY,
    measure: shown,
    axis,
    yLabel: say(`conv.yLabel.${shown}`, { k: String(trace.stage) }),
    xLabel: say(`conv.xLabel.${axis}`),
    description: `${title}. ${describe} ${notes.map((n) => n.lines.join(' ')).join(' ')}`,
    box,
    xScale,
    yScale,
    xTicks: { ...xTicks, values: xTicks.values.filter(Number.isInteger) },
    yTicks: { ...yTicks, values: yTicks.values.filter(Number.isInteger) },
    zeroY,
    series,
    notes,
  };
}

// Draws a layout from convergenceLayout into the <svg>.
export function drawConvergence(svg, layout) {
  const { box, xScale, yScale } = layout;
  const right = box.left + box.width;
  const bottom = box.top + box.height;
  beginPicture(svg, { ...layout, label: layout.description, x: LEFT, y: TITLE_Y });

  const clipId = `${svg.getAttribute('id') || 'convergence'}-clip`;
  add(add(add(svg, 'defs'), 'clipPath', { id: clipId }), 'rect', {
    x: box.left - 6,
    y: box.top - 6,
    width: box.width + 12,
    height: box.height + ZERO_STRIP + 12,
  });
  add(svg, 'rect', { class: 'panel', x: box.left, y: box.top, width: box.width, height: box.height });
  drawTicks(svg, box, {
    x: { scale: xScale, values: layout.xTicks.values, text: (v) => tickLabel(v, layout.xTicks.step), labelY: bottom + ZERO_STRIP + 14 },
    y: { scale: yScale, values: layout.yTicks.values, text: (v) => (v === 0 ? '1' : `1e${v}`) },
  });
  add(svg, 'text', { class: 'axis-label', x: box.left - 4, y: bottom + ZERO_STRIP / 2 + 6, 'text-anchor': 'end' }, '0');
  add(svg, 'line', { class: 'zero-strip', x1: box.left, x2: right, y1: layout.zeroY, y2: layout.zeroY });
  add(svg, 'text', { class: 'axis-label', x: right, y: bottom + ZERO_STRIP + 28, 'text-anchor': 'end' }, layout.xLabel);
  add(svg, 'text', { class: 'axis-label', x: box.left - 4, y: layout.axisLabelY, 'text-anchor': 'start' }, layout.yLabel);

  for (const s of layout.series) {
    const g = add(svg, 'g', { class: `series ${s.role}`, 'data-method': s.method, 'data-role': s.role, 'data-drawn': s.drawn, 'data-measure': layout.measure, 'data-axis': layout.axis,
      'data-first': fullNumber(s.distances.points[0]?.e), 'data-last-x': fullNumber(s.at(s.updates)) });
    add(g, 'title', {}, s.name);
    add(g, 'path', { class: 'line', d: s.path, 'stroke-dasharray': s.dash, 'clip-path': `url(#${clipId})` });
    // The symbols of a series in one path each (a few elements to lay out
    // in place of hundreds).
    add(g, 'path', { class: 'symbol', d: s.symbols.map((p) => symbolPath(s.symbol, p.x, p.y, 4)).join('') });
    if (s.zeroMarks.length > 0) {
      add(g, 'path', { class: 'symbol zero', d: s.zeroMarks.map((z) => symbolPath(s.symbol, z.x, z.y, 3)).join('') });
    }
  }

  for (const [i, note] of layout.notes.entries()) {
    const s = layout.series[i];
    const g = add(svg, 'g', { class: `note ${s.role}`, 'data-note': s.method });
    const y = note.top;
    add(g, 'line', { class: 'line', x1: LEFT, x2: LEFT + 22, y1: y - 4, y2: y - 4, 'stroke-dasharray': s.dash });
    add(g, 'path', { class: 'symbol', d: symbolPath(s.symbol, LEFT + 11, y - 4, 4) });
    note.lines.forEach((line, k) =>
      add(g, 'text', { x: LEFT + NOTE_INDENT, y: y + k * LINE, class: k < note.headLines ? 'note-head' : 'note-text' }, line),
    );
  }
}
