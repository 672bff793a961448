// The six root finders. Each is a pure function of its starting values and
// returns its newest iterate; none reports why it stopped.
#pragma once

#include <cstdint>

namespace valkaron {

// Newton's iteration on LEXF from X0.
double NEWTONSMETHOD(double X0);
// Bisection of [X0, X1] (either order) with at most MAXITS + 1 midpoints.
double BISECTIONMETHOD(std::int32_t MAXITS, double X0, double X1);
// Secant iteration on LEXF from X0 and X1 with at most MAXITS + 1 updates.
double SECANTMETHOD(std::int32_t MAXITS, double X0, double X1);
// Halley's iteration on g(x) = 5*exp(-x^2) - 1 from X.
double HALLEYSMETHOD(double X);
// Householder's iteration on LEXF from X0.
double HOUSEHOLDERS(double X0);
// Schroder's iteration on LEXF from X0.
double SCHRODERS(double X0);

}  // namespace valkaron
