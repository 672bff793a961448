// f'(x) = FP0 + FP1 + ... + FP7, added from the left, with
//   FPn = (U*an)*x^n + (V*bn)*x^n,  U = exp(-(x*x)*1.004), V = exp(-(x*x)*0.004),
// each FPn rounded to double once. U and V are computed once per call.
#include "model/model.h"
#include "model/xmath.h"

namespace valkaron {

namespace {
constexpr int terms = 8;
constexpr double a[terms] = {-9.615360893,  23.54618818,   26.16799233,  -2.661407966,
                             -5.272133484,  0.08483022005, 0.2731980846, -0.00502};
constexpr double b[terms] = {1.923072179,    -0.5192110907,  -1.38745411,      0.02983060874,
                             0.1397136751,   -0.00305564161, -0.0002176877168, 0.000004};
}  // namespace

double LEXFPRIME(double x) {
  const ext X = x;
  const double U = xexp(static_cast<double>(-(X * X) * 1.004));
  const double V = xexp(static_cast<double>(-(X * X) * 0.004));

  // Powers by repeated multiplication from the left; x^0 = 1 and x^1 = 1*x
  // are exact, so FP0 = U*a0 + V*b0 and x^1 = x as written.
  ext xn = 1;
  ext FPOFX = 0;
  for (int n = 0; n < terms; ++n) {
    if (n > 0) xn = xn * X;
    const double FPn = static_cast<double>((static_cast<ext>(U) * a[n]) * xn +
                                           (static_cast<ext>(V) * b[n]) * xn);
    FPOFX = (n == 0) ? static_cast<ext>(FPn) : FPOFX + FPn;
  }
  return static_cast<double>(FPOFX);
}

}  // namespace valkaron
