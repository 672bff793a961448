// Newton's iteration on LEXF: x <- x - f(x)/f'(x), the quotient formed first.
// Stops by the tests of derivative_iterate (finders/derivative_loop.h). A
// start where f or f' is 0 (or NaN) returns the start itself.
#include "finders/derivative_loop.h"
#include "finders/finders.h"
#include "xfloat/xfloat.h"

namespace valkaron {

namespace {
double newton_update(double x, double FX, double FPRIMEX, double /*FDPRIMEX*/) {
  return static_cast<double>(static_cast<ext>(x) - static_cast<ext>(FX) / FPRIMEX);
}
}  // namespace

double NEWTONSMETHOD(double X0) { return derivative_iterate(X0, false, newton_update); }

}  // namespace valkaron
