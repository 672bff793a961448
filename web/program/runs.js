// Glue to the program's WebAssembly module (valkaron.js and valkaron.wasm,
// built from the same sources as the console program). The module is
// fetched and compiled once; every run instantiates it afresh, in a Worker
// of its own (worker.js), so a run starts from the program's first
// statement with nothing left from the last one, and its computing never
// holds up the page. Where a browser cannot start the worker, the run is
// on the page itself. The program reaches the page only through the host
// object that a run is given:
//   write(bytes)     the console output, one call per record
//   readLine(max)    a Promise of the next typed line (at most max bytes,
//                    CR LF included), empty when the input has ended
//   files            a Map from file name (lower case, '\' between folders)
//                    to bytes: the program's files, kept across runs (the
//                    run's changes are in it whenever the page hears from
//                    the run)
//   started(module, thread)  optional: called once the run has begun, with
//                    a module whose exported functions the page can call
//                    (_valkaron_lexf, _valkaron_halley_g) and where the
//                    program runs, 'worker' or 'page'
//   onPass(report, f)       optional: after each pass of a root stage, the
//                           program's report of it and f, the program's own
//                           function, to sample
//   onCoordinates(sets, f)  optional: after the coordinates section, the
//                           seven coordinate sets, and f
//   onTrace(trace, f, g)    optional: after the three methods of each pass
//                           have run (before onPass of that pass), every
//                           iterate of each; g is Halley's own function;
//                           trace.csv, the pass's rows of trace.csv, is a
//                           string, or a Blob from a run in a worker
// The reports arrive in the order the program makes them, as data; f and g
// are the page's own instance of the module (which never runs the
// program), called at once. A fault in a handler is logged and does not
// stop the program.
import { compileProgramFrom } from './source.js';

// The program on the page's own thread (with the program's glue), loaded
// only when the page needs it: none of it is needed for the first prompt.
const onPage = () => import('./on-page.js');

let compiled = null;
let functions = null;
let functionsLoading = null;
// The next run's worker, started ahead so that its script is ready.
let spare = null;
let workerUrl = null;
let workersRefused = false;

// The compiled module: the one the first run's worker compiled (see
// boot.js), or else one the page compiles itself.
function compileProgram() {
  const own = () => {
    const carried = document.querySelector('script[data-file="valkaron.wasm"]');
    return compileProgramFrom(carried ? { text: carried.textContent } : { url: new URL('valkaron.wasm', import.meta.url) });
  };
  compiled ??= globalThis.valkaronProgram ? globalThis.valkaronProgram.catch(own) : own();
  return compiled;
}

// The page's own instance of the module, for f and g.
function pageFunctions() {
  functionsLoading ??= Promise.all([compileProgram(), onPage()])
    .then(([module, { programFunctions }]) => programFunctions(module))
    .then((loaded) => {
      functions = loaded;
      return loaded;
    });
  return functionsLoading;
}

// The workers' script (worker.js, a classic script), as the page
// carries it (boot.js). Settles once a worker can be started from
// workerUrl, or workers are refused.
const workerScript = (globalThis.valkaronWorkerSource ?? Promise.reject(new Error('the page carries no worker script')))
  .then((text) => {
    workerUrl = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
  })
  .catch((error) => {
    console.warn('the program runs on the page: the worker\'s script is missing:', error);
    workersRefused = true;
  });

function prepareWorker() {
  if (spare !== null || workersRefused || workerUrl === null || typeof Worker === 'undefined') return;
  try {
    spare = new Worker(workerUrl);
  } catch (error) {
    console.warn('the program runs on the page: no worker could be started:', error);
    workersRefused = true;
  }
}

function takeWorker() {
  prepareWorker();
  const worker = spare;
  spare = null;
  return worker;
}

// The first run, which boot.js started with an empty file store as the
// page began to load (see boot.js): it is the page's first run when the
// store is still empty; else it goes.
let firstRun = globalThis.valkaronFirstRun ?? null;
globalThis.valkaronFirstRun = null;

// Resolves once the first run waits for its first line (or has ended), or
// after `ms` at the latest. What the run has posted by then is handled at
// once when the page takes the run, in the same task: its output is in the
// console before the browser next draws the page.
export function firstRunWaiting(ms) {
  if (firstRun === null) return Promise.resolve();
  return Promise.race([firstRun.waiting, new Promise((resolve) => setTimeout(resolve, ms))]);
}

