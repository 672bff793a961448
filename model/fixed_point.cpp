// The fixed-point loop of POLY4 and POLY5: F = g(X0); stop when |X0 - F| is
// at most POLY_TOLERANCE (model/model.h) or NaN, otherwise X0 = F and
// repeat. Returns F.
#include <cmath>
#include <cstdint>

#include "model/model.h"
#include "model/poly.h"
#include "watcher/watcher.h"
#include "xfloat/xfloat.h"

namespace valkaron::poly {

namespace {

// The loop, with or without reports to the iterate watcher.
template <bool WATCHED>
double iterate(double X, double (*g)(double)) {
  double X0 = X;
  std::int32_t evaluations = 0;
  for (;;) {
    if constexpr (WATCHED) watch::before_update(evaluations, 0, 0);
    const double F = g(X0);
    ++evaluations;
    if constexpr (WATCHED) watch::iterate(F);
    // "At most the tolerance, or NaN" is the negation of "greater than it".
    if (!(ext_fabs(static_cast<ext>(X0) - F) > static_cast<ext>(POLY_TOLERANCE))) {
      if constexpr (WATCHED) watch::stop(stop_test::TOLERANCE, evaluations, 0, 0);
      return F;
    }
    X0 = F;
  }
}

}  // namespace

double fixed_point(double X, double (*g)(double)) {
  return watch::either([&](auto watched) { return iterate<decltype(watched)::value>(X, g); });
}

}  // namespace valkaron::poly
