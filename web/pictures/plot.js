// The plots of f: the stage plot of one pass (f over the tip interval or
// the typed interval, whichever is wider, with the three results and the
// tolerance band) and the plot of the whole run (f over [-3.5, 4] with the
// seven roots). Near the close root pairs each adds panels that zoom in so
// that both roots of a pair are told apart. Worked out as plain data
// (stagePlotLayout, runPlotLayout), then drawn (drawPlot).
import { inside, overlaps } from '../draw/boxes.js';
import { valueLabel, wrap } from '../words/format.js';
import { MARKS, ROOT_SYMBOL } from '../draw/marks.js';
import { assignRows, bandBox, drawPanel, panelLayout, ROW_HEIGHT } from '../draw/panel.js';
import { padded } from '../draw/scale.js';
import { F_RANGE, zoomWindows } from '../analysis/sample.js';
import { add, beginPicture, CHAR_WIDTH, DEFAULT_WIDTH, MARGIN, px, TITLE_LINE, titleLines } from '../draw/svg.js';
import { offByTolerance } from '../analysis/tolerance.js';
import { listOf, say } from '../words/messages.js';
import { ROLES, shortName } from '../analysis/trace.js';

const { left: LEFT, right: RIGHT, title: TITLE_Y } = MARGIN;
const STATUS_LINE = 15;
const BELOW_BOX = 36; // tick labels and the axis label
const ZOOM_HEADING = 16;
const ZOOM_GAP = 30;
const LEGEND_LINE = 18;

// The names of the three results of a pass, by role.
const RESULT_NAMES = { newton: () => shortName('newton'), bisection: () => shortName('bisection'), third: (report) => shortName(report.thirdMethod) };

const sorted = (a, b) => (a <= b ? [a, b] : [b, a]);

// The sentence under a stage plot's title: why the pass was accepted or not
// (the report says whether it was; the sentence names what was off).
// Test hook: exported for the unit tests.
export function verdict(report) {
  const third = shortName(report.thirdMethod);
  const tolerance = valueLabel(report.tolerance);
  if (report.accepted) {
    if (Number.isNaN(report.third)) {
      return say('plot.acceptedNaN', { third });
    }
    return say('plot.accepted', { third, tolerance });
  }
  const apart = [];
  for (const [value, whose] of [
    [report.newton, 'plot.fromNewton'],
    [report.bisection, 'plot.fromBisection'],
  ]) {
    if (offByTolerance(value, report.third, report.tolerance)) {
      const d = Math.abs(value - report.third);
      apart.push(say(whose, { distance: Number.isFinite(d) ? valueLabel(d, 3) : say('plot.infinitely') }));
    }
  }
  return say('plot.notAccepted', { third, apart: listOf(apart), tolerance });
}

// How many characters of status text fit a line of a plot `width` wide.
function statusChars(width) {
  return Math.floor((width - LEFT - RIGHT) / CHAR_WIDTH);
}

function methodMarks(report) {
  return ROLES.map((role, row) => {
    const name = RESULT_NAMES[role](report);
    const value = report[role];
    return {
      value,
      label: name,
      text: `${name} ${valueLabel(value)}`,
      symbol: MARKS[role].symbol,
      className: role,
      row,
      attributes: { 'data-method': role },
    };
  });
}

// Lays out the panels from `top`: the main one across the width, the zoom
// panels side by side beneath it. rowsFor(marks, domain, box) gives the
// marks their label rows in a panel.
function layoutPanels(options) {
  const { width: total, top, f, xDomain, marks, bands, rows, mainHeight, zoomHeight, windows } = options;
  const { rowsFor, zoomOffPanel } = options;
  const width = total - LEFT - RIGHT;
  const panels = [];
  const mainBox = { left: LEFT, top: top + rows * ROW_HEIGHT + 6, width, height: mainHeight };
  const main = panelLayout({ f, box: mainBox, xDomain, marks: rowsFor(marks, xDomain, mainBox), bands });
  panels.push({ role: 'main', rowsTop: top, panel: main });
  let bottom = mainBox.top + mainHeight + BELOW_BOX;
  if (windows.length > 0) {
    const headingY = bottom + ZOOM_HEADING;
    const rowsTop = headingY + 6;
    const each = (width - ZOOM_GAP * (windows.length - 1)) / windows.length;
    windows.forEach((w, i) => {
      const box = { left: LEFT + i * (each + ZOOM_GAP), top: rowsTop + rows * ROW_HEIGHT + 6, width: each, height: zoomHeight };
      const domain = [w.lo, w.hi];
      const panel = panelLayout({
        f,
        box,
        xDomain: domain,
        marks: rowsFor(marks, domain, box),
        bands,
        offPanel: zoomOffPanel,
        zoom: true,
      });
      panels.push({ role: 'zoom', rowsTop, headingY, heading: say('plot.closer', { x: String(w.near) }), window: w, panel });
    });
    bottom = rowsTop + rows * ROW_HEIGHT + 6 + zoomHeight + BELOW_BOX;
  }
  return { panels, bottom };
}

