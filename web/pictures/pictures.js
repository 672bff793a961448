// The pictures beside the console: the stage plot after every pass with,
// under it, where each start leads (basins-view.js), the
// plot of the run and the treasure map after the coordinates section, and
// the map of a coordinates file opened from disk or dropped on the map.
// The program's reports arrive through onPass and onCoordinates, with f,
// the program's own function, to sample. Each picture is drawn in a task of
// its own after the report (the program goes on at once), and drawn again
// when its box changes width.
import { createBasins } from '../lesson/basins-view.js';
import { MAX_BYTES, readCoords } from './coords.js';
import { createJobs } from './jobs.js';
import { drawMap, mapLayout } from './map.js';
import { drawPlot, runPlotLayout, stagePlotLayout } from './plot.js';
import { closePairWindows, merged, PIECES, rootsOver, sexticOf, stageRoots } from '../analysis/roots.js';
import { createSizes } from './sizes.js';
import { clear } from '../draw/svg.js';
import { createTraceView } from '../lesson/trace-view.js';
import { warmUp } from './warm-up.js';
import { say as words } from '../words/messages.js';

// Pictures are laid out at the width they are shown at, within limits, so
// that their text keeps its size.
const MIN_WIDTH = 360;
const MAX_WIDTH = 720;

// The roots of f and of its sextic factor, and Halley's g's roots, found
// once from the program's own functions (the same in every run), a range at
// a time, each in a task of its own (timed as the performance measure
// valkaron-roots): {found, gRoots}.
let known = null;
const learnt = new Set();

// Learns the roots of `what` ('f' or 'sextic') over piece i of the search
// with h, once; g's roots, searched for over the stages' whole range, come
// with f's first piece.
function learn(what, i, h, g = null) {
  const key = `${what} ${i}`;
  if (learnt.has(key) || (known === null && key !== 'f 0')) return;
  learnt.add(key);
  const start = performance.now();
  const roots = rootsOver(h, i);
  if (known === null) {
    const gRoots = g ? stageRoots(g) : null;
    known = { found: { roots: [], far: [], sextic: [] }, gRoots };
  }
  const found = known.found;
  if (what === 'sextic') found.sextic = merged(found.sextic, roots);
  else if (PIECES[i].far) found.far = merged(found.far, roots);
  else found.roots = merged(found.roots, roots);
  performance.measure('valkaron-roots', { start, detail: key });
}

function learnRoots(jobs, f, g, poly1 = null) {
  PIECES.forEach((_, i) => jobs.later(() => learn('f', i, f, g)));
  if (poly1) {
    const q = sexticOf(poly1);
    PIECES.forEach((_, i) => jobs.later(() => learn('sextic', i, q)));
  }
}

function layoutWidth(shown) {
  return Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, Math.round(shown) || MAX_WIDTH));
}

// Connects the pictures to their elements in the page: #stage-plot,
// #basins, #roots-plot, #map (SVG elements inside figures, most with a
// placeholder paragraph) and #coords-message, all in the column #pictures.
// newWorker() gives a Promise of a worker that serves the program's
// functions (program/runs.js), or of null.
export function createPictures(document, { newWorker = async () => null } = {}) {
  const get = (id) => document.getElementById(id);
  const column = get('pictures');
  const stage = get('stage-plot');
  const roots = get('roots-plot');
  const map = get('map');
  const message = get('coords-message');
  const jobs = createJobs();
  const sizes = createSizes(column, layoutWidth);
  const widthOf = () => sizes.width();
  const traceView = createTraceView(document, { jobs, sizes, widthOf, roots: () => known });
  const basins = createBasins(get('basins'), { sizes, roots: () => known, newWorker, later: (job) => jobs.later(job) });
  warmUp(document, jobs);

  // A figure shows either its picture or its placeholder.
  const show = (svg, shown) => {
    svg.toggleAttribute('hidden', !shown);
    const placeholder = svg.parentElement.querySelector('.placeholder');
    if (placeholder) placeholder.hidden = shown;
  };

  const say = (text) => {
    message.textContent = text;
    message.hidden = text === '';
  };

  // Lays the picture `svg` out with layoutAt(width) and draws it with
  // drawLayout(svg, layout), each in a task of its own.
  const paint = (svg, layoutAt, drawLayout) => {
    let laidOut = null;
    jobs.later(() => {
      laidOut = layoutAt(widthOf());
    });
    jobs.later(() => {
      show(svg, true);
      sizes.draw(svg.parentElement, (width) => drawLayout(svg, laidOut?.width === width ? laidOut : layoutAt(width)));
      laidOut = null;
    });
  };

  function drawMapOf(sets, title) {
    show(map, true);
    sizes.draw(map.parentElement, (width) => drawMap(map, mapLayout(sets, title(), { width })));
  }

  return {
    // A coordinates file opened or dropped: its map, or a message that
    // says why there is none. A map already shown stays as it is.
    async open(file) {
      const refuse = (why) => {
        const text = words('coords.refused', { file: file.name, why });
        say(map.hasAttribute('hidden') ? text : words('coords.unchanged', { text }));
      };
      if (file.size > MAX_BYTES) {
        refuse(words('coords.tooLarge', { count: file.size }));
        return;
      }
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch {
        // A folder, or a file gone or locked since it was chosen.
        refuse(words('coords.unreadable'));
        return;
      }
      const result = readCoords(bytes);
      if (!result.ok) {
        refuse(result.message);
        return;
      }
      say('');
      drawMapOf(result.sets, () => words('map.ofFile', { file: file.name }));
    },

    // A new run: the pictures of the last one go.
    reset() {
      jobs.clear();
      for (const svg of [stage, roots, map]) {
        sizes.forget(svg.parentElement);
        clear(svg);
        show(svg, false);
      }
      say('');
      traceView.reset();
      basins.reset();
      column.scrollTop = 0;
    },

    // The run's module is ready: the roots are found from the functions
    // it exports.
    started(module) {
      learnRoots(
        jobs,
        (x) => module._valkaron_lexf(x),
        (x) => module._valkaron_halley_g(x),
        (x) => module._valkaron_poly1(x),
      );
      basins.started(module);
    },

    // Every iterate of a pass, before its report.
    onTrace(trace) {
      traceView.onTrace(trace);
      basins.onTrace(trace);
    },

    // After each pass: its stage plot, and under it the replay of the pass.
    onPass(report, f, g) {
      // Without the module (started), from the functions the report brings.
      learnRoots(jobs, f, g);
      paint(stage, (width) => stagePlotLayout(report, f, { width, pairs: closePairWindows(known?.found) }), drawPlot);
      traceView.onPass(report, f, g);
      basins.onPass(report);
    },

    // After the coordinates section: f with the seven roots, and the map.
    onCoordinates(sets, f) {
      const found = sets.map((s) => s.x); // the root each stage accepted
      paint(roots, (width) => runPlotLayout(found, f, { width, pairs: closePairWindows(known?.found) }), drawPlot);
      jobs.later(() => {
        say('');
        drawMapOf(sets, () => words('map.ofRun'));
        // Where the column scrolls, the map comes into view in it (the
        // page itself stays where it is).
        const figure = map.parentElement;
        column.scrollTop += figure.getBoundingClientRect().top - column.getBoundingClientRect().top;
      });
    },

    // The language has changed: every picture, and the section under the
    // stage plot, drawn again in it.
    relanguage() {
      sizes.redrawAll();
      traceView.relanguage();
    },

    // Resolves once everything reported so far is drawn, where each start
    // leads included.
    drawn() {
      return jobs
        .done()
        .then(() => basins.done())
        .then(() => jobs.done());
    },
  };
}
