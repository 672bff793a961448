// Starts compiling the program as soon as the page begins to load, while
// the page's modules are still on their way: from valkaron.wasm beside the
// page, or, in the single-file page, from the bytes that it carries (gzip,
// in base64, in script[data-file="valkaron.wasm"], before this script).
// The page's modules take the compiled program from
// window.valkaronProgram (program.js).
//
// It also starts the worker that the first run goes to, which takes a
// while to come up: it waits for its script (program-worker.js, which
// comes with the page's modules) as its first message, and runs it.
if (typeof Worker === 'function') {
  try {
    const wait = 'self.onmessage = (event) => { self.onmessage = null; (0, eval)(event.data); };';
    window.valkaronWorker = new Worker(URL.createObjectURL(new Blob([wait], { type: 'text/javascript' })));
  } catch {
    // The page starts one itself, or runs the program on its own thread.
  }
}

(() => {
  const carried = document.querySelector('script[data-file="valkaron.wasm"]');
  let response;
  if (carried) {
    const text = carried.textContent.trim();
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
  window.valkaronProgram = WebAssembly.compileStreaming(response).then((module) => {
    performance.mark('valkaron-program-compiled');
    // Also at hand at once, for the page's modules to start the first run
    // while they are still setting the page up.
    window.valkaronCompiled = module;
    return module;
  });
  // A failure shows when the page runs the program.
  window.valkaronProgram.catch(() => {});
})();
