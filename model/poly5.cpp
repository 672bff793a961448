// POLY5: fixed-point iteration of
//   g5(x) = ((x^6 - x^4*B + x^3*C + x^2*D - E*x - G) / A) ^ 0.2,
// the quotient rounded to double before the real power.
#include "model/model.h"
#include "model/poly.h"
#include "model/xmath.h"

namespace valkaron {

namespace poly {
double g5_base(double X) {
  const Powers p = powers(X);
  const ext x = p.of[1], x2 = p.of[2], x3 = p.of[3], x4 = p.of[4], x6 = p.of[6];
  return static_cast<double>(((((x6 - x4 * B) + x3 * C) + x2 * D) - E * x - G) / A);
}

double g5(double X) {
  return xpow(g5_base(X), 0.2);
}
}  // namespace poly

double POLY5(double X) {
  return poly::fixed_point(X, poly::g5);
}

}  // namespace valkaron
