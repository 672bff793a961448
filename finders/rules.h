// The test predicates shared by the root finders. A less-than test with a
// NaN operand counts as true, and so does a test for equality with 0 on a
// NaN; the bisection sign test is the one ordinary IEEE comparison.
#pragma once

#include <cstdint>
#include <limits>

#include "model/xmath.h"

namespace valkaron::rules {

// a < b, where a NaN on either side counts as true.
inline bool below(ext a, ext b) { return !(a >= b); }

// v == 0, where a NaN counts as 0.
inline bool is_zero(double v) { return !(v < 0.0 || v > 0.0); }

// The sign test of the bisection: the product of the two values is formed
// in extended precision, where a product of two nonzero doubles neither
// underflows nor overflows; NaN counts as false.
inline bool opposite_signs(double a, double b) { return static_cast<ext>(a) * b < 0; }

// The limit test COUNTER > MAXITS of a finder whose caller passes the limit.
// A 4-byte counter cannot count past its maximum, so the loop also stops
// there instead of wrapping round and running on without end.
inline bool limit_reached(std::int32_t counter, std::int32_t maxits) {
  return counter > maxits || counter == std::numeric_limits<std::int32_t>::max();
}

}  // namespace valkaron::rules
