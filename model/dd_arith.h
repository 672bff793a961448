// Error-free transformations in double arithmetic for the fast paths of exp
// and pow: exact sums and products as unevaluated pairs of doubles
// (Dekker's split with 2^27+1, no fused multiply-add), and the test that
// decides the double rounding of the extended result from such a pair.
//
// Every operation is one IEEE binary64 operation rounded to nearest, so the
// results are the same on every system whose doubles are evaluated in
// double precision (no excess precision, no contraction into fused
// multiply-adds: the build passes -ffp-contract=off).
#pragma once

#include <cfloat>

namespace valkaron::xmath::dd {

static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in double precision");

// hi + lo.
struct dpair {
  double hi, lo;
};

// a + b exactly as s + err.
inline dpair two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly as s + err when |a| >= |b| or a is zero.
inline dpair fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a split into two halves of at most 26 significant bits each, a = hi + lo
// (|a| below 2^995, so that the scaled value stays finite).
inline dpair split(double a) {
  constexpr double splitter = 134217729.0;  // 2^27 + 1
  const double c = splitter * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly as p + err, when neither the product nor the partial
// products underflow (otherwise err is off by a few units of 2^-1074).
inline dpair two_prod(double a, double b) {
  const double p = a * b;
  const dpair as = split(a);
  const dpair bs = split(b);
  return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

// a * a exactly as p + err, with the same condition.
inline dpair two_square(double a) {
  const double p = a * a;
  const dpair as = split(a);
  return {p, ((as.hi * as.hi - p) + (as.hi + as.hi) * as.lo) + as.lo * as.lo};
}

// The double rounding of a value v known to lie within `margin` of hi + lo,
// after v is rounded to a 64-bit significand: when both ends of
// [hi + lo - margin, hi + lo + margin] round to the same double, so does
// every value in between (rounding is monotone), and that double is the
// answer. `margin` covers the error of hi + lo, the reach of the 64-bit
// rounding (half a unit in its last place, at most 2^-64 |v|) and the
// rounding of lo -+ margin; it must be small beside hi. Returns false when
// the ends round apart.
inline bool decided(double hi, double lo, double margin, double* out) {
  const double low = hi + (lo - margin);
  const double high = hi + (lo + margin);
  if (low != high) return false;
  *out = low;
  return true;
}

}  // namespace valkaron::xmath::dd
