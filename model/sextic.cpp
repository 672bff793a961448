// The rearrangements of the sextic, evaluated in extended precision.
#include "model/poly.h"
#include "model/powers.h"
#include "xfloat/xfloat.h"

namespace valkaron::poly {

namespace {
// Q(x) = sum of COEF[n] x^n.
constexpr double COEF[7] = {-G, -E, D, C, -B, -A, 1};
}  // namespace

template <int LEFT_OUT>
double rearranged(double X) {
  const Powers<6> p = powers_of<6>(X);
  const ext* power = p.of;
  // x^6 - x^5*A - x^4*B + x^3*C + x^2*D - x*E - G from the left, the term
  // left out skipped; subtracting a product is adding its negation.
  ext numerator = power[6];
  for (int n = 5; n >= 1; --n) {
    if (n != LEFT_OUT) numerator = numerator + power[n] * COEF[n];
  }
  numerator = numerator + COEF[0];
  return static_cast<double>(numerator / -COEF[LEFT_OUT]);
}

template double rearranged<1>(double X);
template double rearranged<4>(double X);
template double rearranged<5>(double X);

}  // namespace valkaron::poly
