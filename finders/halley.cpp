// Halley's iteration on g(x) = 5*exp(-x^2) - 1, with
//   g'(x) = -((x*10)*e), g''(x) = ((x*x)*20 - 10)*e, e = exp(-(x*x)),
//   x <- x - ((g*2)*g') / ((g'*g')*2 - g*g'').
// Stops when the count of earlier iterations exceeds 100000 or the step is
// below 1e-15f. The exponential is evaluated once per iteration.
#include <cmath>
#include <cstdint>

#include "finders/finders.h"
#include "finders/rules.h"
#include "model/xmath.h"

namespace valkaron {

double HALLEYSMETHOD(double X) {
  constexpr std::int32_t MAXITS = 100000;
  constexpr double TOLERANCE = static_cast<double>(1e-15f);

  std::int32_t COUNTER = 0;
  double XN[2] = {X, 0.0};
  for (;;) {
    const ext x = XN[0];
    const ext e = xexp(static_cast<double>(-(x * x)));
    const double F = static_cast<double>(e * 5 - 1);
    const double FP1 = static_cast<double>(-((x * 10) * e));
    const double FP2 = static_cast<double>(((x * x) * 20 - 10) * e);
    const ext n = (static_cast<ext>(F) * 2) * FP1;
    const ext d = (static_cast<ext>(FP1) * FP1) * 2 - static_cast<ext>(F) * FP2;
    XN[1] = static_cast<double>(x - n / d);
    const bool stop = COUNTER > MAXITS || rules::below(ext_fabs(static_cast<ext>(XN[0]) - XN[1]), TOLERANCE);
    if (stop) break;
    ++COUNTER;
    XN[0] = XN[1];
  }
  const double ROOT = XN[1];
  return ROOT;
}

}  // namespace valkaron
