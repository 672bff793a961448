// The section #trace under the stage plot: after every pass the replay of
// its three methods with its controls (predict mode: predict.js), what
// each method did (#explain), the convergence plot with its choice of
// measure and axis, the table of the iterates of the method in focus and,
// when the pass was not accepted, the sentences that say why. The program hands each pass's
// trace (onTrace) before its report (onPass); both are needed to show it.
// Only the pass shown is kept. Its pictures are drawn in tasks of their
// own (jobs) and again when their boxes change width (sizes).
import { convergenceLayout, drawConvergence } from './convergence.js';
import { explainMethods, explainPass } from './explain.js';
import { createIterateView, iterateTable, ROWS_PER_PAGE } from './iterates.js';
import { say, sayIn } from '../words/messages.js';
import { createPredict } from './predict.js';
import { drawReplay, frameText, lastStep, replayFrame, replayLayout } from './replay.js';
import { clear } from '../draw/svg.js';
import { longName, shortName } from '../analysis/trace.js';

// About how many frames Play shows of a long replay.
const PLAY_FRAMES = 300;

// roots() gives the roots of f and of its sextic factor (roots.js), once
// they are known; g's roots come with it.
export function createTraceView(document, { jobs, sizes, widthOf, roots }) {
  const get = (id) => document.getElementById(id);
  const section = get('trace');
  const explain = get('explain');
  const measureSelect = get('convergence-measure');
  const axisSelect = get('convergence-axis');
  sayIn(section);
  const why = get('trace-why');
  const replaySvg = get('replay');
  const convergenceSvg = get('convergence');
  const controls = get('replay-controls');
  const slider = get('replay-step');
  const focusSelect = get('trace-focus');
  const status = get('replay-status');
  const playButton = controls.querySelector('[data-replay="play"]');
  const view = window.matchMedia?.('(prefers-reduced-motion: reduce)');

  let pending = null; // the trace of the pass whose report has not come yet
  let shown = null; // {trace, f, g, step, focus, table, page}
  let timer = null;

  const table = createIterateView(get('iterates'), {
    onPage: (page) => {
      if (shown) drawTable(page);
    },
  });

  function drawFrame() {
    drawReplayFrame();
    drawCurrentRows();
  }

  // The replay at the current step.
  function drawReplayFrame() {
    const { trace, f, g, step, focus } = shown;
    const frame = replayFrame(trace, step, focus);
    // Play draws each step's lines in, unless motion is to be reduced.
    const animate = timer !== null && !view?.matches;
    const sextic = roots()?.found.sextic ?? [];
    sizes.draw(replaySvg.parentElement, (width) => {
      const layout = replayLayout(frame, f, g, { width, sextic });
      drawReplay(replaySvg, layout, { animate });
      shown.layout = layout;
      predict.drawn(layout);
    });
    replaySvg.classList.toggle('animate', animate);
    slider.value = String(frame.step);
    slider.setAttribute('aria-valuetext', say('replay.stepOf', { step: frame.step, last: frame.last }));
    if (timer === null) status.textContent = frameText(frame);
  }

  // The table at the page of the current step (its rows partly built by
  // later(job), where given).
  function drawCurrentRows(later = null) {
    const { trace, step, focus } = shown;
    const row = shown.table.firstRowOfStep(Math.min(step, trace.methods[focus].iterates.length));
    drawTable(Math.floor(row / ROWS_PER_PAGE), later);
  }

  function drawTable(page, later = null) {
    const { trace, focus } = shown;
    const w = table.show(shown.table, {
      page,
      later,
      currentStep: Math.min(shown.step, trace.methods[focus].iterates.length),
      label: say('iterates.label', { name: shortName(shown.table.method), stage: trace.stage, pass: trace.pass }),
    });
    shown.page = w.page;
  }

  function go(step) {
    if (!shown) return;
    shown.step = Math.max(0, Math.min(step, lastStep(shown.trace)));
    drawFrame();
  }

  function stop() {
    if (timer === null) return;
    clearInterval(timer);
    timer = null;
    playButton.dataset.message = 'replay.play';
    playButton.textContent = say('replay.play');
    playButton.setAttribute('aria-pressed', 'false');
    replaySvg.classList.remove('animate');
    if (shown) status.textContent = frameText(replayFrame(shown.trace, shown.step, shown.focus));
  }

  function play() {
    if (!shown) return;
    const last = lastStep(shown.trace);
    if (shown.step >= last) shown.step = 0;
    const stride = Math.max(1, Math.ceil(last / PLAY_FRAMES));
    playButton.dataset.message = 'replay.pause';
    playButton.textContent = say('replay.pause');
    playButton.setAttribute('aria-pressed', 'true');
    // With reduced motion each step is shown as it is, without the line
    // being drawn in.
    timer = setInterval(() => {
      if (shown.step >= last) stop();
      else go(shown.step + stride);
    }, view?.matches ? 800 : 500);
    drawFrame();
  }

  // Predict mode: each step waits for the learner's mark of where the
  // method in focus goes next.
  const predict = createPredict(document, {
    svg: replaySvg,
    current: () => shown && { trace: shown.trace, step: shown.step, focus: shown.focus, layout: shown.layout },
    advance: () => go(shown.step + 1),
    onMode: (on) => {
      if (on) stop();
      for (const name of ['play', 'forward', 'last']) controls.querySelector(`[data-replay="${name}"]`).disabled = on;
    },
  });

  const actions = {
    first: () => go(0),
    back: () => go(shown.step - 1),
    forward: () => go(shown.step + 1),
    last: () => go(Infinity),
  };
  controls.addEventListener('click', (event) => {
    const action = event.target.closest('[data-replay]')?.dataset.replay;
    if (!action || !shown) return;
    if (action === 'predict') {
      predict.toggle();
      return;
    }
    if (action === 'play') {
      if (timer === null) play();
      else stop();
      return;
    }
    stop();
    actions[action]();
  });
  // The arrow keys, Home and End step the replay from any of its buttons;
  // the slider and the menu keep their own keys.
  controls.addEventListener('keydown', (event) => {
    if (!shown || event.target === slider || event.target === focusSelect) return;
    const keys = { ArrowLeft: 'back', ArrowDown: 'back', ArrowRight: 'forward', ArrowUp: 'forward', Home: 'first', End: 'last' };
    const action = keys[event.key];
    if (!action || (predict.on() && (action === 'forward' || action === 'last'))) return;
    event.preventDefault();
    stop();
    actions[action]();
  });
  slider.addEventListener('input', () => {
    stop();
    go(Number(slider.value));
  });
  focusSelect.addEventListener('change', () => {
    if (!shown) return;
    shown.focus = Number(focusSelect.value);
    shown.table = iterateTable(shown.trace.methods[shown.focus]);
    drawFrame();
    predict.refresh();
  });

  // The convergence plot, at the measure and axis chosen.
  function convergenceAt(width) {
    return convergenceLayout(shown.trace, { width, measure: measureSelect.value, axis: axisSelect.value, found: roots()?.found });
  }
  function drawConvergencePlot(laidOut = null) {
    sizes.draw(convergenceSvg.parentElement, (width) =>
      drawConvergence(convergenceSvg, laidOut?.width === width ? laidOut : convergenceAt(width)),
    );
  }
  for (const select of [measureSelect, axisSelect]) {
    select.addEventListener('change', () => {
      if (shown) drawConvergencePlot();
    });
  }

  // #explain: one element per method, with what the page found in its
  // trace as data, and its sentences.
  function showExplanations(trace, report) {
    const known = roots();
    explain.replaceChildren();
    explain.dataset.stage = String(trace.stage);
    explain.dataset.pass = String(trace.pass);
    if (!known) {
      why.hidden = true;
      return;
    }
    const methods = explainMethods(trace, known.found, known.gRoots);
    explain.replaceChildren(
      ...methods.map((m) => {
        const element = document.createElement('section');
        element.dataset.method = m.method;
        element.dataset.updates = String(m.updates);
        element.dataset.stop = m.stop.join(' ');
        element.dataset.root = m.root === null ? 'none' : String(m.root);
        element.dataset.kind = m.kind;
        const heading = document.createElement('h4');
        heading.textContent = longName(m.method);
        const text = document.createElement('p');
        text.textContent = m.sentences.join(' ');
        element.append(heading, text);
        return element;
      }),
    );
    const sentences = explainPass(trace, report, known.found, known.gRoots);
    why.textContent = sentences.length ? say('why.lead', { text: sentences.join(' ') }) : '';
    why.hidden = sentences.length === 0;
  }

  return {
    // The words of the pass shown again, in the language now in use.
    relanguage() {
      sayIn(section);
      if (!shown) return;
      for (const [i, option] of [...focusSelect.options].entries()) option.textContent = shortName(shown.trace.methods[i].method);
      shown.table = iterateTable(shown.trace.methods[shown.focus]);
      showExplanations(shown.trace, shown.report);
      drawFrame();
      drawConvergencePlot();
      predict.refresh();
    },

    reset() {
      stop();
      pending = null;
      shown = null;
      section.hidden = true;
      for (const svg of [replaySvg, convergenceSvg]) {
        sizes.forget(svg.parentElement);
        clear(svg);
        svg.toggleAttribute('hidden', true);
      }
      table.clear();
      why.hidden = true;
      explain.replaceChildren();
      predict.reset();
    },

    onTrace(trace) {
      pending = trace;
    },

    // After the pass's report: the pass is shown from its first step, a
    // piece at a time.
    onPass(report, f, g) {
      const trace = pending;
      pending = null;
      if (!trace || trace.stage !== report.stage || trace.pass !== report.pass) return;
      jobs.later(() => {
        stop();
        const focus = shown && shown.trace.stage === trace.stage ? shown.focus : 0;
        shown = { trace, report, f, g, step: 0, focus, table: iterateTable(trace.methods[focus]), page: 0 };
        section.hidden = false;
        for (const svg of [replaySvg, convergenceSvg]) svg.toggleAttribute('hidden', false);
        focusSelect.replaceChildren(
          ...trace.methods.map((m, i) => {
            const option = document.createElement('option');
            option.value = String(i);
            option.textContent = shortName(m.method);
            option.selected = i === focus;
            return option;
          }),
        );
        slider.max = String(lastStep(trace));
        predict.newPass();
      });
      jobs.later(() => {
        if (shown?.trace === trace) showExplanations(trace, report);
      });
      // The replay, the table and the convergence plot, each in a task of
      // its own.
      jobs.later(() => {
        if (shown?.trace === trace) drawReplayFrame();
      });
      jobs.later(() => {
        if (shown?.trace === trace) drawCurrentRows((job) => jobs.later(job));
      });
      let laidOut = null;
      jobs.later(() => {
        if (shown?.trace === trace) laidOut = convergenceAt(widthOf());
      });
      jobs.later(() => {
        if (shown?.trace !== trace) return;
        drawConvergencePlot(laidOut);
        laidOut = null;
      });
    },
  };
}
