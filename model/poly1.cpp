// POLY1: one evaluation of g1(x) = (x^6 - x^5*A - x^4*B + x^3*C + x^2*D - G) / E,
// which is x + Q(x)/E; terms added from the left in extended precision.
#include "model/model.h"
#include "model/poly.h"
#include "model/xmath.h"

namespace valkaron {

namespace poly {
double g1(double X) {
  const Powers p = powers(X);
  const ext x2 = p.of[2], x3 = p.of[3], x4 = p.of[4], x5 = p.of[5], x6 = p.of[6];
  return static_cast<double>(((((x6 - x5 * A) - x4 * B) + x3 * C) + x2 * D - G) / E);
}
}  // namespace poly

double POLY1(double X) {
  const double F = poly::g1(X);
  if (watch::active()) {
    watch::iterate(F);
    watch::stop(stop_test::ONCE, 1, 0, 0);
  }
  return F;
}

}  // namespace valkaron
