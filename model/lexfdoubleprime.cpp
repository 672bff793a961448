// f''(x) = FDP0 + FDP1 + ... + FDP8, added from the left, with
//   FDPn = (U2*rn)*x^n + (V2*sn)*x^n,
//   U2 = exp(-(x*x)*k2), V2 = exp(-(x*x)*k), k2 = 1.004f, k = 0.004f,
// each FDPn rounded to double once. All factors and coefficients are
// single-precision values widened exactly. U2 and V2 are computed once.
#include "model/model.h"
#include "model/xmath.h"

namespace valkaron {

namespace {
constexpr int terms = 9;
constexpr double k2 = static_cast<double>(1.004f);
constexpr double k = static_cast<double>(0.004f);
static_assert(k2 == 1.0039999485015869140625);

constexpr double r[terms] = {
    static_cast<double>(23.546188f),   static_cast<double>(71.64363f),
    static_cast<double>(-55.26497f),   static_cast<double>(-73.633865f),
    static_cast<double>(5.768258f),    static_cast<double>(12.225633f),
    static_cast<double>(-0.20547909f), static_cast<double>(-0.5485818f),
    static_cast<double>(0.01008016f)};
constexpr double s[terms] = {
    static_cast<double>(-0.5192111f),    static_cast<double>(-2.7902927f),
    static_cast<double>(0.09364551f),    static_cast<double>(0.56995434f),
    static_cast<double>(-0.015516853f),  static_cast<double>(-0.0024238357f),
    static_cast<double>(5.244513e-05f),  static_cast<double>(1.7415017e-06f),
    static_cast<double>(-3.2e-08f)};
}  // namespace

double LEXFDOUBLEPRIME(double x) {
  const ext X = x;
  const double U2 = xexp(static_cast<double>(-(X * X) * k2));
  const double V2 = xexp(static_cast<double>(-(X * X) * k));

  // Powers by repeated multiplication from the left; x^0 = 1 and x^1 = 1*x
  // are exact, so FDP0 = U2*r0 + V2*s0 and x^1 = x as written.
  ext xn = 1;
  ext FDPOFX = 0;
  for (int n = 0; n < terms; ++n) {
    if (n > 0) xn = xn * X;
    const double FDPn = static_cast<double>((static_cast<ext>(U2) * r[n]) * xn +
                                            (static_cast<ext>(V2) * s[n]) * xn);
    FDPOFX = (n == 0) ? static_cast<ext>(FDPn) : FDPOFX + FDPn;
  }
  return static_cast<double>(FDPOFX);
}

}  // namespace valkaron
