// The picture #basins after each pass: where each start leads for the
// methods of the pass that start from the guess. The program's own
// methods run from every start in workers of their own (program/runs.js's
// functionsWorker), the work cut into pieces shared among them; where no
// worker starts, on the page a few starts at a time. The interval's strip
// comes first, then the whole range; each is drawn as soon as its results
// are in (timed from the pass as the performance measure valkaron-basins;
// each drawing as valkaron-basins-draw).
// A new pass drops whatever is still being worked out for the last one.
// The <svg> tells which pass it shows (data-stage, data-pass) and which of
// its strips are complete (data-ready: "whole interval" when both are).
import { guessMethods, runsOf, startsOver, stripRange, STRIPS } from '../analysis/basins.js';
import { basinsLayout, drawBasins } from './basins-plot.js';
import { clear } from '../draw/svg.js';

// The starts of a strip are cut into pieces of at most this many.
const PIECE = 101;
// On the page, starts are run for about this long before the page gets
// its turn.
const SLICE_MS = 8;

// At most this many workers: one core stays for the page and the program.
function workerCount() {
  const cores = globalThis.navigator?.hardwareConcurrency ?? 2;
  return Math.max(1, Math.min(3, cores - 1));
}

// With three workers or more there are cores enough to map a pass while the
// page draws it; with fewer the workers would take the page's drawing its
// processor, and the mapping waits until the pass is drawn.
function mapsAtOnce() {
  return workerCount() >= 3;
}