// Everything the stage plot of one pass shows, as plain data, `width`
// pixels wide. `report` is the program's pass report; `f` computes f.
// `pairs`: the windows around the close pairs of roots (roots.js).
export function stagePlotLayout(report, f, { width = DEFAULT_WIDTH, pairs = [] } = {}) {
  const tip = sorted(report.tipLow, report.tipHigh);
  const typed = Number.isFinite(report.low) && Number.isFinite(report.high) ? sorted(report.low, report.high) : null;
  const typedShown = typed !== null && typed[1] - typed[0] > tip[1] - tip[0];
  const xDomain = padded(typedShown ? typed : tip, 0.04);

  const bands = [{ kind: 'tip', lo: tip[0], hi: tip[1] }];
  if (typed) bands.push({ kind: 'typed', lo: typed[0], hi: typed[1] });
  if (Number.isFinite(report.third)) {
    bands.push({ kind: 'tolerance', lo: report.third - report.tolerance, hi: report.third + report.tolerance });
  }
  const results = [report.newton, report.bisection, report.third].filter(Number.isFinite);
  const windows = zoomWindows(xDomain, results, pairs);
  const title = say(typedShown ? 'plot.title.typed' : 'plot.title.tip', { stage: report.stage, pass: report.pass });
  const heading = titleLines(title, width, LEFT);
  const below = (heading.length - 1) * TITLE_LINE;
  const status = wrap(verdict(report), statusChars(width));
  const { panels, bottom } = layoutPanels({
    width,
    top: TITLE_Y + below + 8 + status.length * STATUS_LINE,
    f,
    xDomain,
    marks: methodMarks(report),
    bands,
    rows: ROLES.length,
    mainHeight: windows.length > 0 ? 170 : 260,
    zoomHeight: 110,
    windows,
    rowsFor: (marks) => marks,
    zoomOffPanel: 'arrow',
  });

  const main = panels[0].panel;
  const legend = legendLayout(
    [
      { kind: 'tip', text: `${say('plot.tip', { a: valueLabel(tip[0]), b: valueLabel(tip[1]) })}${offPlot(main, 'tip')}` },
      {
        kind: 'typed',
        text: `${say('plot.typed', { a: valueLabel(report.low), b: valueLabel(report.high) })}${typed ? offPlot(main, 'typed') : say('plot.notDrawn')}`,
      },
      {
        kind: 'tolerance',
        text: `${say('plot.band', { tolerance: valueLabel(report.tolerance), third: shortName(report.thirdMethod) })}${drawn(report.third)}`,
      },
    ],
    bottom,
    width,
  );
  return {
    width,
    height: legend.bottom,
    title,
    heading,
    statusY: TITLE_Y + below + 18,
    status,
    accepted: report.accepted,
    panels,
    legend: legend.items,
    guess: guessLayout(main, report.guess),
  };
}

