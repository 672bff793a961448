// Starts the program as soon as the page begins to load, while the page's
// modules are still on their way.
//
// It compiles the program: from valkaron.wasm beside the page, or, in the
// single-file page, from the bytes that it carries (gzip, in base64, in
// script[data-file="valkaron.wasm"], before this script). The page's
// modules take the compiled program from window.valkaronProgram.
//
// It fetches the worker's script, program-worker.js (the single-file page
// carries its text in script[data-file="program-worker.js"]), for the
// page's modules as window.valkaronWorkerSource, a Promise of its text.
//
// And it starts the first run in a worker of its own: served, the worker
// loads program-worker.js itself; in the single file, it is started from
// the text the page carries. The compiled program goes to it as soon as it
// is compiled, so that the program comes up to its first prompt while the
// page sets up its console; nothing on the way waits for the page's own
// thread, which is busy evaluating the page's modules. What the run posts
// is kept until the page's modules take the run (program.js) from
// window.valkaronFirstRun:
//   worker     the worker
//   messages   what it has posted so far, in order
//   failure    the message of its first error, or null
//   ready      a Promise that resolves once the run has been started, and
//              rejects if it could not be
(() => {
  const carried = (name) => document.querySelector(`script[data-file="${name}"]`);

  const wasm = carried('valkaron.wasm');
  let response;
  if (wasm) {
    const text = wasm.textContent.trim();
    const bytes = Uint8Array.fromBase64
      ? Uint8Array.fromBase64(text)
      : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const gzip = new ReadableStream({
      start(controller) {
        controller.enqueue(bytes);
        controller.close();
      },
    });
    const program = gzip.pipeThrough(new DecompressionStream('gzip'));
    response = new Response(program, { headers: { 'Content-Type': 'application/wasm' } });
  } else {
    response = fetch('valkaron.wasm');
  }
  const compiled = WebAssembly.compileStreaming(response).then((module) => {
    performance.mark('valkaron-program-compiled');
    return module;
  });
  window.valkaronProgram = compiled;
  // A failure shows when the page runs the program.
  compiled.catch(() => {});

  const script = carried('program-worker.js');
  const source = script
    ? Promise.resolve(script.textContent)
    : fetch('program-worker.js').then((reply) => {
        if (!reply.ok) throw new Error(`program-worker.js: ${reply.status} ${reply.statusText}`);
        return reply.text();
      });
  window.valkaronWorkerSource = source;
  source.catch(() => {});

  if (typeof Worker !== 'function') return;
  let worker;
  try {
    worker = script
      ? new Worker(URL.createObjectURL(new Blob([script.textContent], { type: 'text/javascript' })))
      : new Worker('program-worker.js');
  } catch {
    // The page runs the program on its own thread.
    return;
  }
  const run = { worker, messages: [], failure: null, ready: null };
  worker.onmessage = ({ data }) => {
    if (data.type === 'running') performance.mark('valkaron-program-instantiated');
    run.messages.push(data);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    // (A script that could not be loaded comes with no message.)
    run.failure ??= event.message || 'the worker\'s script could not be loaded';
  };
  run.ready = compiled.then((module) => worker.postMessage({ type: 'start', module, files: new Map() }));
  run.ready.catch(() => {});
  window.valkaronFirstRun = run;
})();
