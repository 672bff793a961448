// f''(x) = FDP0 + FDP1 + ... + FDP8, added from the left, with
//   FDPn = (U2*rn)*x^n + (V2*sn)*x^n,
//   U2 = exp(-(x*x)*k2), V2 = exp(-(x*x)*k), k2 = 1.004f, k = 0.004f,
// each FDPn rounded to double once. All factors and coefficients are
// single-precision values widened exactly. U2 and V2 are computed once.
#include "model/derivative_constants.h"
#include "model/model.h"
#include "model/partial_terms.h"
#include "model/xmath.h"

namespace valkaron {

double LEXFDOUBLEPRIME(double x) {
  using namespace fdoubleprime;
  const ext X = x;
  const double U2 = xexp(static_cast<double>(-(X * X) * k2));
  const double V2 = xexp(static_cast<double>(-(X * X) * k));

  // FDP0..FDP8, each rounded to double, added from the left in extended
  // precision.
  double FDP[terms];
  partial::terms(x, U2, V2, r, s, terms, FDP);
  ext FDPOFX = FDP[0];
  for (int n = 1; n < terms; ++n) FDPOFX = FDPOFX + FDP[n];
  return static_cast<double>(FDPOFX);
}

}  // namespace valkaron
