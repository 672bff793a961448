// The test predicates shared by the root finders. A less-than test with a
// NaN operand counts as true, and so does a test for equality with 0 on a
// NaN; the bisection sign test is the one ordinary IEEE comparison.
#pragma once

#include <cstdint>
#include <limits>

#include "watcher/watcher.h"
#include "xfloat/xfloat.h"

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

// The stop of a loop on f alone with a caller's limit (the bisection, the
// secant method): the limit test and the loop's own stop tests that held
// (`tests`, as stop_test bits), reported with the evaluations of f.
template <bool WATCHED>
inline bool caller_limit_stops(std::int32_t counter, std::int32_t maxits, std::uint32_t tests,
                               std::int32_t evaluations) {
  const bool limit = limit_reached(counter, maxits);
  return watch::stops<WATCHED>(stop_test::held(limit, stop_test::LIMIT) | tests, evaluations, 0, 0);
}

}  // namespace valkaron::rules
