// The target function f, its two derivatives and the three polynomial
// fixed-point procedures on f's sextic factor.
//
// Every formula holds its intermediates in x87 extended precision (the
// type ext of xfloat/xfloat.h) and rounds to double where a value is stored
// in a named variable, passed to exp or pow, or returned.
#pragma once

#include "xfloat/xfloat.h"

namespace valkaron {

// f(x) = m*exp(-k*x^2) * (5*exp(-x^2) - 1) * P(x), P the sextic factor.
double LEXF(double x);
// First derivative of f, from its own closed formula (result FPOFX).
double LEXFPRIME(double x);
// Second derivative of f, from its own closed formula (result FDPOFX).
double LEXFDOUBLEPRIME(double x);

// One evaluation of x + Q(x)/E.
double POLY1(double X);
// Fixed-point iteration of the fourth-root rearrangement of Q(x) = 0.
double POLY4(double X);
// Fixed-point iteration of the fifth-root rearrangement of Q(x) = 0.
double POLY5(double X);

}  // namespace valkaron
