// f'(x) = FP0 + FP1 + ... + FP7, added from the left, with
//   FPn = (U*an)*x^n + (V*bn)*x^n,  U = exp(-(x*x)*1.004), V = exp(-(x*x)*0.004),
// each FPn rounded to double once. U and V are computed once per call.
#include "model/derivative_constants.h"
#include "model/model.h"
#include "model/partial_terms.h"
#include "model/xmath.h"

namespace valkaron {

double LEXFPRIME(double x) {
  using namespace fprime;
  const ext X = x;
  const double U = xexp(static_cast<double>(-(X * X) * k1));
  const double V = xexp(static_cast<double>(-(X * X) * k));

  // FP0..FP7, each rounded to double, added from the left in extended
  // precision.
  double FP[terms];
  partial::terms(x, U, V, a, b, terms, FP);
  ext FPOFX = FP[0];
  for (int n = 1; n < terms; ++n) FPOFX = FPOFX + FP[n];
  return static_cast<double>(FPOFX);
}

}  // namespace valkaron
