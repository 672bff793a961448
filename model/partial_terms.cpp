// The partial terms of the two derivatives in the extended type.
#include "model/partial_terms.h"

#include "model/xmath.h"

namespace valkaron::partial {

void terms(double x, double U, double V, const double* c, const double* d, int count,
           double* term) {
  const ext X = x;
  ext xn = 1;
  for (int n = 0; n < count; ++n) {
    if (n > 0) xn = xn * X;
    term[n] =
        static_cast<double>((static_cast<ext>(U) * c[n]) * xn + (static_cast<ext>(V) * d[n]) * xn);
  }
}

}  // namespace valkaron::partial