// Where the guess is shown on the x axis of the main panel: a small
// triangle pointing at it and the word "guess", below the axis or above
// it, the word right or left of the triangle, wherever they stay inside
// the panel clear of the interval bars and of the marks (clear of the
// bars at least). Null when the guess lies off the panel.
function guessLayout(panel, value) {
  if (!panel.xScale.contains(value)) return null;
  const { box } = panel;
  const x = panel.xScale.map(value);
  const y = panel.yScale.map(0);
  const wordWidth = say('plot.guess').length * CHAR_WIDTH;
  const bars = panel.bands
    .filter((b) => b.kind === 'tip' || b.kind === 'typed')
    .map((b) => bandBox(b, box))
    .filter(Boolean);
  const marks = panel.marks
    .filter((m) => m.state === 'inside')
    .map((m) => ({ x0: m.px - 6, y0: m.py - 6, x1: m.px + 6, y1: m.py + 6 }));
  const candidates = [];
  for (const up of [false, true]) {
    const pointer = up ? { x0: x - 5, y0: y - 9, x1: x + 5, y1: y } : { x0: x - 5, y0: y, x1: x + 5, y1: y + 9 };
    const baseline = up ? y - 3 : y + 10;
    for (const right of [true, false]) {
      const x0 = right ? x + 7 : x - 7 - wordWidth;
      const word = { x0, y0: baseline - 9, x1: x0 + wordWidth, y1: baseline + 2 };
      candidates.push({ px: x, py: y, value, up, anchor: right ? 'start' : 'end', baseline, pointer, word });
    }
  }
  const bottom = box.top + box.height;
  const area = { x0: box.left, y0: box.top, x1: box.left + box.width, y1: bottom };
  const clear = (c, obstacles) =>
    inside(c.word, area) &&
    c.pointer.y0 >= box.top &&
    c.pointer.y1 <= bottom &&
    !obstacles.some((o) => overlaps(o, c.word) || overlaps(o, c.pointer));
  return (
    candidates.find((c) => clear(c, [...bars, ...marks])) ??
    candidates.find((c) => clear(c, bars)) ??
    candidates[0]
  );
}

// " (not drawn)" after the band of a result that is not a number.
function drawn(value) {
  return Number.isFinite(value) ? '' : say('plot.notDrawn');
}

// " (off the plot, to the left)" when the band of that kind lies wholly
// outside the panel.
function offPlot(panel, kind) {
  const band = panel.bands.find((b) => b.kind === kind);
  if (!band || band.side === 'inside') return '';
  return say(band.side === 'left' ? 'plot.offLeft' : 'plot.offRight');
}

// Legend items in lines from `top`, each a swatch and its text; an item
// that would pass the right edge starts a new line, and one too long for
// a line takes several.
function legendLayout(items, top, width) {
  const chars = Math.floor((width - LEFT - RIGHT - 16) / CHAR_WIDTH);
  let x = LEFT;
  let y = top + 12;
  const placed = [];
  for (const item of items) {
    const lines = wrap(item.text, chars);
    const itemWidth = 16 + Math.max(...lines.map((line) => line.length)) * CHAR_WIDTH;
    if (x > LEFT && x + itemWidth > width - RIGHT) {
      x = LEFT;
      y += LEGEND_LINE;
    }
    placed.push({ ...item, lines, x, y });
    if (lines.length > 1) {
      // The next item starts a line of its own.
      y += (lines.length - 1) * LEGEND_LINE;
      x = width;
    } else {
      x += itemWidth + 18;
    }
  }
  return { items: placed, bottom: y + 10 };
}

// Everything the plot of a whole run shows: f over [-3.5, 4] with the
// accepted roots (roots[k - 1] is root k), zoomed in at both close pairs.
export function runPlotLayout(roots, f, { width = DEFAULT_WIDTH, pairs = [] } = {}) {
  const xDomain = padded(F_RANGE, 0.02);
  const marks = roots.map((value, i) => ({
    value,
    label: say('plot.root', { k: i + 1 }),
    text: `${i + 1}`,
    symbol: ROOT_SYMBOL,
    className: 'root',
    attributes: { 'data-root': i + 1 },
  }));
  // Roots too close to label side by side go to a second row.
  const rowsFor = (ms, domain, box) => {
    const rows = assignRows(ms, { map: (v) => box.left + ((v - domain[0]) / (domain[1] - domain[0])) * box.width });
    return ms.map((m, i) => ({ ...m, row: Math.min(rows[i], 1) }));
  };
  const title = say('plot.runTitle', { from: String(F_RANGE[0]), to: String(F_RANGE[1]) });
  const heading = titleLines(title, width, LEFT);
  const below = (heading.length - 1) * TITLE_LINE;
  const status = wrap(
    say('plot.runNote'),
    statusChars(width),
  );
  const { panels, bottom } = layoutPanels({
    width,
    top: TITLE_Y + below + 8 + status.length * STATUS_LINE,
    f,
    xDomain,
    marks,
    bands: [],
    rows: 2,
    mainHeight: 200,
    zoomHeight: 110,
    windows: zoomWindows(xDomain, [], pairs),
    rowsFor,
    zoomOffPanel: 'hide',
  });
  return {
    width,
    height: bottom,
    title,
    heading,
    statusY: TITLE_Y + below + 18,
    status,
    panels,
    legend: [],
    guess: null,
  };
}

