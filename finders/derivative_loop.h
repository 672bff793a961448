// The loop that Newton's, Householder's and Schroder's methods share; they
// differ only in the update step, which the caller passes, and in whether
// the step uses the second derivative.
#pragma once

namespace valkaron {

// The new iterate from the current one and f, f', f'' there (f'' is 0 for
// an update that does not use it).
using derivative_update = double (*)(double x, double FX, double FPRIMEX, double FDPRIMEX);

// Iterates from X0 on LEXF with LEXFPRIME and, when uses_second, with
// LEXFDOUBLEPRIME: returns X0 when any of the functions used is 0 (or NaN)
// there; otherwise stops when the count of earlier iterations exceeds
// DERIVATIVE_MAXITS, the step is below DERIVATIVE_STEP or |f| at the new
// iterate is below DERIVATIVE_RESIDUAL (finders/finders.h), and returns the
// newest iterate.
double derivative_iterate(double X0, bool uses_second, derivative_update update);

}  // namespace valkaron
