// The six root finders. Each is a pure function of its starting values and
// returns its newest iterate. How it got there (each iterate, the stop tests
// that held and the evaluations it made) goes to the iterate watcher when
// one is installed (watcher/watcher.h); the method table (finders/methods.h)
// holds what else is known of each.
#pragma once

#include <cstdint>

namespace valkaron {

// The limits and tolerances of the finders (the bisection and the secant
// method take their limit from the caller).
namespace finder_constants {
// Newton's, Householder's and Schroder's methods.
inline constexpr std::int32_t DERIVATIVE_MAXITS = 1000;
inline constexpr double DERIVATIVE_STEP = 1e-16;
inline constexpr double DERIVATIVE_RESIDUAL = 1e-16;
// The bisection stops below twice the single-precision 1e-16.
inline constexpr double BISECTION_WIDTH = 2 * static_cast<double>(1e-16f);
inline constexpr double SECANT_RESIDUAL = static_cast<double>(1e-4f);
inline constexpr std::int32_t HALLEY_MAXITS = 100000;
inline constexpr double HALLEY_STEP = static_cast<double>(1e-15f);
}  // namespace finder_constants

// Newton's iteration on LEXF from X0.
double NEWTONSMETHOD(double X0);
// Bisection of [X0, X1] (either order) with at most MAXITS + 1 midpoints.
double BISECTIONMETHOD(std::int32_t MAXITS, double X0, double X1);
// Secant iteration on LEXF from X0 and X1 with at most MAXITS + 1 updates.
double SECANTMETHOD(std::int32_t MAXITS, double X0, double X1);
// Halley's iteration on g(x) = 5*exp(-x^2) - 1 from X.
double HALLEYSMETHOD(double X);
// Halley's own function g(x) = 5*exp(-x^2) - 1, as the method evaluates it.
double HALLEY_G(double x);
// Householder's iteration on LEXF from X0.
double HOUSEHOLDERS(double X0);
// Schroder's iteration on LEXF from X0.
double SCHRODERS(double X0);

}  // namespace valkaron
