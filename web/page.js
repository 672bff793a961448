// The page: the console and the input line under it, one run of the
// program after another, what the page offers when a run has ended (its
// exit status, the coordinates file to download, Play again), and the
// pictures beside the console, drawn from what the program reports.
// window.valkaron exposes the terminal and the run's state to tests and to
// the browser's console.
// program.js first: it starts compiling the program while the terminal's
// module is still being evaluated.
import { runProgram } from './program.js';
import { createConsole } from './terminal.js';
import { connectInputLine } from './input-line.js';
import { createPictures } from './pictures.js';
import { traceCsv } from './trace.js';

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
};

const files = new Map();
const programConsole = createConsole(elements.terminal);
connectInputLine(document, programConsole);
const pictures = createPictures(document);
const state = {
  terminal: programConsole.terminal,
  files,
  // The traces of the run's passes, in order.
  traces: [],
  runs: 0,
  running: false,
  exitStatus: null,
  // Milliseconds from the start of the page's loading to the first time
  // the program waited for input.
  firstPromptMs: null,
};
window.valkaron = state;

programConsole.onWait(() => {
  elements.loading.hidden = true;
  if (state.firstPromptMs === null) {
    state.firstPromptMs = performance.now();
    performance.mark('valkaron-first-prompt');
  }
});

// A download link for `content`, or none when there is nothing to offer.
function offer(link, content, type) {
  if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
  if (content !== undefined) {
    link.href = URL.createObjectURL(new Blob([content], { type }));
    link.hidden = false;
  } else {
    link.removeAttribute('href');
    link.hidden = true;
  }
}

function showEnding(status) {
  const names = { 0: 'The run is complete', 4: 'The run ended with a failure report' };
  elements.status.textContent = `${names[status] ?? 'The run ended'} (exit status ${status}).`;
  offer(elements.download, files.get(COORDS_FILE), 'application/octet-stream');
  offer(elements.downloadTrace, state.traces.length > 0 ? traceCsv(state.traces) : undefined, 'text/csv');
  elements.ending.hidden = false;
  elements.playAgain.focus();
}

async function play() {
  elements.ending.hidden = true;
  state.running = true;
  state.exitStatus = null;
  state.traces = [];
  state.runs += 1;
  programConsole.start();
  pictures.reset();
  let status;
  try {
    status = await runProgram({
      write: programConsole.write,
      readLine: programConsole.readLine,
      files,
      onTrace: (trace) => {
        state.traces.push(trace);
        pictures.onTrace(trace);
      },
      onPass: pictures.onPass,
      onCoordinates: pictures.onCoordinates,
    });
  } catch (error) {
    elements.loading.hidden = true;
    elements.status.textContent = `The program could not run: ${error.message}`;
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

play();
