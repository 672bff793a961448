// POLY4: fixed-point iteration of
//   g4(x) = ((x^6 - x^5*A + x^3*C + x^2*D - E*x - G) / B) ^ 0.25,
// the quotient rounded to double before the real power.
#include "model/model.h"
#include "model/poly.h"
#include "model/xmath.h"

namespace valkaron {

namespace poly {
double g4_base(double X) {
  const Powers p = powers(X);
  const ext x = p.of[1], x2 = p.of[2], x3 = p.of[3], x5 = p.of[5], x6 = p.of[6];
  return static_cast<double>(((((x6 - x5 * A) + x3 * C) + x2 * D) - E * x - G) / B);
}

double g4(double X) {
  return xpow(g4_base(X), 0.25);
}
}  // namespace poly

double POLY4(double X) {
  return poly::fixed_point(X, poly::g4);
}

}  // namespace valkaron
