// The sum of the derivatives' partial terms.
#include "model/partial_terms.h"

#include "model/powers.h"
#include "xmath/xmath.h"

namespace valkaron::partial {

double sum(double x, double ku, double kv, const double* c, const double* d, int count) {
  const ext X = x;
  const ext U = xexp(static_cast<double>(-(X * X) * ku));
  const ext V = xexp(static_cast<double>(-(X * X) * kv));
  // The terms first, then their sum: the terms do not depend on one
  // another, and the sum's additions wait only for them.
  double term[max_terms] = {};
  PowerSteps xn{X};
  for (int n = 0; n < count; ++n, xn.next()) {
    term[n] = static_cast<double>((U * c[n]) * xn.power + (V * d[n]) * xn.power);
  }
  ext total = term[0];
  for (int n = 1; n < count; ++n) total = total + term[n];
  return static_cast<double>(total);
}

}  // namespace valkaron::partial
