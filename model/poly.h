// The sextic Q(x) = x^6 - A*x^5 - B*x^4 + C*x^3 + D*x^2 - E*x - G with the
// full double coefficients used by the polynomial fixed-point procedures,
// the quotients of its three rearrangements, and the fixed-point loop that
// POLY4 and POLY5 share.
#pragma once

#include "model/xmath.h"

namespace valkaron::poly {

constexpr double A = 54.42192921;
constexpr double B = 13.9104024;
constexpr double C = 914.7130216;
constexpr double D = 502.4509845;
constexpr double E = 3846.144357;
constexpr double G = 4190.026545;

// x^n for n = 0..6 in extended precision, each power formed by one more
// multiplication from the left (x^2 = x*x, x^3 = x^2*x, ...).
struct Powers {
  ext of[7];
};

inline Powers powers(double X) {
  Powers p;
  p.of[0] = 1;
  p.of[1] = X;
  for (int n = 2; n <= 6; ++n) p.of[n] = p.of[n - 1] * p.of[1];
  return p;
}

// The quotient of g1, and those of g4 and g5 before the real power, each
// rounded to double (poly1.cpp, poly4.cpp, poly5.cpp), and the steps g4 and
// g5 of the fixed-point procedures.
double g1(double X);
double g4_base(double X);
double g5_base(double X);
double g4(double X);
double g5(double X);

// Iterates X0 = g(X0) from X until two successive values differ by at most
// 1e-8 or by NaN; returns the newest value. No limit on the passes.
double fixed_point(double X, double (*g)(double));

}  // namespace valkaron::poly
