// The partial terms of LEXFPRIME and LEXFDOUBLEPRIME,
//   term[n] = (U*c[n])*x^n + (V*d[n])*x^n,  n = 0..count-1 (count <= 9),
// each evaluated in the extended type, x^n by repeated multiplication from
// the left (x^0 = 1, x^1 = 1*x), and rounded to double once.
#pragma once

namespace valkaron::partial {

constexpr int max_terms = 9;

// All count terms, with the bits of the extended evaluation.
void terms(double x, double U, double V, const double* c, const double* d, int count, double* term);

// The two ways to those bits, open to the tests. terms_fast works in double
// arithmetic: it writes the terms whose rounding its error bound decides
// and returns them as a mask, bit n for term n (none when x, U or V lie
// outside the range it handles). terms_ext evaluates in the extended type
// the terms that are not in the mask `known`.
unsigned terms_fast(double x, double U, double V, const double* c, const double* d, int count,
                    double* term);
void terms_ext(double x, double U, double V, const double* c, const double* d, int count,
               unsigned known, double* term);

}  // namespace valkaron::partial
