// The first run's program, compiled as soon as its worker starts: this
// module comes before the program's glue among the worker's imports, so
// the compiling (beside the worker's thread) begins before the glue is
// evaluated. In the first run's worker (named 'first-run', boot.js), a
// Promise of the compiled module, from self.valkaronProgramText (the bytes
// that the single-file page carries) or else self.valkaronProgramUrl
// (valkaron.wasm beside the page); in any other worker, null.
import { compileProgramFrom } from './source.js';

function compileFirst() {
  const text = self.valkaronProgramText;
  const program = compileProgramFrom(typeof text === 'string' ? { text } : { url: self.valkaronProgramUrl });
  // Its failure is heard where the run is started.
  program.catch(() => {});
  return program;
}

export const firstProgram = self.name === 'first-run' ? compileFirst() : null;
