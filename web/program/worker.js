// One run of the program in a Worker of its own, so that its computing
// never holds up the page. The page (runs.js) starts the run with
//   {type: 'start', module, files}
// (the compiled WebAssembly.Module and the file store, a Map) and answers
// each read with {type: 'line', bytes}. The worker posts, in the order the
// program does things:
//   {type: 'write', bytes}            a record of console output
//   {type: 'read', max}               the program waits for a typed line
//   {type: 'file', name, bytes}       a file as it now is (bytes null once
//                                     deleted), posted before anything else
//                                     that follows its change, so the page's
//                                     store is the program's whenever the
//                                     page hears from the run
//   {type: 'trace' | 'pass' | 'coordinates', what}   the observer's reports
//                                     (a trace's csv as a Blob)
//   {type: 'log', text, error}        the runtime's own messages
//   {type: 'running'}                 the program's module is instantiated
//   {type: 'exit', status}            the program has ended
//   {type: 'abort', what}             the program could not run on
//   {type: 'refused'}                 the start could not be received (a
//                                     browser that cannot pass the compiled
//                                     module to a worker): the page runs
//                                     the program itself
// The first run's worker, named 'first-run' (boot.js), is sent nothing to
// start. It compiles the program itself (first-run.js) and runs it
// with an empty file store; where it cannot compile the program it posts
// {type: 'refused'}.
// Up to the program's first read (or its end), what it would post goes in
// one message, which the page handles in one task (one message at a time,
// the browser may draw the page between any two of them before the prompt
// is in the console), and the compiled module follows it:
//   {type: 'batch', messages}          in order: {type: 'compiled'} once
//                                      the program is compiled, then the
//                                      run's messages up to that read
//   {type: 'module', module}           the compiled module for the page
//                                      (null where it cannot be posted)
// A worker may serve the program's functions instead, never running it:
//   {type: 'serve', module}            instantiates the module
//   {type: 'from-guess', row, xs}      answered with {type: 'results',
//                                      results}: the result of the method
//                                      in row `row` of the method table
//                                      from each start in xs (Float64Arrays),
//                                      or with {type: 'refused'} when the
//                                      module cannot be instantiated
// The page bundles this module, with the program's glue, as a classic
// script that the page carries as text (bundle/page-build.mjs), and starts every
// worker from a Blob URL of it, which works served and from a file opened
// from disk alike; the first run's worker is started by boot.js as the
// page begins to load.
// (first-run.js first: the first run's compiling starts before the
// program's glue is evaluated.)
import { firstProgram } from './first-run.js';
import createValkaron from './valkaron.js';

const files = new Map();
const changed = new Set();
let lineWanted = null;

// The first run's messages held for its batch (with what they transfer),
// or null once it has gone; the compiled module, to go after it.
let held = null;
let handOver = null;

function send(message, transfer = []) {
  if (held === null) {
    self.postMessage(message, transfer);
    return;
  }
  held.messages.push(message);
  held.transfer.push(...transfer);
  if (['read', 'exit', 'abort', 'refused'].includes(message.type)) sendHeld();
}

function sendHeld() {
  const { messages, transfer } = held;
  held = null;
  self.postMessage({ type: 'batch', messages }, transfer);
  if (handOver === null) return;
  const module = handOver;
  handOver = null;
  try {
    self.postMessage({ type: 'module', module });
  } catch {
    self.postMessage({ type: 'module', module: null });
  }
}

function post(message, transfer = []) {
  for (const name of changed) send({ type: 'file', name, bytes: files.get(name) ?? null });
  changed.clear();
  send(message, transfer);
}

// The store as the program's file services use it; every change is noted
// for the page. A file's bytes are never changed in place (a write makes
// new ones), so those posted stay as they were.
const store = {
  get: (name) => files.get(name),
  set(name, bytes) {
    files.set(name, bytes);
    changed.add(name);
  },
  delete(name) {
    files.delete(name);
    changed.add(name);
  },
};

// The buffers of a trace's values, handed over rather than copied.
function traceBuffers(trace) {
  const buffers = [];
  for (const m of trace.methods) {
    for (const values of [m.start, m.iterates, m.fx, m.low, m.high, m.g, m.evaluationsByStep]) if (values) buffers.push(values.buffer);
  }
  return buffers;
}

// The program's module instantiated from the compiled module with the
// module object's `fields`; fail(what) hears of a failure, instantiated()
// of the instance's coming.
function instantiate(module, fields, fail, instantiated = () => {}) {
  return createValkaron({
    ...fields,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => {
        instantiated();
        receive(instance, module);
      }, fail);
      return {};
    },
    locateFile: (name) => name,
    print: (text) => post({ type: 'log', text, error: false }),
    printErr: (text) => post({ type: 'log', text, error: true }),
    onAbort: fail,
  });
}

function start({ module, files: given }) {
  for (const [name, bytes] of given) files.set(name, bytes);
  const abort = (what) => post({ type: 'abort', what: String(what) });
  const fields = {
    host: {
      write: (bytes) => post({ type: 'write', bytes }, [bytes.buffer]),
      readLine: (max) =>
        new Promise((resolve) => {
          lineWanted = resolve;
          post({ type: 'read', max });
        }),
      files: store,
      exit: (status) => post({ type: 'exit', status }),
    },
    onValkaronPass: (what) => post({ type: 'pass', what }),
    // The pass's rows of trace.csv go as a Blob, made here: the page keeps
    // them without turning their text into bytes itself.
    onValkaronTrace: (what) => post({ type: 'trace', what: { ...what, csv: new Blob([what.csv]) } }, traceBuffers(what)),
    onValkaronCoordinates: (what) => post({ type: 'coordinates', what }),
  };
  instantiate(module, fields, abort, () => post({ type: 'running' })).catch(abort);
}

let served = null;

function serve({ module }) {
  served = new Promise((resolve, reject) => {
    instantiate(module, { noInitialRun: true }, reject).then(resolve, reject);
  });
}

async function fromGuess({ row, xs }) {
  try {
    const instance = await served;
    const results = new Float64Array(xs.length);
    for (let i = 0; i < xs.length; i++) results[i] = instance._valkaron_from_guess(row, xs[i]);
    post({ type: 'results', results }, [results.buffer]);
  } catch (error) {
    post({ type: 'log', text: `the program's functions failed: ${error}`, error: true });
    self.postMessage({ type: 'refused' });
  }
}

self.onmessageerror = () => self.postMessage({ type: 'refused' });

self.onmessage = ({ data }) => {
  if (data.type === 'start') {
    start(data);
  } else if (data.type === 'serve') {
    serve(data);
  } else if (data.type === 'from-guess') {
    fromGuess(data);
  } else if (data.type === 'line') {
    const resolve = lineWanted;
    lineWanted = null;
    resolve?.(data.bytes);
  }
};

// The first run: compiled here (first-run.js), so that nothing waits
// for the page.
if (firstProgram !== null) {
  held = { messages: [], transfer: [] };
  firstProgram.then(
    (module) => {
      handOver = module;
      send({ type: 'compiled' });
      start({ module, files: new Map() });
    },
    (error) => {
      post({ type: 'log', text: `the program could not be compiled: ${error}`, error: true });
      send({ type: 'refused' });
    },
  );
}
