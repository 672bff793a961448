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
import createValkaron from './valkaron.js';

let compiled = null;

// The compiled module, fetched and compiled on first use.
export function compileProgram() {
  if (compiled === null) {
    const url = new URL('valkaron.wasm', import.meta.url);
    compiled = WebAssembly.compileStreaming(fetch(url));
  }
  return compiled;
}

// The compilation starts as soon as the page loads this module.
compileProgram();

// Runs the program once; resolves with its exit status.
export async function runProgram(host) {
  const module = await compileProgram();
  return new Promise((resolve, reject) => {
    createValkaron({
      host: { ...host, exit: resolve },
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then(
          (instance) => receive(instance, module),
          reject,
        );
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort: (what) => reject(new Error(`the program stopped: ${what}`)),
    }).then((instance) => host.started?.(instance), reject);
  });
}
