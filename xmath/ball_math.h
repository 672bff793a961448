// ln 2, the natural logarithm of a double and the exponential, enclosed in
// balls (xmath/ball.h) of f fraction bits: every result encloses the true
// value, whose distance from the middle the radius bounds, series remainders
// included. Those that start from doubles compute with 32 more bits than
// they return, so that the radius comes out at a few units.
#pragma once

#include "xmath/ball.h"

namespace valkaron::xmath {

// ln 2 = 2 atanh(1/3).
Ball ln2_ball(int f);
// ln x for a positive finite double x.
Ball ln_ball(double x, int f);
// exp(r) for a ball r with |r| < 2^30.
Ball exp_ball(const Ball& r, int f);
// exp(x) = v 2^k for a finite double x with |x| < 2^30, where v, in
// [0.7, 1.5], is the ball returned.
Ball exp_ball_of(double x, int f, int* k);

}  // namespace valkaron::xmath
