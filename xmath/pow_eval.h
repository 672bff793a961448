// The fast paths of the roots after their estimate, written once over the
// arithmetic type: the program runs them in double, and
// tests/xmath/tracked_bound_test runs the same source with a type that
// bounds each rounding, to show that each pair is within its error bound
// for every base.
#pragma once

#include "xmath/pair_arith.h"

namespace valkaron::xmath {

// b^(1/4) as y + the returned correction, for y close to it:
// b^(1/4) = y (1 + w)^(1/4) with w = (b - y^4) / y^4, and res / (4b) * y is
// y w/4 to first order. y^2 = y2.hi + y2.lo and y2.hi^2 are exact as pairs,
// and b - y4.hi is exact (the two are within a factor 2).
template <class T>
[[gnu::always_inline]] inline T quarter_correction(T b, T y) {
  const T quarter_inv = 0.25 / b;
  const pair<T> y2 = two_square(y);
  const pair<T> y4 = two_square(y2.hi);
  const T res = (b - y4.hi) - (y4.lo + 2 * y2.hi * y2.lo);
  return (res * quarter_inv) * y;
}

template <class T>
struct FifthEval {
  T lo, w;
};

// z^(1/5) exp(t) as y + lo, for y close to z^(1/5) and a small t, and the
// residual w the caller checks. y^2 and y2.hi^2 are exact as pairs, y^4 * y
// as a pair, and z - y5.hi is exact (the two are within a factor 2).
// z^(1/5) = y (1 + w)^(1/5) = y (1 + w/5 - 2w^2/25 + ...) with
// w = (z - y^5) / y^5, which res / z is to first order; the lo is
// y (w/5 - 2w^2/25) + y t, y (w/5) t left out.
template <class T>
[[gnu::always_inline]] inline FifthEval<T> fifth_correction(T z, T y, T t) {
  const T inv = 1 / z;
  const pair<T> y2 = two_square(y);
  const pair<T> y4 = two_square(y2.hi);
  const T y4lo = y4.lo + 2 * y2.hi * y2.lo;
  const pair<T> y5 = two_prod(y4.hi, y);
  const T res = (z - y5.hi) - (y5.lo + y4lo * y);
  const T w = res * inv;
  return {y * (w * (0.2 - w * 0.08)) + y * t, w};
}

}  // namespace valkaron::xmath
