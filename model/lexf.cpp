// LEXF: the program's own name for f.
// f(x) = (FOFX_1 * FOFX_2) * (FOFX_3 + FOFX_4) with
//   FOFX_1 = exp(-((x*x)*k)) * m,        FOFX_2 = exp(-(x*x)) * 5 - 1,
//   FOFX_3 = ((x^6 - x^5*c5) - x^4*c4) + x^3*c3,
//   FOFX_4 = (x^2*c2 - x*c1) - c0.
// Each partial term is rounded to double once; k, m and c5..c0 are
// single-precision values widened exactly.
#include "model/model.h"
#include "model/powers.h"
#include "xmath/xmath.h"

namespace valkaron {

namespace {
constexpr double k = static_cast<double>(0.004f);
constexpr double m = static_cast<double>(0.0005f);
constexpr double c5 = static_cast<double>(54.42192921f);
constexpr double c4 = static_cast<double>(13.9104024f);
constexpr double c3 = static_cast<double>(914.7130216f);
constexpr double c2 = static_cast<double>(502.4509845f);
constexpr double c1 = static_cast<double>(3846.144357f);
constexpr double c0 = static_cast<double>(4190.026545f);

static_assert(k == 0.0040000001899898052215576171875);
static_assert(m == 0.0005000000237487256526947021484375);
static_assert(c5 == 54.42192840576171875 && c4 == 13.9104022979736328125);
static_assert(c3 == 914.7130126953125 && c2 == 502.45098876953125);
static_assert(c1 == 3846.144287109375 && c0 == 4190.0263671875);
}  // namespace

double LEXF(double x) {
  const ext X = x;
  const ext x2 = next_power(X, X);
  const ext x3 = next_power(x2, X);
  const ext x4 = next_power(x3, X);
  const ext x5 = next_power(x4, X);
  const ext x6 = next_power(x5, X);

  const double FOFX_1 = static_cast<double>(xexp(static_cast<double>(-(x2 * k))) * static_cast<ext>(m));
  const double FOFX_2 = static_cast<double>(static_cast<ext>(xexp(static_cast<double>(-x2))) * 5 - 1);
  const double FOFX_3 = static_cast<double>(((x6 - x5 * c5) - x4 * c4) + x3 * c3);
  const double FOFX_4 = static_cast<double>((x2 * c2 - X * c1) - c0);
  return static_cast<double>((static_cast<ext>(FOFX_1) * FOFX_2) *
                             (static_cast<ext>(FOFX_3) + FOFX_4));
}

}  // namespace valkaron
