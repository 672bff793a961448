// POLY5: fixed-point iteration of
//   g5(x) = ((x^6 - x^4*B + x^3*C + x^2*D - E*x - G) / A) ^ 0.2,
// the quotient rounded to double before the real power.
#include "model/model.h"
#include "model/poly.h"
#include "xmath/xmath.h"

namespace valkaron {

namespace poly {
double g5(double X) {
  return xpow_fifth(rearranged<5>(X));
}
}  // namespace poly

double POLY5(double X) {
  return poly::fixed_point(X, poly::g5);
}

}  // namespace valkaron
