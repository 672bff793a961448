// Newton's iteration on LEXF: x <- x - f(x)/f'(x), the quotient formed first.
// Stops when the count of earlier iterations exceeds 1000, the step is below
// 1e-16 or |f| at the new iterate is below 1e-16. A start where f or f' is 0
// (or NaN) returns the start itself.
//
// LEXF and LEXFPRIME are pure, so the values at the current iterate are
// evaluated once: the start test's values serve the first iteration, and the
// residual test's value of LEXF serves the next one. Iterates that alternate
// between two doubles reuse the values of the iterate before the previous.
#include <cmath>
#include <cstdint>

#include "finders/finders.h"
#include "finders/rules.h"
#include "finders/same_point.h"
#include "model/model.h"

namespace valkaron {

double NEWTONSMETHOD(double X0) {
  constexpr std::int32_t MAXITS = 1000;
  constexpr double TOLERANCE1 = 1e-16;
  constexpr double TOLERANCE2 = 1e-16;

  std::int32_t COUNTER = 0;
  double XN[2] = {X0, 0.0};
  double FX = LEXF(XN[0]);
  double FPRIMEX = LEXFPRIME(XN[0]);
  if (rules::is_zero(FX) || rules::is_zero(FPRIMEX)) return XN[0];

  // The iterate before the previous one and its values (none at first).
  double XBEFORE = 0.0, FXBEFORE = 0.0, FPRIMEXBEFORE = 0.0;
  bool before_known = false;
  for (;;) {
    XN[1] = XN[0];
    XN[0] = static_cast<double>(static_cast<ext>(XN[0]) - static_cast<ext>(FX) / FPRIMEX);
    const bool revisit = before_known && rules::same_point(XN[0], XBEFORE);
    const double residual = revisit ? FXBEFORE : LEXF(XN[0]);
    const bool stop = COUNTER > MAXITS ||
                      rules::below(std::fabs(static_cast<ext>(XN[0]) - XN[1]), TOLERANCE1) ||
                      rules::below(std::fabs(residual), TOLERANCE2);
    if (stop) break;
    ++COUNTER;
    const double fprime = revisit ? FPRIMEXBEFORE : LEXFPRIME(XN[0]);
    XBEFORE = XN[1];
    FXBEFORE = FX;
    FPRIMEXBEFORE = FPRIMEX;
    before_known = true;
    FX = residual;
    FPRIMEX = fprime;
  }
  const double ROOT = XN[0];
  return ROOT;
}

}  // namespace valkaron
