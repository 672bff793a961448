// Newton's iteration on LEXF: x <- x - f(x)/f'(x), the quotient formed first.
// Stops when the count of earlier iterations exceeds 1000, the step is below
// 1e-16 or |f| at the new iterate is below 1e-16. A start where f or f' is 0
// (or NaN) returns the start itself.
//
// LEXF and LEXFPRIME are pure, so the values at the current iterate are
// evaluated once: the start test's values serve the first iteration, and the
// residual test's value of LEXF serves the next one.
#include <cmath>
#include <cstdint>

#include "finders/finders.h"
#include "finders/rules.h"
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

  for (;;) {
    XN[1] = XN[0];
    XN[0] = static_cast<double>(static_cast<ext>(XN[0]) - static_cast<ext>(FX) / FPRIMEX);
    const double residual = LEXF(XN[0]);
    const bool stop = COUNTER > MAXITS ||
                      rules::below(std::fabs(static_cast<ext>(XN[0]) - XN[1]), TOLERANCE1) ||
                      rules::below(std::fabs(residual), TOLERANCE2);
    if (stop) break;
    ++COUNTER;
    FX = residual;
    FPRIMEX = LEXFPRIME(XN[0]);
  }
  const double ROOT = XN[0];
  return ROOT;
}

}  // namespace valkaron
