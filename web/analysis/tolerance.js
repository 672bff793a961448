// Whether a pass is accepted is the program's answer: each pass's report
// carries it (`accepted`), and the page takes it from there. Where the page
// tells which of a rejected pass's two differences is off, it judges one
// difference itself, and does so by the program's own test, mirrored here:
// a difference counts as below the tolerance unless it is at least the
// tolerance, so a difference that is not a number counts as below. (The
// program takes the difference in its wider floating type; in doubles it
// may round, which matters only for a difference within rounding of the
// tolerance.)

// Whether `value` lies at least `tolerance` from the third result `third`.
export function offByTolerance(value, third, tolerance) {
  return Math.abs(value - third) >= tolerance;
}
