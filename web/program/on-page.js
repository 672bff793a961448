// The program's module on the page's own thread: the page's instance of
// it, which never runs the program and gives the pictures f and g to call
// at once, and a whole run of the program on the page, for a browser that
// cannot run it in a Worker.
import createValkaron from './valkaron.js';

// The module object for createValkaron: instantiated from the compiled
// module (the file is never fetched), with the runtime's messages logged.
function moduleObject(module, fields) {
  return {
    ...fields,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then(
        (instance) => receive(instance, module),
        (error) => fields.onAbort?.(error),
      );
      return {};
    },
    locateFile: (name) => name,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
}

// The page's own instance: {f, g, module}, with f at x and Halley's
// g(x) = 5e^(-x^2) - 1 as the program computes them.
export async function programFunctions(module) {
  const instance = await createValkaron(moduleObject(module, { noInitialRun: true }));
  return {
    f: (x) => instance._valkaron_lexf(x),
    g: (x) => instance._valkaron_halley_g(x),
    module: instance,
  };
}

// Runs the program once on the page's thread; resolves with its exit
// status. `hand(type, what, program)` takes the observer's reports.
export function runHere(host, module, hand) {
  return new Promise((resolve, reject) => {
    // The module object itself: the module adds its exports to it, and the
    // program's observer calls its onValkaron... functions.
    const program = moduleObject(module, {
      host: { ...host, exit: resolve },
      onValkaronPass: (what) => hand('pass', what, functions),
      onValkaronCoordinates: (what) => hand('coordinates', what, functions),
      onValkaronTrace: (what) => hand('trace', what, functions),
      onAbort: (what) => reject(new Error(`the program stopped: ${what}`)),
    });
    const functions = {
      f: (x) => program._valkaron_lexf(x),
      g: (x) => program._valkaron_halley_g(x),
      module: program,
    };
    createValkaron(program).then((instance) => {
      performance.mark('valkaron-program-instantiated');
      host.started?.(instance, 'page');
    }, reject);
  });
}
