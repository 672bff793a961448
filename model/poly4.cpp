// POLY4: fixed-point iteration of
//   g4(x) = ((x^6 - x^5*A + x^3*C + x^2*D - E*x - G) / B) ^ 0.25,
// the quotient rounded to double before the real power.
#include "model/model.h"
#include "model/poly.h"
#include "model/xmath.h"

namespace valkaron {

namespace {
double g4(double X) {
  using namespace poly;
  const ext x = X;
  const ext x2 = x * x;
  const ext x3 = x2 * x;
  const ext x4 = x3 * x;
  const ext x5 = x4 * x;
  const ext x6 = x5 * x;
  const double base = static_cast<double>(((((x6 - x5 * A) + x3 * C) + x2 * D) - E * x - G) / B);
  return xpow(base, 0.25);
}
}  // namespace

double POLY4(double X) { return poly::fixed_point(X, g4); }

}  // namespace valkaron
