// The quotients of the rearranged sextics, (t0 + t1 + ... ) / divisor with
// terms c*x^p added from the left, as the extended type evaluates them
// (x^p by repeated multiplication from the left, every product, sum and
// the quotient rounded to 64 bits) and then rounded to double: a fast path
// in double arithmetic where its error bound decides that rounding, and the
// procedure's own extended evaluation elsewhere.
#pragma once

#include "model/xmath.h"

namespace valkaron::poly {

// c * x^p; c = 1 stands for x^p itself (no product), p = 0 for the
// constant c.
struct Term {
  double coef;
  int power;  // 0..6
};

// The numerators of g1, g4 and g5, in the order of their additions, with
// the sign of each term in its coefficient.
struct Quotient {
  Term terms[6];
  double divisor, inverse;           // inverse: 1 / divisor, rounded
  double (*evaluate_ext)(double X);  // the extended evaluation
};

// The fast path, open to the tests: false when the rounding is not decided
// or X lies outside [2^-60, 2^60] in magnitude.
bool quotient_fast(double X, const Quotient& q, double* out);

// The quotient at X, rounded to double. Where the extended type is the
// hardware's, its evaluation costs less than the fast path and is taken
// throughout.
inline double quotient(double X, const Quotient& q) {
#if !VALKARON_EXT_HARDWARE
  double r;
  if (quotient_fast(X, q, &r)) return r;
#endif
  return q.evaluate_ext(X);
}

}  // namespace valkaron::poly
