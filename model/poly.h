// The sextic Q(x) = x^6 - A*x^5 - B*x^4 + C*x^3 + D*x^2 - E*x - G with the
// full double coefficients used by the polynomial procedures, its three
// rearrangements, and the fixed-point loop that POLY4 and POLY5 share.
#pragma once

#include "xfloat/xfloat.h"

namespace valkaron::poly {

constexpr double A = 54.42192921;
constexpr double B = 13.9104024;
constexpr double C = 914.7130216;
constexpr double D = 502.4509845;
constexpr double E = 3846.144357;
constexpr double G = 4190.026545;

// The rearrangement of Q(x) = 0 that solves for the term of power
// LEFT_OUT (1, 4 or 5): Q(x) without that term, divided by the term's
// coefficient taken positive (E, B or A), rounded to double. The powers
// x^n are formed in extended precision by powers_of (model/powers.h), one
// more multiplication from the left each, the terms c*x^n added from the
// left from x^6 down, the constant last (sextic.cpp).
template <int LEFT_OUT>
double rearranged(double X);
extern template double rearranged<1>(double X);
extern template double rearranged<4>(double X);
extern template double rearranged<5>(double X);

// The steps of the fixed-point procedures: g4(x) = rearranged<4>(x)^0.25
// and g5(x) = rearranged<5>(x)^0.2 (poly4.cpp, poly5.cpp).
double g4(double X);
double g5(double X);

// Iterates X0 = g(X0) from X until two successive values differ by at most
// POLY_TOLERANCE (model/model.h) or by NaN; returns the newest value. No
// limit on the passes.
double fixed_point(double X, double (*g)(double));

}  // namespace valkaron::poly
