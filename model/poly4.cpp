// POLY4: fixed-point iteration of
//   g4(x) = ((x^6 - x^5*A + x^3*C + x^2*D - E*x - G) / B) ^ 0.25,
// the quotient rounded to double before the real power.
#include "model/model.h"
#include "model/poly.h"
#include "xmath/xmath.h"

namespace valkaron {

namespace poly {
double g4(double X) {
  return xpow_quarter(rearranged<4>(X));
}
}  // namespace poly

double POLY4(double X) {
  return poly::fixed_point(X, poly::g4);
}

}  // namespace valkaron
