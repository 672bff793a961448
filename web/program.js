// Glue to the program's WebAssembly module (valkaron.js and valkaron.wasm,
// built from the same sources as the console program). The module is
// fetched and compiled once; every run instantiates it afresh, so a run
// starts from the program's first statement with nothing left from the
// last one. The program reaches the page only through the host object
// that a run is given:
//   write(bytes)     the console output, one call per record
//   readLine(max)    a Promise of the next typed line (at most max bytes,
//                    CR LF included), empty when the input has ended
//   files            a Map from file name (lower case, '\' between folders)
//                    to bytes: the program's files, kept across runs
//   started(module)  optional: called once the run's module is ready, so
//                    the page can call the functions it exports
//   onPass(report, f)       optional: after each pass of a root stage, the
//                           program's report of it and f, the program's own
//                           function, to sample
//   onCoordinates(sets, f)  optional: after the coordinates section, the
//                           seven coordinate sets, and f
//   onTrace(trace, f, g)    optional: after the three methods of each pass
//                           have run (before onPass of that pass), every
//                           iterate of each; g is Halley's own function
// The reports arrive while the program runs; a fault in a handler is
// logged and does not stop the program.
import createValkaron from './valkaron.js';

let compiled = null;
let instantiated = false;

// The compiled module: the one boot.js began to compile as the page
// loaded, or else valkaron.wasm beside this module, compiled on first use.
function compileProgram() {
  compiled ??=
    globalThis.valkaronProgram ?? WebAssembly.compileStreaming(fetch(new URL('valkaron.wasm', import.meta.url)));
  return compiled;
}

compileProgram();

// Runs the program once; resolves with its exit status.
export async function runProgram(host) {
  const module = await compileProgram();
  return new Promise((resolve, reject) => {
    // The module object itself: the module adds its exports to it, and the
    // program's watcher calls its onValkaron... functions.
    const program = {
      host: { ...host, exit: resolve },
      onValkaronPass: (report) => hand(host.onPass, report),
      onValkaronCoordinates: (sets) => hand(host.onCoordinates, sets),
      onValkaronTrace: (trace) => hand(host.onTrace, trace),
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((instance) => {
          if (!instantiated) {
            instantiated = true;
            performance.mark('valkaron-program-instantiated');
          }
          receive(instance, module);
        }, reject);
        return {};
      },
      // The module is instantiated above, so the file is never fetched.
      locateFile: (name) => name,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort: (what) => reject(new Error(`the program stopped: ${what}`)),
    };
    // f at x as the program computes it, exported by the module.
    const f = (x) => program._valkaron_lexf(x);
    // Halley's g(x) = 5e^(-x^2) - 1 as the program computes it.
    const g = (x) => program._valkaron_halley_g(x);
    const hand = (handler, what) => {
      try {
        handler?.(what, f, g);
      } catch (error) {
        console.error('the pictures failed:', error);
      }
    };
    createValkaron(program).then((instance) => host.started?.(instance), reject);
  });
}
