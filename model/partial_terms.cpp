// The sum of the derivatives' partial terms.
#include "model/partial_terms.h"

#include "model/xmath.h"

namespace valkaron::partial {

double sum(double x, double ku, double kv, const double* c, const double* d, int count) {
  const ext X = x;
  const ext U = xexp(static_cast<double>(-(X * X) * ku));
  const ext V = xexp(static_cast<double>(-(X * X) * kv));
  ext xn = 1;
  ext total = 0;
  for (int n = 0; n < count; ++n) {
    if (n > 0) xn = xn * X;
    const double term = static_cast<double>((U * c[n]) * xn + (V * d[n]) * xn);
    total = n == 0 ? static_cast<ext>(term) : total + term;
  }
  return static_cast<double>(total);
}

}  // namespace valkaron::partial