function takeFirstRun(files) {
  const run = firstRun;
  firstRun = null;
  if (run === null) return null;
  if (files.size === 0) return run;
  run.worker.terminate();
  return null;
}

// A worker of its own that serves the program's functions without running
// the program (worker.js), or null where none can be started.
export async function functionsWorker() {
  const [module] = await Promise.all([compileProgram(), workerScript]);
  if (workersRefused || workerUrl === null || typeof Worker === 'undefined') return null;
  try {
    const worker = new Worker(workerUrl);
    worker.postMessage({ type: 'serve', module });
    return worker;
  } catch {
    return null;
  }
}

// Hands a report to its handler with f and g.
function hand(handler, what, { f, g }) {
  try {
    handler?.(what, f, g);
  } catch (error) {
    console.error('the pictures failed:', error);
  }
}

const HANDLERS = { trace: 'onTrace', pass: 'onPass', coordinates: 'onCoordinates' };

// Runs the program once; resolves with its exit status.
export async function runProgram(host) {
  const here = async () => {
    const [module, { runHere }] = await Promise.all([compileProgram(), onPage()]);
    return runHere(host, module, (type, what, fg) => hand(host[HANDLERS[type]], what, fg));
  };
  const early = takeFirstRun(host.files);
  let worker;
  if (early !== null) {
    worker = early.worker;
  } else {
    const module = await compileProgram();
    await workerScript;
    worker = takeWorker();
    if (worker === null) return here();
    try {
      worker.postMessage({ type: 'start', module, files: host.files });
    } catch (error) {
      console.warn('the program runs on the page: it cannot be handed to a worker:', error);
      worker.terminate();
      workersRefused = true;
      return here();
    }
  }
  // The page's own instance, once the program waits for its first line.
  let functionsAsked = false;
  const askFunctions = () => {
    if (functionsAsked) return;
    functionsAsked = true;
    pageFunctions().then((loaded) => host.started?.(loaded.module, 'worker'));
  };

  return new Promise((resolve, reject) => {
    let heard = false;
    // Messages that wait, in order, for the page's f and g.
    let backlog = null;
    const end = () => {
      worker.terminate();
      prepareWorker();
    };
    const refused = (why) => {
      console.warn(`the program runs on the page: ${why}`);
      worker.terminate();
      workersRefused = true;
      here().then(resolve, reject);
    };
    const handle = (message) => {
      switch (message.type) {
        case 'write':
          host.write(message.bytes);
          break;
        case 'read':
          host.readLine(message.max).then((bytes) => worker.postMessage({ type: 'line', bytes }));
          setTimeout(askFunctions, 0);
          break;
        case 'file':
          if (message.bytes === null) host.files.delete(message.name);
          else host.files.set(message.name, message.bytes);
          break;
        case 'trace':
        case 'pass':
        case 'coordinates':
          hand(host[HANDLERS[message.type]], message.what, functions);
          break;
        case 'log':
          (message.error ? console.error : console.log)(message.text);
          break;
        case 'running':
          performance.mark('valkaron-program-instantiated');
          break;
        case 'exit':
          end();
          resolve(message.status);
          break;
        case 'abort':
          end();
          reject(new Error(`the program stopped: ${message.what}`));
          break;
        default:
          break;
      }
    };
    const receive = (message) => {
      if (backlog !== null) {
        backlog.push(message);
      } else if (message.type in HANDLERS && functions === null) {
        backlog = [message];
        pageFunctions().then(() => {
          const waiting = backlog;
          backlog = null;
          waiting.forEach(receive);
        }, reject);
      } else {
        handle(message);
      }
    };
    const take = (data) => {
      // (The first run's messages up to its first read come in one batch:
      // boot.js unpacks it if it comes before the page takes the run.)
      if (data.type === 'batch') {
        data.messages.forEach(take);
        return;
      }
      if (data.type === 'refused') {
        refused('the worker could not take the program');
        return;
      }
      heard = true;
      receive(data);
    };
    const failed = (message) => {
      if (!heard) refused(`the worker failed: ${message}`);
      else {
        end();
        reject(new Error(`the program stopped: ${message}`));
      }
    };
    worker.onmessage = ({ data }) => take(data);
    worker.onerror = (event) => {
      event.preventDefault();
      failed(event.message || 'its script could not be loaded');
    };
    // What the first run posted before the page took it (boot.js has
    // marked its instantiation already).
    if (early !== null) {
      for (const data of early.messages) if (data.type !== 'running') take(data);
      if (early.failure !== null) failed(early.failure);
    }
  });
}

compileProgram();
