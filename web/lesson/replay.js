// The replay of a pass: one step of all three methods at once over f. For
// each method the step shows where it stands and how it gets to its next
// iterate: the tangent (Newton) or the line of its local model
// (Householder, Schroder) from the current point of f down to the next
// iterate on the axis; the same on Halley's own function g, drawn as a
// second curve with its own axis on the right; the bracket and the
// midpoints of bisection; the secant line through the last two points;
// the move of a fixed-point procedure from one iterate to the next, with
// the fixed points of its iteration marked. The view follows the iterates
// as they close in. Worked out as plain data (replayFrame, replayLayout),
// then drawn (drawReplay).
import { drawTicks } from '../draw/axes.js';
import { tickLabel, valueLabel, wrap } from '../words/format.js';
import { MARKS, symbolPath } from '../draw/marks.js';
import { drawPanel, panelLayout } from '../draw/panel.js';
import { finiteExtent, linearScale, padded, ticks } from '../draw/scale.js';
import { F_RANGE, sampleF } from '../analysis/sample.js';
import { add, beginPicture, CHAR_WIDTH, DEFAULT_WIDTH, linePath, MARGIN, px, TITLE_LINE, titleLines } from '../draw/svg.js';
import { ROLES, shortName } from '../analysis/trace.js';
import { say } from '../words/messages.js';

const { left: LEFT, title: TITLE_Y } = MARGIN;
const RIGHT = MARGIN.right + 34; // room for g's axis
const LINE = 15;
const PANEL_HEIGHT = 240;

// The last step of a replay: the most updates any method made.
export function lastStep(trace) {
  return Math.max(0, ...trace.methods.map((m) => m.iterates.length));
}

// The point a method stands at after `k` updates: its start value for
// k = 0 (none for bisection, which starts from a bracket), else iterate k.
function pointAt(m, k) {
  if (k === 0) return m.start.length === 1 ? { x: m.start[0], fx: m.fx[0], g: m.g ? m.g[0] : null } : null;
  const j = k - 1;
  return { x: m.iterates[j], fx: m.fx[m.start.length + j], g: m.g ? m.g[k] : null };
}

// What one method shows at replay step `step`: where it stands (after at
// most its own number of updates), the next iterate it moves to, and what
// leads there; role is the method's (analysis/trace.js, ROLES).
// Test hook: exported for the unit tests.
export function methodFrame(m, step, role) {
  const n = m.iterates.length;
  const k = Math.min(step, n);
  const done = step >= n;
  const kind = m.model;
  const frame = { method: m.method, role, symbol: MARKS[role].symbol, dash: MARKS[role].dash, kind, k, updates: n, done };
  frame.current = pointAt(m, k);
  frame.next = done ? null : pointAt(m, k + 1);
  if (kind === 'bracket') {
    frame.bracket = k === 0 ? [m.start[0], m.start[1]] : [m.low[k - 1], m.high[k - 1]];
    // The midpoints made so far (the newest last), at most a few.
    frame.midpoints = Array.from(m.iterates.slice(Math.max(0, k - 6), k));
  }
  if (kind === 'secant' && !done) {
    // The line through the last two points: the two starts, then a start
    // and the first iterate, then two iterates. Of the two starts, the one
    // whose line with the first iterate meets the axis at the next iterate.
    if (k === 0) frame.through = [0, 1].map((i) => ({ x: m.start[i], fx: m.fx[i] }));
    else if (k >= 2) frame.through = [pointAt(m, k - 1), frame.current];
    else {
      const candidates = [0, 1].map((i) => ({ x: m.start[i], fx: m.fx[i] }));
      const miss = (p) => Math.abs(axisCrossing(p, frame.current) - frame.next.x);
      const best = candidates.reduce((a, b) => (miss(b) < miss(a) ? b : a));
      frame.through = [best, frame.current];
    }
  }
  if (kind === 'secant' && k === 0) frame.current = { x: m.start[1], fx: m.fx[1], g: null };
  return frame;
}

// Where the line through p and q meets the axis.
function axisCrossing(p, q) {
  return q.x - (q.fx * (p.x - q.x)) / (p.fx - q.fx);
}

