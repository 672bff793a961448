// Bisection of [X0, X1] (either order): midpoint m = (a + b)/2; if f(m)*f(a) < 0
// the right end moves to m, otherwise the left end a does. Stops when the
// counter (from 1) exceeds MAXITS, the width is below BISECTION_WIDTH
// (finders/finders.h) or f(m) is 0 (or NaN). Returns the newest midpoint.
//
// LEXF is pure: f(m) is evaluated once per midpoint, and the values at both
// ends are carried over, since a moved end is the previous midpoint. Once
// the ends are neighbouring doubles the midpoint rounds to one of them and
// its value is already known.
#include <cmath>
#include <cstdint>

#include "finders/finders.h"
#include "finders/rules.h"
#include "finders/same_point.h"
#include "model/model.h"
#include "watcher/watcher.h"

namespace valkaron {

namespace {

// The loop, with or without reports to the iterate watcher: a midpoint
// whose value is known costs a few nanoseconds, and the unwatched loop
// spends none of them on the iterate watcher.
template <bool WATCHED>
double bisect(std::int32_t MAXITS, double X0, double X1) {
  constexpr double WIDTH = finder_constants::BISECTION_WIDTH;

  std::int32_t COUNTER = 1;
  double XN[3] = {X0, X1, 0.0};
  double fleft = LEXF(XN[0]);
  std::int32_t evaluations = 1;
  double fright = 0.0;
  bool right_known = false;  // X1 itself is never evaluated
  for (;;) {
    if constexpr (WATCHED) watch::before_update(evaluations, 0, 0);
    XN[2] = static_cast<double>((static_cast<ext>(XN[0]) + XN[1]) / 2);
    double fmid;
    if (rules::same_point(XN[2], XN[0])) {
      fmid = fleft;
    } else if (right_known && rules::same_point(XN[2], XN[1])) {
      fmid = fright;
    } else {
      fmid = LEXF(XN[2]);
      ++evaluations;
    }
    if (rules::opposite_signs(fmid, fleft)) {
      XN[1] = XN[2];
      fright = fmid;
      right_known = true;
    } else {
      XN[0] = XN[2];
      fleft = fmid;
    }
    if constexpr (WATCHED) {
      watch::iterate(XN[2]);
      watch::bracket(XN[0], XN[1]);
    }
    const bool width = rules::below(ext_fabs(static_cast<ext>(XN[0]) - XN[1]), WIDTH);
    const bool zero = rules::is_zero(fmid);
    if (rules::caller_limit_stops<WATCHED>(COUNTER, MAXITS,
                                           stop_test::held(width, stop_test::WIDTH) |
                                               stop_test::held(zero, stop_test::ZERO),
                                           evaluations))
      break;
    ++COUNTER;
  }
  const double ROOT = XN[2];
  return ROOT;
}

}  // namespace

double BISECTIONMETHOD(std::int32_t MAXITS, double X0, double X1) {
  return watch::either([&](auto watched) { return bisect<decltype(watched)::value>(MAXITS, X0, X1); });
}

}  // namespace valkaron
