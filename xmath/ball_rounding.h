// The double rounding that xexp and the roots return (to a 64-bit
// significand, then to double, ties to even at each step, subnormal and
// infinite results included) of exact values and of balls of them.
#pragma once

#include "xmath/ball.h"
#include "xmath/natural.h"

namespace valkaron::xmath {

// n 2^e rounded to a 64-bit significand, exactly, and then to double by
// the extended type's own conversion, the last step of the paths in
// extended arithmetic. n > 0, and n 2^e within the extended type's normal
// range.
double round_twice(const Nat& n, int e);

// Whether every value of a positive ball v, scaled by 2^e (v's middle and
// radius taken as integers), rounds to the same double; *out is that double
// when it does. Rounding is monotone, so the ball's ends decide.
bool rounds_alike(const Ball& v, int e, double* out);

}  // namespace valkaron::xmath
