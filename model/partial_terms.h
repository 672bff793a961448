// The partial terms of LEXFPRIME and LEXFDOUBLEPRIME,
//   term[n] = (U*c[n])*x^n + (V*d[n])*x^n,  n = 0..count-1 (count <= 9),
// each evaluated in the extended type, x^n by repeated multiplication from
// the left (x^0 = 1, x^1 = 1*x), and rounded to double once.
#pragma once

namespace valkaron::partial {

constexpr int max_terms = 9;

void terms(double x, double U, double V, const double* c, const double* d, int count, double* term);

}  // namespace valkaron::partial
