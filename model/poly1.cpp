// POLY1: one evaluation of g1(x) = (x^6 - x^5*A - x^4*B + x^3*C + x^2*D - G) / E,
// which is x + Q(x)/E; terms added from the left in extended precision.
#include "model/model.h"
#include "model/poly.h"
#include "model/xmath.h"

namespace valkaron {

double POLY1(double X) {
  using namespace poly;
  const ext x = X;
  const ext x2 = x * x;
  const ext x3 = x2 * x;
  const ext x4 = x3 * x;
  const ext x5 = x4 * x;
  const ext x6 = x5 * x;
  const double F = static_cast<double>(((((x6 - x5 * A) - x4 * B) + x3 * C) + x2 * D - G) / E);
  return F;
}

}  // namespace valkaron
