// Secant iteration on LEXF: x2 = x1 - (f(x1)*(x0 - x1)) / (f(x0) - f(x1)),
// the product formed before the division and held in extended precision.
// The start with the smaller |f| goes first (NaN on either side counts as
// smaller for x1). Stops when the counter (from 1) exceeds MAXITS or
// |f(x2)| is below SECANT_RESIDUAL (finders/finders.h). Returns the newest
// iterate.
//
// LEXF is pure: each iterate is evaluated once, its value serving the
// residual test and the next two steps.
#include <cmath>
#include <cstdint>

#include "finders/finders.h"
#include "finders/rules.h"
#include "model/model.h"
#include "watcher/watcher.h"

namespace valkaron {

namespace {

// The loop, with or without reports to the iterate watcher.
template <bool WATCHED>
double secant(std::int32_t MAXITS, double X0, double X1) {
  constexpr double TOLERANCE = finder_constants::SECANT_RESIDUAL;

  std::int32_t COUNTER = 1;
  double XN[3] = {X0, X1, 0.0};
  double f0 = LEXF(XN[0]);
  double f1 = LEXF(XN[1]);
  std::int32_t evaluations = 2;
  if (rules::below(std::fabs(f0), std::fabs(f1))) {
    const double TEMPX = XN[0];
    XN[0] = XN[1];
    XN[1] = TEMPX;
    const double ftemp = f0;
    f0 = f1;
    f1 = ftemp;
  }
  for (;;) {
    if constexpr (WATCHED) watch::before_update(evaluations, 0, 0);
    const ext t = static_cast<ext>(f1) * (static_cast<ext>(XN[0]) - XN[1]);
    const ext d = static_cast<ext>(f0) - f1;
    XN[2] = static_cast<double>(static_cast<ext>(XN[1]) - t / d);
    XN[0] = XN[1];
    f0 = f1;
    XN[1] = XN[2];
    f1 = LEXF(XN[2]);
    ++evaluations;
    if constexpr (WATCHED) watch::iterate(XN[2]);
    const bool residual = rules::below(std::fabs(f1), TOLERANCE);
    if (rules::caller_limit_stops<WATCHED>(COUNTER, MAXITS,
                                           stop_test::held(residual, stop_test::RESIDUAL), evaluations))
      break;
    ++COUNTER;
  }
  const double ROOT = XN[2];
  return ROOT;
}

}  // namespace

double SECANTMETHOD(std::int32_t MAXITS, double X0, double X1) {
  return watch::either([&](auto watched) { return secant<decltype(watched)::value>(MAXITS, X0, X1); });
}

}  // namespace valkaron