//   svg: the <svg id="basins">; sizes: the pictures' sizes (sizes.js);
//   roots(): the roots found so far (roots.js), or null;
//   newWorker(): a Promise of a worker serving the program's functions,
//     or of null; later(job): runs job once what is drawing now is drawn.
export function createBasins(svg, { sizes, roots, newWorker, later }) {
  let traced = null; // the methods of the pass traced last: {stage, pass, methods}
  let shown = null; // the pass shown: {report, strips, passAt}
  let generation = 0;
  let queue = []; // pieces of the pass shown still to run: {generation, strip, method, row, xs, at}
  let pageModule = null; // the module for running starts on the page
  let onPage = false; // no worker would start
  let pageTimer = null;
  const pool = []; // {worker, busy}
  const waiting = []; // resolves of done()

  const complete = () => !shown || shown.strips.every((s) => s.methods.every((m) => m.runs !== null));
  const settle = () => {
    if (!complete()) return;
    for (const resolve of waiting.splice(0)) resolve();
  };

  const show = (on) => {
    svg.toggleAttribute('hidden', !on);
    svg.parentElement.hidden = !on;
  };

  function draw() {
    const found = roots()?.found;
    const { report, strips } = shown;
    const state = {
      stage: report.stage,
      pass: report.pass,
      guess: report.guess,
      strips: strips.map((s) => ({
        strip: s.strip,
        range: s.range,
        count: s.count,
        methods: s.methods.map((m) => {
          if (m.runs === null && m.left === 0 && found) m.runs = runsOf(s.xs, m.results, found);
          return { method: m.method, runs: m.runs };
        }),
      })),
    };
    show(true);
    svg.dataset.stage = String(report.stage);
    svg.dataset.pass = String(report.pass);
    svg.dataset.ready = state.strips.filter((s) => s.methods.every((m) => m.runs !== null)).map((s) => s.strip).join(' ');
    const start = performance.now();
    sizes.draw(svg.parentElement, (width) => drawBasins(svg, basinsLayout(state, { width })));
    performance.measure('valkaron-basins-draw', { start, detail: svg.dataset.ready });
    settle();
  }

  function finished(piece, results) {
    if (piece.generation !== generation) return;
    const strip = shown.strips.find((s) => s.strip === piece.strip);
    const m = strip.methods.find((x) => x.method === piece.method);
    m.results.set(results, piece.at);
    m.left -= results.length;
    if (strip.methods.every((x) => x.left === 0)) {
      performance.measure('valkaron-basins', { start: shown.passAt, detail: strip.strip });
      draw();
    }
  }

  async function addWorker() {
    const entry = { worker: null, busy: null };
    pool.push(entry);
    const worker = await newWorker();
    if (worker === null) {
      pool.splice(pool.indexOf(entry), 1);
      if (pool.length === 0) onPage = true;
      dispatch();
      return;
    }
    entry.worker = worker;
    worker.onmessage = ({ data }) => {
      if (data.type === 'results') {
        const piece = entry.busy;
        entry.busy = null;
        finished(piece, data.results);
        dispatch();
      } else if (data.type === 'refused') {
        dropWorker(entry);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      dropWorker(entry);
    };
    dispatch();
  }

  // A worker that failed: its piece goes back to the queue, and the rest
  // runs on the page when no worker is left.
  function dropWorker(entry) {
    if (!pool.includes(entry)) return;
    entry.worker?.terminate();
    pool.splice(pool.indexOf(entry), 1);
    if (entry.busy?.generation === generation) queue.unshift(entry.busy);
    if (pool.length === 0) onPage = true;
    dispatch();
  }

  function dispatch() {
    if (onPage) {
      pageTimer ??= setTimeout(runOnPage, 0);
      return;
    }
    for (const entry of pool) {
      if (entry.worker === null || entry.busy !== null || queue.length === 0) continue;
      const piece = queue.shift();
      entry.busy = piece;
      entry.worker.postMessage({ type: 'from-guess', row: piece.row, xs: piece.xs });
    }
  }

  // A few starts on the page, then the page's turn.
  function runOnPage() {
    pageTimer = null;
    if (queue.length === 0 || pageModule === null) return;
    const until = performance.now() + SLICE_MS;
    const piece = queue[0];
    piece.results ??= new Float64Array(piece.xs.length);
    piece.done ??= 0;
    while (piece.done < piece.xs.length && performance.now() < until) {
      piece.results[piece.done] = pageModule._valkaron_from_guess(piece.row, piece.xs[piece.done]);
      piece.done++;
    }
    if (piece.done === piece.xs.length) {
      queue.shift();
      finished(piece, piece.results);
    }
    if (queue.length > 0) pageTimer = setTimeout(runOnPage, 0);
  }

  // Workers busy with a pass no longer shown are let go.
  function dropStale() {
    for (const entry of [...pool]) {
      if (entry.busy === null || entry.busy.generation === generation) continue;
      entry.worker.terminate();
      pool.splice(pool.indexOf(entry), 1);
      addWorker();
    }
  }

  // Maps the pass of `report` for `methods`, reported at passAt.
  function map(report, methods, passAt) {
    generation++;
    if (methods.length === 0) {
      shown = null;
      sizes.forget(svg.parentElement);
      clear(svg);
      show(false);
      settle();
      return;
    }
    const strips = STRIPS.map(({ strip, count }) => {
      const range = stripRange(strip, report);
      const xs = startsOver(range[0], range[1], count);
      return {
        strip,
        range,
        count,
        xs,
        methods: methods.map((m) => ({ ...m, results: new Float64Array(count), left: count, runs: null })),
      };
    });
    shown = { report, strips, passAt };
    // The interval first: it is the smaller, and the nearer the pass.
    queue = [];
    for (const s of [...strips].reverse()) {
      for (const m of s.methods) {
        for (let at = 0; at < s.count; at += PIECE) {
          queue.push({ generation, strip: s.strip, method: m.method, row: m.row, xs: s.xs.slice(at, at + PIECE), at });
        }
      }
    }
    dropStale();
    draw();
    dispatch();
  }

  return {
    // The program's module is at hand: the workers start.
    started(module) {
      pageModule = module;
      while (!onPage && pool.length < workerCount()) addWorker();
      dispatch();
    },

    onTrace(trace) {
      traced = { stage: trace.stage, pass: trace.pass, methods: guessMethods(trace) };
    },

    // A pass reported: its strips, timed from now, mapped at once or once
    // the pass is drawn (later(job) runs job after the pass's drawing).
    onPass(report) {
      const passAt = performance.now();
      const methods = traced?.stage === report.stage && traced.pass === report.pass ? traced.methods : [];
      traced = null;
      if (mapsAtOnce()) map(report, methods, passAt);
      else later(() => map(report, methods, passAt));
    },

    reset() {
      generation++;
      queue = [];
      dropStale();
      shown = null;
      traced = null;
      sizes.forget(svg.parentElement);
      clear(svg);
      show(false);
      settle();
    },

    // Resolves once the pass shown is mapped in full.
    done() {
      return complete() ? Promise.resolve() : new Promise((resolve) => waiting.push(resolve));
    },
  };
}
