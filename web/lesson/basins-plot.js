// The picture of where each start leads (#basins): one strip over the
// whole range of the stages and one over the pass's interval; in each, a
// bar per method whose starts are coloured by the root of f they reach
// (hatched where they reach none), the guess marked across the bars, the
// x axis's ticks under them, and a legend of the roots shown.
//   <g data-strip="whole|interval"> holds <g data-method="newton"> with one
//   <rect data-x0 data-x1 data-root> per run of starts that reach the
//   same root (x0, x1: its first and last start, written as JavaScript
//   writes a number, the shortest decimal that reads back to the same
//   double).
import { drawTicks } from '../draw/axes.js';
import { countsOf } from '../analysis/basins.js';
import { tickLabel, valueLabel, wrap } from '../words/format.js';
import { listOf, say } from '../words/messages.js';
import { linearScale, ticks } from '../draw/scale.js';
import { add, beginPicture, BOLD_CHAR_WIDTH, CHAR_WIDTH, DEFAULT_WIDTH, MARGIN, px, TITLE_LINE, titleLines } from '../draw/svg.js';
import { shortName } from '../analysis/trace.js';

const LEFT = 14;
const { right: RIGHT, title: TITLE_Y } = MARGIN;
const LINE = 15; // a line of the strips' headings and the methods' names
const BAR = 18;
const BELOW_BARS = 30; // the ticks' labels and the gap to what follows
const SWATCH = 12;

const rootWord = (root) => (root === 'none' ? say('basins.none') : say('basins.root', { k: root }));

// strips: [{strip, range: [lo, hi], count, methods: [{method, runs}]}],
// runs null while not yet worked out (basins.js's runsOf otherwise).
export function basinsLayout({ stage, pass, guess, strips }, { width = DEFAULT_WIDTH } = {}) {
  const title = say('basins.title', { stage, pass });
  const heading = titleLines(title, width, LEFT);
  const chars = Math.max(12, Math.floor((width - LEFT - RIGHT) / CHAR_WIDTH));
  const note = wrap(say('basins.note'), chars);
  const noteY = TITLE_Y + (heading.length - 1) * TITLE_LINE + LINE + 3;
  let y = noteY + (note.length - 1) * LINE + 10;
  const box = { left: LEFT, width: width - LEFT - RIGHT };
  const roots = new Set();
  const laidOut = strips.map(({ strip, range, count, methods }) => {
    const [lo, hi] = range;
    const lines = wrap(say(`basins.${strip}`, { count, lo: valueLabel(lo), hi: valueLabel(hi) }), chars);
    const headingY = y + LINE;
    y += lines.length * LINE + 6;
    const xScale = linearScale([lo, hi], [box.left, box.left + box.width]);
    const half = (hi - lo) / (count - 1) / 2;
    const top = y;
    const bars = methods.map(({ method, runs }) => {
      const nameY = y + LINE - 3;
      const barTop = y + LINE;
      y = barTop + BAR + 6;
      const rects =
        runs?.map((run) => {
          roots.add(run.root);
          const x0 = xScale.map(Math.max(lo, run.x0 - half));
          const x1 = xScale.map(Math.min(hi, run.x1 + half));
          return { ...run, x: x0, width: x1 - x0 };
        }) ?? null;
      return { method, name: shortName(method), nameY, top: barTop, rects, counts: runs ? countsOf(runs) : null };
    });
    const barsBox = { left: box.left, top, width: box.width, height: y - 6 - top };
    y += BELOW_BARS - 6;
    const { values, step } = ticks(lo, hi, Math.max(2, Math.floor(box.width / 70)));
    const marked = guess >= lo && guess <= hi ? { value: guess, x: xScale.map(guess) } : null;
    // The methods' names stand at the left end of their bars, or at the
    // right end where the guess's mark would cross them.
    const names = Math.max(...bars.map((b) => b.name.length)) * BOLD_CHAR_WIDTH + 12;
    const namesRight = marked !== null && marked.x < box.left + names;
    return {
      strip,
      lines,
      headingY,
      box: barsBox,
      xScale,
      ticks: { values, step },
      bars,
      names: namesRight ? { x: box.left + box.width, anchor: 'end' } : { x: box.left, anchor: 'start' },
      guess: marked,
    };
  });
  // The legend: a swatch and the word of each root shown, in lines.
  const order = (r) => (r === 'none' ? Infinity : r);
  const legend = [];
  let x = LEFT;
  y += 4;
  for (const root of [...roots].sort((a, b) => order(a) - order(b))) {
    const text = rootWord(root);
    const itemWidth = SWATCH + 6 + text.length * CHAR_WIDTH + 14;
    if (x > LEFT && x + itemWidth > width - RIGHT) {
      x = LEFT;
      y += LINE + 3;
    }
    legend.push({ root, text, x, y });
    x += itemWidth;
  }
  return { width, height: y + (legend.length ? 10 : 0), title, heading, note, noteY, strips: laidOut, legend };
}

