// The fixed-point loop of POLY4 and POLY5: F = g(X0); stop when |X0 - F| is
// at most 1e-8 or NaN, otherwise X0 = F and repeat. Returns F.
#include <cmath>
#include <cstdint>

#include "model/model.h"
#include "model/poly.h"
#include "model/xmath.h"

namespace valkaron::poly {

namespace {

// The loop, with or without reports to the iterate watcher.
template <bool WATCHED>
double iterate(double X, double (*g)(double)) {
  double X0 = X;
  std::int32_t evaluations = 0;
  for (;;) {
    const double F = g(X0);
    ++evaluations;
    if constexpr (WATCHED) watch::iterate(F);
    // "At most 1e-8, or NaN" is the negation of "greater than 1e-8".
    if (!(ext_fabs(static_cast<ext>(X0) - F) > static_cast<ext>(POLY_TOLERANCE))) {
      if constexpr (WATCHED) watch::stop(stop_test::TOLERANCE, evaluations, 0, 0);
      return F;
    }
    X0 = F;
  }
}

}  // namespace

double fixed_point(double X, double (*g)(double)) {
  return watch::active() ? iterate<true>(X, g) : iterate<false>(X, g);
}

}  // namespace valkaron::poly
