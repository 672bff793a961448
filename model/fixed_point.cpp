// The fixed-point loop of POLY4 and POLY5: F = g(X0); stop when |X0 - F| is
// at most 1e-8 or NaN, otherwise X0 = F and repeat. Returns F.
#include <cmath>

#include "model/poly.h"
#include "model/xmath.h"

namespace valkaron::poly {

double fixed_point(double X, double (*g)(double)) {
  double X0 = X;
  for (;;) {
    const double F = g(X0);
    // "At most 1e-8, or NaN" is the negation of "greater than 1e-8".
    if (!(ext_fabs(static_cast<ext>(X0) - F) > static_cast<ext>(1e-8))) return F;
    X0 = F;
  }
}

}  // namespace valkaron::poly