// Draws a layout from stagePlotLayout or runPlotLayout into the <svg>.
export function drawPlot(svg, layout) {
  const id = svg.getAttribute('id') || 'plot';
  const label = `${layout.title}. ${layout.status.join(' ')}`;
  beginPicture(svg, { ...layout, label, x: LEFT, y: TITLE_Y });
  const status = add(svg, 'text', { class: `status${layout.accepted === false ? ' rejected' : ''}` });
  layout.status.forEach((line, i) => add(status, 'tspan', { x: LEFT, y: layout.statusY + i * STATUS_LINE }, line));

  const main = layout.panels[0];
  layout.panels.forEach((p, i) => {
    const g = add(svg, 'g', { class: `plot-panel ${p.role}`, 'data-panel': p.role });
    if (p.role === 'zoom') add(g, 'text', { class: 'zoom-heading', x: p.panel.box.left, y: p.headingY }, p.heading);
    drawPanel(g, p.panel, { rowsTop: p.rowsTop, clipId: `${id}-clip-${i}` });
    if (p.role === 'zoom') drawZoomWindow(svg, main.panel, p.window);
  });
  if (layout.guess) drawGuess(svg, layout.guess);
  drawLegend(svg, layout);
}

// Where a zoom panel looks, shown on the main panel (at least a few pixels
// wide, so that it can be seen).
function drawZoomWindow(svg, panel, w) {
  const { box, xScale } = panel;
  if (!(w.hi >= panel.xDomain[0] && w.lo <= panel.xDomain[1])) return;
  const p0 = xScale.map(Math.max(w.lo, panel.xDomain[0]));
  const p1 = xScale.map(Math.min(w.hi, panel.xDomain[1]));
  const mid = (p0 + p1) / 2;
  const half = Math.max((p1 - p0) / 2, 3);
  add(svg, 'rect', { class: 'zoom-window', x: px(mid - half), y: box.top, width: px(2 * half), height: box.height });
}

function drawGuess(svg, guess) {
  const g = add(svg, 'g', { class: 'guess', 'data-role': 'guess' });
  const x = px(guess.px);
  const y = px(guess.py);
  add(g, 'title', {}, say('plot.guessValue', { x: String(guess.value) }));
  add(g, 'path', { d: `M${x} ${y}l-5 ${guess.up ? -9 : 9}h10Z` });
  const textX = guess.anchor === 'start' ? guess.word.x0 : guess.word.x1;
  add(g, 'text', { x: px(textX), y: px(guess.baseline), 'text-anchor': guess.anchor }, say('plot.guess'));
}

function drawLegend(svg, layout) {
  if (layout.legend.length === 0) return;
  const g = add(svg, 'g', { class: 'legend' });
  for (const item of layout.legend) {
    const bar = item.kind !== 'tolerance';
    add(g, 'rect', {
      class: `band ${item.kind}`,
      x: px(item.x),
      y: bar ? item.y - 6 : item.y - 9,
      width: 12,
      height: bar ? 5 : 10,
    });
    const text = add(g, 'text', { x: px(item.x + 16), y: item.y }, item.lines.length === 1 ? item.text : undefined);
    if (item.lines.length > 1) {
      item.lines.forEach((line, i) =>
        add(text, 'tspan', { x: px(item.x + 16), y: item.y + i * LEGEND_LINE }, i < item.lines.length - 1 ? `${line} ` : line),
      );
    }
  }
}