// The three methods at replay step `step`, and the x range to show: the
// points the methods that are still moving stand at and move to; when the
// method in focus (index `focus`) moves within a small part of that, the
// view follows it alone.
export function replayFrame(trace, step, focus = 0) {
  const last = lastStep(trace);
  const at = Math.max(0, Math.min(step, last));
  const methods = trace.methods.map((m, i) => methodFrame(m, at, ROLES[i]));
  const spanOf = (frames) => {
    const xs = [];
    for (const f of frames) {
      for (const p of [f.current, f.next, ...(f.through ?? [])]) if (p) xs.push(p.x);
      if (f.bracket) xs.push(...f.bracket);
    }
    return finiteExtent(xs);
  };
  // Methods that are done stay where they ended; the view follows the
  // ones still moving.
  const moving = methods.filter((m) => !m.done);
  const all = spanOf(moving.length > 0 ? moving : methods);
  const own = spanOf([methods[focus]]);
  let domain = all;
  if (own && all && own[1] - own[0] < (all[1] - all[0]) / 20) domain = own;
  if (!domain) domain = F_RANGE;
  return { stage: trace.stage, pass: trace.pass, step: at, last, focus, methods, xDomain: viewOf(domain) };
}

// A view around [lo, hi]: a fifth wider on each side, and never narrower
// than a few hundred doubles, so that f still shows between them.
// Test hook: exported for the unit tests.
export function viewOf([lo, hi]) {
  const centre = (lo + hi) / 2;
  const least = Math.max(Math.abs(centre) * 2 ** -44, 1e-300);
  if (hi - lo < least) return [centre - least / 2, centre + least / 2];
  return padded([lo, hi], 0.2);
}

// The sentence under the replay's title: the step and where each method
// stands.
export function frameText(frame) {
  const parts = frame.methods.map((m) => {
    const name = shortName(m.method);
    if (m.kind === 'bracket') {
      const [a, b] = m.bracket;
      const ends = { name, a: valueLabel(a), b: valueLabel(b) };
      return m.next ? say('replay.bracket', { ...ends, x: valueLabel(m.next.x) }) : say('replay.bracketDone', ends);
    }
    const at = m.current ? { name, x: valueLabel(m.current.x) } : { name };
    if (m.next) return say(m.current ? 'replay.next' : 'replay.startNext', { ...at, next: valueLabel(m.next.x) });
    return say(m.current ? 'replay.done' : 'replay.startDone', { ...at, count: m.updates });
  });
  return say('replay.frame', { step: frame.step, last: frame.last, parts: parts.join('; ') });
}

// Everything the replay shows at one frame, `width` pixels wide; f and g
// compute the program's f and Halley's g; `sextic` holds the roots of f's
// sextic factor, the fixed points of the polynomial procedures.
export function replayLayout(frame, f, g, { width = DEFAULT_WIDTH, sextic = [] } = {}) {
  const title = say('replay.title', { stage: frame.stage, pass: frame.pass });
  const heading = titleLines(title, width, LEFT);
  const below = (heading.length - 1) * TITLE_LINE;
  const status = wrap(frameText(frame), Math.floor((width - LEFT - RIGHT) / CHAR_WIDTH));
  const top = TITLE_Y + below + 10 + status.length * LINE;
  const box = { left: LEFT, top, width: width - LEFT - RIGHT, height: PANEL_HEIGHT };
  const panel = panelLayout({ f, box, xDomain: frame.xDomain });
  const offset = offsetTicks(frame, panel);
  const halley = frame.methods.find((m) => m.kind === 'model-g');
  let gAxis = null;
  if (halley) {
    const samples = sampleF(g, frame.xDomain[0], frame.xDomain[1], box.width);
    const points = [halley.current?.g].filter(Number.isFinite);
    const [y0, y1] = padded(finiteExtent([...samples.ys, ...points, 0]), 0.08);
    const yScale = linearScale([y0, y1], [box.top + box.height, box.top]);
    gAxis = {
      yScale,
      ticks: ticks(y0, y1, Math.max(2, Math.round(box.height / 40))),
      path: linePath(samples.xs, samples.ys, panel.xScale, yScale),
    };
  }
  const offView = offViewLines(frame, panel.xDomain, Math.floor((width - LEFT - MARGIN.right) / CHAR_WIDTH));
  const fixedPoints = frame.methods.some((m) => m.kind === 'fixed-point')
    ? sextic.filter((r) => panel.xScale.contains(r))
    : [];
  return {
    width,
    height: box.top + box.height + 48 + Math.max(0, offView.length - 1) * LINE,
    offView,
    title,
    heading,
    statusY: TITLE_Y + below + 18,
    status,
    frame,
    panel,
    gAxis,
    fixedPoints,
    offset,
  };
}

