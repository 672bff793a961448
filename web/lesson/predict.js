// The replay's predict mode (button[data-replay="predict"]): each step
// waits until the learner has marked where the method in focus goes next,
// by a click or tap on the replay, or with the slider #predict-x (its
// arrow keys, then Enter or Reveal); then the step is shown with the
// distance between the mark and the iterate, and a tally for the pass, in
// a live region. The mark is drawn on the replay as a vertical line.
import { valueLabel } from '../words/format.js';
import { say } from '../words/messages.js';
import { add } from '../draw/svg.js';
import { shortName } from '../analysis/trace.js';

const SLIDER_STEPS = 1000;

// current() gives {trace, step, focus, layout} of the replay shown (layout:
// the replay's last drawn layout), or null; advance() shows the next step;
// onMode(on) is told when the mode is switched.
export function createPredict(document, { svg, current, advance, onMode }) {
  const get = (id) => document.getElementById(id);
  const panel = get('predict');
  const prompt = get('predict-prompt');
  const label = get('predict-label');
  const slider = get('predict-x');
  const reveal = get('predict-reveal');
  const status = get('predict-status');
  const button = document.querySelector('[data-replay="predict"]');
  slider.max = String(SLIDER_STEPS);
  label.textContent = say('predict.label');

  let on = false;
  let guess = null; // the x marked, or null
  let stale = false; // a new pass whose replay is not drawn yet
  let tally = { count: 0, sum: 0, best: Infinity };

  // The method in focus and where it goes next (null when it is done).
  function target() {
    const c = current();
    if (!c) return null;
    const m = c.trace.methods[c.focus];
    const k = Math.min(c.step, m.iterates.length);
    const next = c.step < m.iterates.length ? m.iterates[c.step] : null;
    const here = k === 0 ? (m.start.length === 1 ? m.start[0] : m.start[1]) : m.iterates[k - 1];
    return { name: shortName(m.method), next, here, layout: c.layout };
  }

  const domain = (layout) => layout?.panel.xDomain ?? null;
  const toX = (v, [x0, x1]) => x0 + ((x1 - x0) * v) / SLIDER_STEPS;
  const toSlider = (x, [x0, x1]) => Math.round(((x - x0) / (x1 - x0)) * SLIDER_STEPS);

  // The mark on the replay.
  function drawMark() {
    svg.querySelector('.prediction')?.remove();
    const t = target();
    if (!on || guess === null || !t?.layout) return;
    const { box, xScale } = t.layout.panel;
    if (!xScale.contains(guess)) return;
    const x = xScale.map(guess);
    add(svg, 'line', { class: 'prediction', x1: x, x2: x, y1: box.top, y2: box.top + box.height, 'data-prediction': guess });
  }

  function setGuess(x) {
    guess = x;
    const t = target();
    const d = domain(t?.layout);
    if (d) slider.value = String(Math.max(0, Math.min(SLIDER_STEPS, toSlider(x, d))));
    slider.setAttribute('aria-valuetext', say('predict.value', { x: valueLabel(x) }));
    drawMark();
  }

  // The prompt for the step shown; the mark starts where the method stands.
  function refresh() {
    if (!on) return;
    const t = target();
    if (!t) return;
    label.textContent = say('predict.where', { name: t.name });
    if (t.next === null) {
      prompt.textContent = say('predict.done', { name: t.name });
      reveal.disabled = true;
      guess = null;
      drawMark();
      return;
    }
    reveal.disabled = false;
    prompt.textContent = say('predict.prompt', { name: t.name });
    const d = domain(t.layout);
    const start = Number.isFinite(t.here) && d && t.here >= Math.min(...d) && t.here <= Math.max(...d) ? t.here : d ? (d[0] + d[1]) / 2 : t.here;
    setGuess(start);
  }

  function show() {
    const t = target();
    if (!on || !t || t.next === null || guess === null) return;
    const distance = Math.abs(guess - t.next);
    tally = { count: tally.count + 1, sum: tally.sum + distance, best: Math.min(tally.best, distance) };
    const result = say('predict.result', { guess: valueLabel(guess), name: t.name, x: valueLabel(t.next), distance: valueLabel(distance, 3) });
    const sum = say('predict.tally', { count: tally.count, distance: valueLabel(tally.sum / tally.count, 3), best: valueLabel(tally.best, 3) });
    advance();
    refresh();
    status.textContent = `${result} ${sum}`;
  }

  function setMode(value) {
    on = value;
    button.setAttribute('aria-pressed', String(on));
    panel.hidden = !on;
    onMode(on);
    if (on) {
      status.textContent = '';
      refresh();
      slider.focus();
    } else {
      guess = null;
      drawMark();
    }
  }

  slider.addEventListener('input', () => {
    const d = domain(target()?.layout);
    if (d) setGuess(toX(Number(slider.value), d));
  });
  slider.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    show();
  });
  reveal.addEventListener('click', show);
  // A click or tap on the replay marks the point under it.
  svg.addEventListener('click', (event) => {
    const t = target();
    if (!on || !t?.layout || t.next === null) return;
    const matrix = svg.getScreenCTM();
    if (!matrix) return;
    const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(matrix.inverse());
    const { box } = t.layout.panel;
    const [x0, x1] = t.layout.panel.xDomain;
    if (point.x < box.left || point.x > box.left + box.width) return;
    setGuess(x0 + ((x1 - x0) * (point.x - box.left)) / box.width);
  });

  return {
    on: () => on,
    toggle: () => setMode(!on),
    // The replay was drawn again: the mark goes on it (for a new pass, the
    // mark starts again where the method stands).
    drawn() {
      if (stale) {
        stale = false;
        refresh();
      } else drawMark();
    },
    refresh,
    // A new pass: the tally starts again, and the mark once its replay is
    // drawn.
    newPass() {
      tally = { count: 0, sum: 0, best: Infinity };
      status.textContent = '';
      stale = true;
    },
    reset() {
      tally = { count: 0, sum: 0, best: Infinity };
      if (on) setMode(false);
      status.textContent = '';
    },
  };
}