// What the picture says, for a screen reader: for each strip and method,
// how many starts reach each root.
function summary(layout) {
  return layout.strips
    .map((s) => {
      const methods = s.bars.map((b) =>
        b.counts === null
          ? say('basins.pendingMethod', { method: b.name })
          : say('basins.method', {
              method: b.name,
              counts: listOf(
                b.counts.map(({ root, count }) => (root === 'none' ? say('basins.reachNone', { count }) : say('basins.reachRoot', { k: root, count }))),
              ),
            }),
      );
      return `${s.lines.join(' ')}: ${methods.join('; ')}.`;
    })
    .join(' ');
}

export function drawBasins(svg, layout) {
  const id = svg.getAttribute('id') || 'basins';
  beginPicture(svg, { ...layout, label: `${layout.title}. ${layout.note.join(' ')} ${summary(layout)}`, x: LEFT, y: TITLE_Y });
  const pattern = add(add(svg, 'defs'), 'pattern', {
    id: `${id}-none`,
    width: 6,
    height: 6,
    patternUnits: 'userSpaceOnUse',
    patternTransform: 'rotate(45)',
  });
  add(pattern, 'rect', { class: 'basin-none-ground', width: 6, height: 6 });
  add(pattern, 'line', { class: 'basin-none-line', x1: 0, y1: 0, x2: 0, y2: 6 });
  const noneFill = `url(#${id}-none)`;
  const note = add(svg, 'text', { class: 'basin-note' });
  layout.note.forEach((line, i) => add(note, 'tspan', { x: LEFT, y: layout.noteY + i * LINE }, i < layout.note.length - 1 ? `${line} ` : line));

  for (const s of layout.strips) {
    const strip = add(svg, 'g', { class: 'basin-strip', 'data-strip': s.strip });
    const text = add(strip, 'text', { class: 'strip-heading' });
    s.lines.forEach((line, i) => add(text, 'tspan', { x: LEFT, y: s.headingY + i * LINE }, i < s.lines.length - 1 ? `${line} ` : line));
    for (const bar of s.bars) {
      add(strip, 'text', { class: 'basin-method', x: px(s.names.x), y: bar.nameY, 'text-anchor': s.names.anchor }, bar.name);
      if (bar.rects === null) {
        add(strip, 'rect', { class: 'basin-pending', x: s.box.left, y: bar.top, width: px(s.box.width), height: BAR });
        add(strip, 'text', { class: 'basin-pending-text', x: px(s.box.left + 6), y: bar.top + 13 }, say('basins.pending'));
        continue;
      }
      const g = add(strip, 'g', { 'data-method': bar.method });
      for (const r of bar.rects) {
        add(g, 'rect', {
          class: `basin root-${r.root}`,
          x: px(r.x),
          y: bar.top,
          width: px(Math.max(r.width, 0.5)),
          height: BAR,
          fill: r.root === 'none' ? noneFill : undefined,
          'data-x0': String(r.x0),
          'data-x1': String(r.x1),
          'data-root': String(r.root),
        });
      }
    }
    // Short ticks under the last bar, their labels under them.
    const under = { left: s.box.left, top: s.box.top + s.box.height, width: s.box.width, height: 4 };
    drawTicks(strip, under, {
      x: { scale: s.xScale, values: s.ticks.values, text: (v) => tickLabel(v, s.ticks.step), edges: true },
      lineClass: () => 'tick-line',
    });
    if (s.guess) {
      const g = add(strip, 'g', { class: 'basin-guess', 'data-role': 'guess' });
      const x = px(s.guess.x);
      add(g, 'title', {}, say('plot.guessValue', { x: String(s.guess.value) }));
      add(g, 'line', { x1: x, x2: x, y1: s.box.top + 2, y2: px(s.box.top + s.box.height) });
      add(g, 'path', { d: `M${x} ${px(s.box.top + 9)}l-5 -9h10Z` });
    }
  }
  const legend = add(svg, 'g', { class: 'legend basin-legend' });
  for (const item of layout.legend) {
    add(legend, 'rect', {
      class: `basin root-${item.root}`,
      x: px(item.x),
      y: item.y - 10,
      width: SWATCH,
      height: SWATCH,
      fill: item.root === 'none' ? noneFill : undefined,
    });
    add(legend, 'text', { x: px(item.x + SWATCH + 6), y: item.y }, item.text);
  }
}
