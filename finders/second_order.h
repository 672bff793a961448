// The loop that Householder's and Schroder's methods share; they differ only
// in the update step, which the caller passes.
#pragma once

namespace valkaron {

// The new iterate from the current one and f, f', f'' there.
using second_order_update = double (*)(double x, double FX, double FPRIMEX, double FDPRIMEX);

// Iterates from X0 on LEXF with LEXFPRIME and LEXFDOUBLEPRIME: returns X0
// when any of the three is 0 (or NaN) there; otherwise stops when the count
// of earlier iterations exceeds 1000, the step is below 1e-16 or |f| at the
// new iterate is below 1e-16, and returns the newest iterate.
double second_order_iterate(double X0, second_order_update update);

}  // namespace valkaron
