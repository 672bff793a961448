// Schroder's method on LEXF:
//   x <- x - (f*f') / (f'*f' - f*f''),
// evaluated in extended precision, the numerator first.
#include "finders/derivative_loop.h"
#include "finders/finders.h"
#include "xfloat/xfloat.h"

namespace valkaron {

namespace {
double schroder_update(double x, double FX, double FPRIMEX, double FDPRIMEX) {
  const ext n = static_cast<ext>(FX) * FPRIMEX;
  const ext d = static_cast<ext>(FPRIMEX) * FPRIMEX - static_cast<ext>(FX) * FDPRIMEX;
  return static_cast<double>(static_cast<ext>(x) - n / d);
}
}  // namespace

double SCHRODERS(double X0) {
  return derivative_iterate(X0, true, schroder_update);
}

}  // namespace valkaron
