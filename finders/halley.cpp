// Halley's iteration on g(x) = 5*exp(-x^2) - 1, with
//   g'(x) = -((x*10)*e), g''(x) = ((x*x)*20 - 10)*e, e = exp(-(x*x)),
//   x <- x - ((g*2)*g') / ((g'*g')*2 - g*g'').
// Stops when the count of earlier iterations exceeds HALLEY_MAXITS or the
// step is below HALLEY_STEP (finders/finders.h). The exponential is
// evaluated once per iteration.
#include <cmath>
#include <cstdint>

#include "finders/finders.h"
#include "finders/rules.h"
#include "watcher/watcher.h"
#include "xmath/xmath.h"

namespace valkaron {

namespace {

// g, g' and g'' at x, each rounded to double as it is stored.
struct HalleyValues {
  double F;
  double FP1;
  double FP2;
};

HalleyValues halley_values(double X) {
  const ext x = X;
  const ext e = xexp(static_cast<double>(-(x * x)));
  return {static_cast<double>(e * 5 - 1), static_cast<double>(-((x * 10) * e)),
          static_cast<double>(((x * x) * 20 - 10) * e)};
}

// The loop, with or without reports to the iterate watcher.
template <bool WATCHED>
double halley(double X) {
  constexpr std::int32_t MAXITS = finder_constants::HALLEY_MAXITS;
  constexpr double TOLERANCE = finder_constants::HALLEY_STEP;

  std::int32_t COUNTER = 0;
  double XN[2] = {X, 0.0};
  for (;;) {
    // g, g' and g'' once in each earlier iteration.
    if constexpr (WATCHED) watch::before_update(COUNTER, COUNTER, COUNTER);
    const auto [F, FP1, FP2] = halley_values(XN[0]);
    const ext n = (static_cast<ext>(F) * 2) * FP1;
    const ext d = (static_cast<ext>(FP1) * FP1) * 2 - static_cast<ext>(F) * FP2;
    XN[1] = static_cast<double>(static_cast<ext>(XN[0]) - n / d);
    if constexpr (WATCHED) watch::iterate(XN[1]);
    const bool limit = COUNTER > MAXITS;
    const bool step = rules::below(ext_fabs(static_cast<ext>(XN[0]) - XN[1]), TOLERANCE);
    // g, g' and g'' once in each iteration, from one exponential.
    const std::int32_t evaluations = COUNTER + 1;
    if (watch::stops<WATCHED>(stop_test::held(limit, stop_test::LIMIT) |
                                  stop_test::held(step, stop_test::STEP),
                              evaluations, evaluations, evaluations))
      break;
    ++COUNTER;
    XN[0] = XN[1];
  }
  const double ROOT = XN[1];
  return ROOT;
}

}  // namespace

double HALLEY_G(double x) { return halley_values(x).F; }

double HALLEYSMETHOD(double X) {
  return watch::either([&](auto watched) { return halley<decltype(watched)::value>(X); });
}

}  // namespace valkaron
