// The target function f, its two derivatives and the three polynomial
// fixed-point procedures on f's sextic factor.
//
// Every formula holds its intermediates in x87 extended precision (the
// type ext of xfloat/xfloat.h), its local variables of that type included,
// and rounds to double only where a value is stored as a double (a
// variable, an array element or a member of that type), passed to the
// exponential or a power, or returned.
#pragma once

#include "xfloat/xfloat.h"

namespace valkaron {

// f(x) = m*exp(-k*x^2) * (5*exp(-x^2) - 1) * P(x), P the sextic factor.
double LEXF(double x);
// First derivative of f, from its own closed formula.
double LEXFPRIME(double x);
// Second derivative of f, from its own closed formula.
double LEXFDOUBLEPRIME(double x);

// POLY4 and POLY5 stop once two successive values differ by at most this.
inline constexpr double POLY_TOLERANCE = 1e-8;

// One evaluation of x + Q(x)/E.
double POLY1(double X);
// Fixed-point iteration of the fourth-root rearrangement of Q(x) = 0.
double POLY4(double X);
// Fixed-point iteration of the fifth-root rearrangement of Q(x) = 0.
double POLY5(double X);

}  // namespace valkaron
