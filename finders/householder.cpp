// Householder's method on LEXF:
//   x <- x - (f/f') * ((f*f'')/2 * f'^2 + 1),
// evaluated as q = f/f', t = (f*f'')/2, s = f'*f', u = t*s + 1, x - q*u,
// all in extended precision.
#include "finders/derivative_loop.h"
#include "finders/finders.h"
#include "xfloat/xfloat.h"

namespace valkaron {

namespace {
double householder_update(double x, double FX, double FPRIMEX, double FDPRIMEX) {
  const ext q = static_cast<ext>(FX) / FPRIMEX;
  const ext t = (static_cast<ext>(FX) * FDPRIMEX) / 2;
  const ext s = static_cast<ext>(FPRIMEX) * FPRIMEX;
  const ext u = t * s + 1;
  return static_cast<double>(static_cast<ext>(x) - q * u);
}
}  // namespace

double HOUSEHOLDERS(double X0) {
  return derivative_iterate(X0, true, householder_update);
}

}  // namespace valkaron
