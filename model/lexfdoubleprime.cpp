// LEXFDOUBLEPRIME: the program's own name for f''.
// f''(x) = FDP0 + FDP1 + ... + FDP8, added from the left, with
//   FDPn = (U2*rn)*x^n + (V2*sn)*x^n,
//   U2 = exp(-(x*x)*k2), V2 = exp(-(x*x)*k), k2 = 1.004f, k = 0.004f,
// each FDPn rounded to double once. All factors and coefficients are
// single-precision values widened exactly. U2 and V2 are computed once.
#include "model/derivative_constants.h"
#include "model/model.h"
#include "model/partial_terms.h"

namespace valkaron {

double LEXFDOUBLEPRIME(double x) {
  using namespace fdoubleprime;
  static_assert(terms <= partial::max_terms);
  return partial::sum(x, k2, k, r, s, terms);
}

}  // namespace valkaron
