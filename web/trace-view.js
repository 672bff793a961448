// The section #trace under the stage plot: after every pass the replay of
// its three methods with its controls, the convergence plot, the table of
// the iterates of the method in focus and, when the pass was not
// accepted, the sentences that say why. The program hands each pass's
// trace (onTrace) before its report (onPass); both are needed to show it.
// Only the pass shown is kept. Its pictures are drawn in tasks of their
// own (jobs) and again when their boxes change width (sizes).
import { convergenceLayout, drawConvergence } from './convergence.js';
import { createIterateView, iterateTable, ROWS_PER_PAGE } from './iterates.js';
import { drawReplay, frameText, lastStep, replayFrame, replayLayout } from './replay.js';
import { clear } from './svg.js';
import { explainPass, shortName } from './trace.js';

// About how many frames Play shows of a long replay.
const PLAY_FRAMES = 300;

export function createTraceView(document, { jobs, sizes, widthOf }) {
  const get = (id) => document.getElementById(id);
  const section = get('trace');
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
    sizes.draw(replaySvg.parentElement, (width) => drawReplay(replaySvg, replayLayout(frame, f, g, { width }), { animate }));
    replaySvg.classList.toggle('animate', animate);
    slider.value = String(frame.step);
    slider.setAttribute('aria-valuetext', `step ${frame.step} of ${frame.last}`);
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
      label: `Iterates of ${shortName(shown.table.method)}, root ${trace.stage}, pass ${trace.pass}`,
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
    playButton.textContent = 'Play';
    playButton.setAttribute('aria-pressed', 'false');
    replaySvg.classList.remove('animate');
    if (shown) status.textContent = frameText(replayFrame(shown.trace, shown.step, shown.focus));
  }

  function play() {
    if (!shown) return;
    const last = lastStep(shown.trace);
    if (shown.step >= last) shown.step = 0;
    const stride = Math.max(1, Math.ceil(last / PLAY_FRAMES));
    playButton.textContent = 'Pause';
    playButton.setAttribute('aria-pressed', 'true');
    // With reduced motion each step is shown as it is, without the line
    // being drawn in.
    timer = setInterval(() => {
      if (shown.step >= last) stop();
      else go(shown.step + stride);
    }, view?.matches ? 800 : 500);
    drawFrame();
  }

  const actions = {
    first: () => go(0),
    back: () => go(shown.step - 1),
    forward: () => go(shown.step + 1),
    last: () => go(Infinity),
  };
  controls.addEventListener('click', (event) => {
    const action = event.target.closest('[data-replay]')?.dataset.replay;
    if (!action || !shown) return;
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
    if (!action) return;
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
  });

  return {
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
        shown = { trace, f, g, step: 0, focus, table: iterateTable(trace.methods[focus]), page: 0 };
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
        const sentences = explainPass(trace, report);
        why.textContent = sentences.length ? `Why the pass was not accepted: ${sentences.join(' ')}` : '';
        why.hidden = sentences.length === 0;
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
      const layoutAt = (width) => convergenceLayout(trace, { width });
      jobs.later(() => {
        if (shown?.trace === trace) laidOut = layoutAt(widthOf());
      });
      jobs.later(() => {
        if (shown?.trace !== trace) return;
        sizes.draw(convergenceSvg.parentElement, (width) =>
          drawConvergence(convergenceSvg, laidOut?.width === width ? laidOut : layoutAt(width)),
        );
        laidOut = null;
      });
    },
  };
}
