// A stand-in for the program's f in plain double arithmetic, for the Node
// unit tests of the picture code only: the program's f comes with its
// WebAssembly module, which the page loads in a browser, and the Node build
// of the program exports nothing, so these tests cannot have the real one.
// The page and the Chromium tests use the program's own f. Same formula and
// single-precision constants, so the same roots to about 1e-9 as those the
// page finds in the program's f (roots.js).
const k = Math.fround(0.004);
const m = Math.fround(0.0005);
const c5 = Math.fround(54.42192921);
const c4 = Math.fround(13.9104024);
const c3 = Math.fround(914.7130216);
const c2 = Math.fround(502.4509845);
const c1 = Math.fround(3846.144357);
const c0 = Math.fround(4190.026545);

// x^2 to x^6.
function powers(x) {
  const x2 = x * x;
  const x3 = x2 * x;
  const x4 = x3 * x;
  const x5 = x4 * x;
  return { x2, x3, x4, x5, x6: x5 * x };
}

// A stand-in for Halley's own function g, a factor of f.
export const standInG = (x) => Math.exp(-x * x) * 5 - 1;

export function standInF(x) {
  const { x2, x3, x4, x5, x6 } = powers(x);
  const f1 = Math.exp(-(x2 * k)) * m;
  const f3 = x6 - x5 * c5 - x4 * c4 + x3 * c3;
  const f4 = x2 * c2 - x * c1 - c0;
  return f1 * standInG(x) * (f3 + f4);
}

// A stand-in for the first polynomial procedure, x + Q(x)/E, with the
// sextic's coefficients in full double precision: its sign against x is
// the sign of Q, whose roots are the polynomial procedures' fixed points.
export function standInPoly1(x) {
  const { x2, x3, x4, x5, x6 } = powers(x);
  return (x6 - x5 * 54.42192921 - x4 * 13.9104024 + x3 * 914.7130216 + x2 * 502.4509845 - 4190.026545) / 3846.144357;
}
