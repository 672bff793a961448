// Extended-precision helpers shared by the model and the finders: the
// long double type that holds every intermediate, and the built-in
// exponential and real power as the system uses them (computed in extended
// precision on a double argument, result rounded to double).
#pragma once

#include <cmath>

namespace valkaron {

using ext = long double;

// exp of a double argument; the result is rounded to double.
inline double xexp(double arg) { return static_cast<double>(std::exp(static_cast<ext>(arg))); }

// Real power of double base and exponent; a negative base with a
// non-integral exponent gives NaN. The result is rounded to double.
inline double xpow(double base, double exponent) {
  return static_cast<double>(std::pow(static_cast<ext>(base), static_cast<ext>(exponent)));
}

}  // namespace valkaron
