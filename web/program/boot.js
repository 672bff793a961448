// Starts the program's first run as soon as the page begins to load, in a
// worker of its own, while the page's modules are still on their way.
//
// The worker's script (worker.js) comes with the page, as the text
// of script[data-file="program/worker.js"], and the worker (named
// 'first-run') is started from a Blob of it: it starts with no request of
// its own. Ahead of the script the Blob says where the program is: the
// bytes that the single-file page carries (gzip, in base64, in
// script[data-file="valkaron.wasm"]), or else valkaron.wasm beside the
// page, which the worker fetches. It compiles the program, runs it up to
// its first prompt, posts all the run's messages up to it at once, then
// hands the compiled module to the page. Nothing on the way waits for the
// page's own thread, which is busy with the page's modules: a message to a
// worker that has not yet started waits for that thread, so none is sent.
//
// For the page's modules (runs.js):
//   window.valkaronProgram       a Promise of the compiled module, which
//                                rejects when the worker cannot hand it
//                                over (the page then compiles its own)
//   window.valkaronWorkerSource  a Promise of the worker script's text,
//                                from which the page starts its other
//                                workers (none where the page carries
//                                no such script)
//   window.valkaronFirstRun      the run, until the page takes it:
//     worker    the worker
//     messages  what it has posted so far, in order
//     failure   the message of its first error, or null
//     waiting   a Promise that resolves once the run waits for its first
//               line, or has ended or failed before it
(() => {
  let settle;
  const program = new Promise((resolve, reject) => {
    settle = { resolve, reject };
  });
  window.valkaronProgram = program;
  // The page compiles its own where this fails.
  program.catch(() => {});

  const carried = (name) => document.querySelector(`script[data-file="${name}"]`);
  const wasm = carried('valkaron.wasm');
  const script = carried('program/worker.js');
  const refuse = (why) => settle.reject(new Error(why));
  if (script === null) {
    // The page runs the program on its own thread.
    refuse('the page carries no worker script');
    return;
  }
  window.valkaronWorkerSource = Promise.resolve(script.textContent);
  if (typeof Worker !== 'function') {
    refuse('this browser starts no workers');
    return;
  }
  const where = wasm
    ? `self.valkaronProgramText=${JSON.stringify(wasm.textContent)};\n`
    : `self.valkaronProgramUrl=${JSON.stringify(new URL('valkaron.wasm', document.baseURI).href)};\n`;
  let worker;
  try {
    worker = new Worker(URL.createObjectURL(new Blob([where, script.textContent], { type: 'text/javascript' })), { name: 'first-run' });
  } catch (error) {
    // The page runs the program on its own thread.
    refuse(`no worker could be started: ${error}`);
    return;
  }
  let waiting;
  const run = {
    worker,
    messages: [],
    failure: null,
    waiting: new Promise((resolve) => {
      waiting = resolve;
    }),
  };
  // The messages in what the worker posted: up to the first read they come
  // in one batch (worker.js).
  const unbatched = (data) => (data.type === 'batch' ? data.messages : [data]);
  // The compiled program, whenever it comes (the page's modules take over
  // onmessage, not this listener).
  worker.addEventListener('message', ({ data }) => {
    for (const message of unbatched(data)) {
      if (message.type === 'compiled') {
        performance.mark('valkaron-program-compiled');
      } else if (message.type === 'module') {
        if (message.module) settle.resolve(message.module);
        else refuse('the worker could not hand over the compiled program');
      } else if (message.type === 'refused') {
        refuse('the worker could not compile the program');
      }
    }
  });
  // What the run posts, kept until the page takes the run. Its batch ends
  // with the first read, or the run's end.
  worker.onmessage = ({ data }) => {
    for (const message of unbatched(data)) {
      if (message.type === 'compiled' || message.type === 'module') continue;
      if (message.type === 'running') performance.mark('valkaron-program-instantiated');
      run.messages.push(message);
    }
    if (data.type === 'batch') waiting();
  };
  worker.addEventListener('messageerror', () => refuse('the compiled program could not be received from the worker'));
  // A worker that fails has no program to hand over, whenever it fails:
  // the page then compiles its own (like the one above, this listener
  // stays when the page takes over onerror with the run). A script that
  // could not be loaded comes with no message.
  const why = (event) => event.message || 'the worker\'s script could not be loaded';
  worker.addEventListener('error', (event) => {
    event.preventDefault();
    refuse(why(event));
  });
  // The run's failure, kept until the page takes the run.
  worker.onerror = (event) => {
    waiting();
    run.failure ??= why(event);
  };
  window.valkaronFirstRun = run;
})();
