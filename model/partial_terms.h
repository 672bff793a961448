// The two derivatives' common form: a sum of partial terms
//   term[n] = (U*c[n])*x^n + (V*d[n])*x^n,  n = 0..count-1,
//   U = exp(-(x*x)*ku), V = exp(-(x*x)*kv),
// U and V rounded to double once per call, each term evaluated in the
// extended type (x^n as PowerSteps forms them, model/powers.h: x^0 = 1,
// x^1 = x) and rounded to double once, and the terms added from the left
// in extended precision.
#pragma once

namespace valkaron::partial {

constexpr int max_terms = 9;

double sum(double x, double ku, double kv, const double* c, const double* d, int count);

}  // namespace valkaron::partial
