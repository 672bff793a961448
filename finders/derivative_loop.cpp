// The iteration of Newton's, Householder's and Schroder's methods: start
// test on f, f' (and f'') at X0, then x <- update(x, f, f', f'') with a step
// test and a residual test.
//
// The functions are pure: the start test's values serve the first
// iteration, and the residual test's value of LEXF serves the next one.
// Iterates that alternate between two doubles reuse the values of the
// iterate before the previous.
#include "finders/derivative_loop.h"

#include <cmath>
#include <cstdint>

#include "finders/finders.h"
#include "finders/rules.h"
#include "finders/same_point.h"
#include "model/model.h"
#include "watcher/watcher.h"
#include "xfloat/xfloat.h"

namespace valkaron {

namespace {

// The loop, with or without reports to the iterate watcher; the unwatched
// one spends nothing on the iterate watcher.
template <bool WATCHED>
double iterate(double X0, bool uses_second, derivative_update update) {
  constexpr std::int32_t MAXITS = finder_constants::DERIVATIVE_MAXITS;
  constexpr double TOLERANCE1 = finder_constants::DERIVATIVE_STEP;
  constexpr double TOLERANCE2 = finder_constants::DERIVATIVE_RESIDUAL;

  std::int32_t COUNTER = 0;
  double XN[2] = {X0, 0.0};
  double FX = LEXF(XN[0]);
  double FPRIMEX = LEXFPRIME(XN[0]);
  double FDPRIMEX = uses_second ? LEXFDOUBLEPRIME(XN[0]) : 0.0;
  // Evaluations of f, f' and f'' made so far.
  std::int32_t counts[3] = {1, 1, uses_second ? 1 : 0};
  if (rules::is_zero(FX) || rules::is_zero(FPRIMEX) || (uses_second && rules::is_zero(FDPRIMEX))) {
    if constexpr (WATCHED) watch::stop(stop_test::START, counts[0], counts[1], counts[2]);
    return XN[0];
  }

  // The iterate before the previous one and its values (none at first).
  double XBEFORE = 0.0, FXBEFORE = 0.0, FPRIMEXBEFORE = 0.0, FDPRIMEXBEFORE = 0.0;
  bool before_known = false;
  for (;;) {
    if constexpr (WATCHED) watch::before_update(counts[0], counts[1], counts[2]);
    XN[1] = XN[0];
    XN[0] = update(XN[0], FX, FPRIMEX, FDPRIMEX);
    const bool revisit = before_known && rules::same_point(XN[0], XBEFORE);
    if constexpr (WATCHED) watch::iterate(XN[0]);
    const double residual = revisit ? FXBEFORE : LEXF(XN[0]);
    const bool limit = COUNTER > MAXITS;
    const bool step = rules::below(ext_fabs(static_cast<ext>(XN[0]) - XN[1]), TOLERANCE1);
    const bool small = rules::below(std::fabs(residual), TOLERANCE2);
    if (!revisit) ++counts[0];
    if (watch::stops<WATCHED>(stop_test::held(limit, stop_test::LIMIT) |
                                  stop_test::held(step, stop_test::STEP) |
                                  stop_test::held(small, stop_test::RESIDUAL),
                              counts[0], counts[1], counts[2]))
      break;
    ++COUNTER;
    const double fprime = revisit ? FPRIMEXBEFORE : LEXFPRIME(XN[0]);
    const double fdprime = !uses_second ? 0.0 : revisit ? FDPRIMEXBEFORE : LEXFDOUBLEPRIME(XN[0]);
    if (!revisit) {
      ++counts[1];
      if (uses_second) ++counts[2];
    }
    XBEFORE = XN[1];
    FXBEFORE = FX;
    FPRIMEXBEFORE = FPRIMEX;
    FDPRIMEXBEFORE = FDPRIMEX;
    before_known = true;
    FX = residual;
    FPRIMEX = fprime;
    FDPRIMEX = fdprime;
  }
  const double ROOT = XN[0];
  return ROOT;
}

}  // namespace

double derivative_iterate(double X0, bool uses_second, derivative_update update) {
  return watch::either(
      [&](auto watched) { return iterate<decltype(watched)::value>(X0, uses_second, update); });
}

}  // namespace valkaron
