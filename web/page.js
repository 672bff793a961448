// The page: the console and the input line under it, one run of the
// program after another, what the page offers when a run has ended (its
// exit status, the coordinates file and the trace to download, Play
// again), and the pictures beside the console, drawn from what the program
// reports. Only what the first prompt needs loads with the page; the
// pictures load once the page is idle or a pass has ended, whichever comes
// first, and whatever the program reported before waits for them.
// window.valkaron exposes the terminal and the run's state to tests and to
// the browser's console.
import { firstRunWaiting, functionsWorker, runProgram } from './program/runs.js';
import { createConsole } from './console/terminal.js';
import { connectInputLine } from './console/input-line.js';
import { startLanguage } from './words/language.js';
import { say } from './words/messages.js';
import { createTraceFile } from './analysis/trace-file.js';

performance.mark('valkaron-modules-evaluated');

// The program's c:\temp\coords.dat in the file store.
const COORDS_FILE = 'c:\\temp\\coords.dat';

const elements = {
  terminal: document.getElementById('terminal'),
  ending: document.getElementById('ending'),
  status: document.getElementById('status'),
  download: document.getElementById('download'),
  downloadTrace: document.getElementById('download-trace'),
  playAgain: document.getElementById('play-again'),
  loading: document.getElementById('loading'),
  openCoords: document.getElementById('open-coords'),
  mapFigure: document.getElementById('map-figure'),
};

const files = new Map();
const programConsole = createConsole(elements.terminal);
// The console is made but not yet in the page, and nothing on the page has
// changed: a moment (50 ms at most) for the first run to reach its prompt.
// With nothing to draw, the browser hands the page the run's messages as
// soon as they come, and the page is set up, takes the run and shows the
// banner and the prompt in that same task.
await firstRunWaiting(50);
connectInputLine(document, programConsole);
const state = {
  terminal: programConsole.terminal,
  files,
  runs: 0,
  running: false,
  // Whether the run has read a line: a run that has is in progress.
  answered: false,
  exitStatus: null,
  // Whether the run's coords.dat has been downloaded since it was written.
  coordsSaved: true,
  // Milliseconds from the start of the page's loading to the first time
  // the program waited for input, and to the last time.
  firstPromptMs: null,
  promptMs: null,
  // Where the program runs: 'worker', or 'page' in a browser that cannot
  // start one.
  programThread: null,
  // Resolves once the pictures have drawn everything reported so far.
  drawn: () => loadPictures().then((pictures) => pictures.drawn()),
};
window.valkaron = state;

// The pictures, once their modules have loaded.
let pictures = null;
let picturesLoading = null;
const waiting = [];

function loadPictures() {
  picturesLoading ??= import('./pictures/pictures.js').then(({ createPictures }) => {
    pictures = createPictures(document, { newWorker: functionsWorker });
    for (const call of waiting.splice(0)) call(pictures);
    return pictures;
  });
  return picturesLoading;
}

// Hands something to the pictures once they have loaded, without loading
// them sooner.
function whenPictures(call) {
  if (pictures !== null) call(pictures);
  else waiting.push(call);
}

// Hands something to the pictures now, or as soon as they have loaded.
function toPictures(call) {
  if (pictures !== null) call(pictures);
  else {
    waiting.push(call);
    loadPictures();
  }
}

function whenIdle(task) {
  if ('requestIdleCallback' in window) requestIdleCallback(task, { timeout: 2000 });
  else setTimeout(task, 200);
}

programConsole.onWait(() => {
  state.promptMs = performance.now();
  elements.loading.hidden = true;
  if (state.firstPromptMs === null) {
    state.firstPromptMs = performance.now();
    performance.mark('valkaron-first-prompt');
    // The terminal parses what it is written in a task of its own, which
    // the browser would run after drawing the page: the first prompt is
    // parsed into its buffer now, and the first frame draws it.
    programConsole.parsed(() => performance.mark('valkaron-prompt-in-buffer'));
    programConsole.parseNow();
    whenIdle(() => {
      programConsole.measureCharacters();
      loadPictures();
      // The first Blob a page makes costs more than the next ones: made
      // now, it spares the first pass's rows that cost.
      new Blob(['\n']);
    });
  }
});