// Deep in, where x's ticks would need all their digits, they count from a
// point of the method in focus instead: the axis is x - c. The ticks of
// the panel are replaced; returns c, or null when the plain ticks serve.
function offsetTicks(frame, panel) {
  const [x0, x1] = panel.xDomain;
  const focus = frame.methods[frame.focus];
  const c = [focus.current?.x, focus.next?.x, (x0 + x1) / 2].find((v) => Number.isFinite(v) && v >= x0 && v <= x1);
  if (!(x1 - x0 < 1e-5 * Math.max(1, Math.abs(c)))) return null;
  const t = ticks(x0 - c, x1 - c, Math.max(2, Math.round(panel.box.width / 110)));
  panel.xTicks = { step: t.step, values: t.values.map((o) => c + o), offsets: t.values };
  return c;
}

// Draws a layout from replayLayout into the <svg>. With `animate` each
// step's fresh lines are drawn in (each through a mask that is drawn in,
// so that the line keeps its own dash style).
export function drawReplay(svg, layout, { animate = false } = {}) {
  const id = svg.getAttribute('id') || 'replay';
  const { panel, frame, gAxis } = layout;
  const { box, xScale, yScale } = panel;
  const right = box.left + box.width;
  const bottom = box.top + box.height;
  const label = `${layout.title}. ${layout.status.join(' ')}`;
  beginPicture(svg, { ...layout, label, x: LEFT, y: TITLE_Y });
  const status = add(svg, 'text', { class: 'status' });
  layout.status.forEach((line, i) => add(status, 'tspan', { x: LEFT, y: layout.statusY + i * LINE }, line));

  const g = add(svg, 'g', { class: 'plot-panel main', 'data-panel': 'replay' });
  const offset = layout.offset;
  drawPanel(g, panel, {
    rowsTop: box.top - 14,
    clipId: `${id}-clip`,
    xLabel: offset === null ? 'x' : `x − (${offset})`,
    xTickText:
      offset === null
        ? undefined
        : (v, step) => {
            const label = tickLabel(panel.xTicks.offsets[panel.xTicks.values.indexOf(v)], step);
            return label === '0' || label.startsWith('-') ? label : `+${label}`;
          },
  });
  const clip = `url(#${id}-clip)`;

  if (gAxis) {
    const ga = add(svg, 'g', { class: 'g-axis', 'data-curve': 'g' });
    // g's own zero, where Halley's steps end.
    if (gAxis.yScale.contains(0)) {
      const zero = px(gAxis.yScale.map(0));
      add(ga, 'line', { class: 'g-zero', x1: box.left, x2: right, y1: zero, y2: zero });
    }
    add(ga, 'path', { class: 'curve g', d: gAxis.path, 'clip-path': clip });
    drawTicks(ga, box, {
      y: { scale: gAxis.yScale, values: gAxis.ticks.values, text: (v) => tickLabel(v, gAxis.ticks.step), side: 'right' },
    });
    add(ga, 'text', { class: 'axis-label', x: right + 6, y: box.top - 4 }, 'g(x)');
  }
  for (const r of layout.fixedPoints) {
    const at = px(xScale.map(r));
    const fp = add(svg, 'g', { class: 'fixed-point', 'data-fixed-point': r });
    add(fp, 'title', {}, say('replay.fixedPoint', { x: String(r) }));
    add(fp, 'line', { x1: at, x2: at, y1: bottom - 10, y2: bottom });
  }

  // A fresh line of a step: the way to the next iterate.
  let masks = 0;
  const fresh = (node, name, attributes, dash) => {
    const line = add(node, name, { class: 'model fresh', ...attributes, 'stroke-dasharray': dash });
    if (animate) {
      const mask = add(add(svg, 'defs'), 'mask', { id: `${id}-draw-${masks++}`, maskUnits: 'userSpaceOnUse', x: 0, y: 0, width: layout.width, height: layout.height });
      const shape = name === 'line' ? `M${attributes.x1} ${attributes.y1}L${attributes.x2} ${attributes.y2}` : attributes.d;
      add(mask, 'path', { class: 'draw-in', d: shape, pathLength: 1 });
      line.setAttribute('mask', `url(#${mask.getAttribute('id')})`);
    }
    return line;
  };
  const onF = (p) => ({ x: xScale.map(p.x), y: yScale.map(clampTo(p.fx, panel.yDomain)) });
  const onG = (p) => ({ x: xScale.map(p.x), y: gAxis.yScale.map(clampTo(p.g, gAxis.yScale.domain)) });
  const onAxis = (x, scale) => ({ x: xScale.map(x), y: scale.map(0) });
  // A step to or from a value that is not a finite number draws no line:
  // the lines under the panel name the value.
  const finite = (point) => Boolean(point) && Number.isFinite(point.x);
  for (const m of frame.methods) {
    const node = add(svg, 'g', { class: `step ${m.role} ${m.kind}`, 'data-method': m.method, 'data-role': m.role, 'data-k': m.k, 'clip-path': clip });
    add(node, 'title', {}, say('replay.after', { name: shortName(m.method), count: m.k }));
    const dash = m.dash ?? undefined;
    if (m.kind === 'bracket') {
      const [a, b] = m.bracket.map((v) => xScale.map(v));
      add(node, 'rect', { class: 'bracket', x: px(Math.min(a, b)), y: bottom - 16, width: px(Math.max(1, Math.abs(b - a))), height: 6 });
      m.midpoints.forEach((x, i) =>
        add(node, 'path', { class: 'symbol past', d: symbolPath(m.symbol, xScale.map(x), bottom - 26, 2.5 + (i * 0.2)) }),
      );
      if (m.next) {
        const p = onF(m.next);
        fresh(node, 'line', { x1: px(p.x), y1: bottom - 16, x2: px(p.x), y2: px(p.y) }, dash);
        add(node, 'path', { class: 'symbol', d: symbolPath(m.symbol, p.x, p.y) });
      }
      continue;
    }
    const useG = m.kind === 'model-g';
    const place = useG ? onG : onF;
    const scale = useG ? gAxis.yScale : yScale;
    if (m.kind === 'secant' && m.through?.every(finite)) {
      const [p, q] = m.through.map(onF);
      const end = finite(m.next) ? onAxis(m.next.x, yScale) : q;
      for (const pt of [p, q]) add(node, 'path', { class: 'symbol past', d: symbolPath(m.symbol, pt.x, pt.y, 3) });
      fresh(node, 'path', { d: `M${px(p.x)} ${px(p.y)}L${px(q.x)} ${px(q.y)}L${px(end.x)} ${px(end.y)}` }, dash);
    } else if (finite(m.current) && finite(m.next) && (m.kind === 'tangent' || m.kind === 'model' || useG)) {
      const p = place(m.current);
      const q = onAxis(m.next.x, scale);
      fresh(node, 'line', { x1: px(p.x), y1: px(p.y), x2: px(q.x), y2: px(q.y) }, dash);
      add(node, 'line', { class: 'drop', x1: px(q.x), x2: px(q.x), y1: px(q.y), y2: px(place(m.next).y) });
    } else if (m.kind === 'fixed-point' && finite(m.current) && finite(m.next)) {
      const p = onAxis(m.current.x, yScale);
      const q = onAxis(m.next.x, yScale);
      fresh(node, 'path', { d: `M${px(p.x)} ${px(p.y - 8)}L${px(q.x)} ${px(q.y - 8)}` }, dash);
      add(node, 'path', { class: 'arrowhead', d: `M${px(q.x)} ${px(q.y - 8)}l${q.x >= p.x ? -6 : 6} -4v8Z` });
    }
    if (m.current && Number.isFinite(m.current.x)) {
      const c = place(m.current);
      add(node, 'path', { class: 'symbol', d: symbolPath(m.symbol, c.x, c.y) });
    }
  }
  drawOffView(svg, layout);
}