// A coordinates file chosen, or dropped on the map, goes to the map.
elements.openCoords.addEventListener('change', () => {
  const file = elements.openCoords.files[0];
  elements.openCoords.value = '';
  if (file) toPictures((p) => p.open(file));
});
const dropZone = elements.mapFigure;
dropZone.addEventListener('dragover', (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
  dropZone.classList.add('dropping');
});
dropZone.addEventListener('dragleave', () => dropZone.classList.remove('dropping'));
dropZone.addEventListener('drop', (event) => {
  event.preventDefault();
  dropZone.classList.remove('dropping');
  const file = event.dataTransfer.files[0];
  if (file) toPictures((p) => p.open(file));
});
// A file dropped anywhere else is refused: the browser would open it in
// place of the page, and the run would be lost.
for (const type of ['dragover', 'drop']) {
  window.addEventListener(type, (event) => {
    if (dropZone.contains(event.target)) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'none';
  });
}

// Leaving the page while a run is in progress (it has read a line and not
// ended), or before its coords.dat has been downloaded, asks first.
window.addEventListener('beforeunload', (event) => {
  if ((state.running && state.answered) || !state.coordsSaved) {
    event.preventDefault();
    event.returnValue = '';
  }
});
elements.download.addEventListener('click', () => {
  state.coordsSaved = true;
});

// A download link for the Blob `content`, or none when there is nothing to
// offer.
function offer(link, content) {
  if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
  if (content !== undefined) {
    link.href = URL.createObjectURL(content);
    link.hidden = false;
  } else {
    link.removeAttribute('href');
    link.hidden = true;
  }
}

// The sentence in #status, kept to be said again in another language.
let ended = null;
function sayEnding() {
  if (ended) elements.status.textContent = say(...ended);
}

startLanguage(document, () => {
  sayEnding();
  whenPictures((p) => p.relanguage());
});

function showEnding(status) {
  const keys = { 0: 'page.complete', 4: 'page.failure' };
  ended = [keys[status] ?? 'page.ended', { status: String(status) }];
  sayEnding();
  const coords = files.get(COORDS_FILE);
  offer(elements.download, coords && new Blob([coords], { type: 'application/octet-stream' }));
  state.coordsSaved = !coords || coords.length === 0;
  const trace = state.traceCsv();
  offer(elements.downloadTrace, trace.size > 0 ? trace : undefined);
  elements.ending.hidden = false;
  elements.playAgain.focus();
}

// A pass's trace: its rows go to trace.csv, kept a piece at a time in
// tasks of their own after the program's; its values go to the pictures
// (which keep only the pass they show).
const traceFile = createTraceFile();

function keepRowsLater() {
  if (traceFile.keepPiece()) setTimeout(keepRowsLater, 0);
}

function onTrace(trace) {
  if (!traceFile.waiting()) setTimeout(keepRowsLater, 0);
  traceFile.add(trace);
  trace.csv = null;
  toPictures((p) => p.onTrace(trace));
}

// trace.csv of the run so far.
state.traceCsv = () => traceFile.whole();

async function play() {
  elements.ending.hidden = true;
  state.running = true;
  state.answered = false;
  state.exitStatus = null;
  traceFile.clear();
  state.runs += 1;
  programConsole.start();
  if (pictures !== null || waiting.length > 0) toPictures((p) => p.reset());
  let status;
  try {
    status = await runProgram({
      write: programConsole.write,
      readLine: async (max) => {
        const line = await programConsole.readLine(max);
        state.answered = true;
        return line;
      },
      files,
      started: (module, thread) => {
        state.programThread = thread;
        whenPictures((p) => p.started(module));
      },
      onTrace,
      onPass: (report, f, g) => toPictures((p) => p.onPass(report, f, g)),
      onCoordinates: (sets, f) => toPictures((p) => p.onCoordinates(sets, f)),
    });
  } catch (error) {
    elements.loading.hidden = true;
    ended = ['page.couldNotRun', { error: error.message }];
    sayEnding();
    elements.ending.hidden = false;
    state.running = false;
    throw error;
  }
  programConsole.stop();
  state.running = false;
  state.exitStatus = status;
  showEnding(status);
}

elements.playAgain.addEventListener('click', () => {
  play();
});

// The first run, with all that it has posted (see above).
play();