// Methods whose point lies outside the view: named under the panel with an
// arrow's direction, in lines of at most `chars` characters.
function offViewLines(frame, [lo, hi], chars) {
  const off = [];
  for (const m of frame.methods) {
    const x = m.kind === 'bracket' ? m.next?.x ?? m.bracket[0] : m.current?.x;
    if (x === undefined || x === null) continue;
    if (Number.isNaN(x)) off.push(`${shortName(m.method)}: not a number`);
    else if (x < lo) off.push(`← ${shortName(m.method)} ${valueLabel(x)}`);
    else if (x > hi) off.push(`${shortName(m.method)} ${valueLabel(x)} →`);
  }
  return off.length === 0 ? [] : wrap(say('replay.outside', { list: off.join(', ') }), chars);
}

function drawOffView(svg, layout) {
  if (layout.offView.length === 0) return;
  const text = add(svg, 'text', { class: 'off-view' });
  const y = layout.panel.box.top + layout.panel.box.height + 44;
  layout.offView.forEach((line, i) => add(text, 'tspan', { x: LEFT, y: y + i * LINE }, line));
}

function clampTo(v, [a, b]) {
  if (!Number.isFinite(v)) return 0;
  return Math.min(Math.max(v, Math.min(a, b)), Math.max(a, b));
}
