// The two paths behind xexp, xpow_quarter and xpow_fifth, open to the
// tests: a fast path in double arithmetic that answers only when its error
// bound decides the rounding, and a slow path in pair arithmetic of the
// extended type for the cases it leaves open.
#pragma once

namespace valkaron::xmath {

// Finite arguments with -746 <= x <= 710. exp_fast returns false when the
// rounding is not decided.
bool exp_fast(double x, double* out);
double exp_slow(double x);

// Finite positive bases. The slow path of the roots ends with an exact
// check of the rounding (root_check.h).
bool pow_quarter_fast(double base, double* out);
bool pow_fifth_fast(double base, double* out);
template <int N>
double root_slow(double base);
extern template double root_slow<4>(double base);
extern template double root_slow<5>(double base);
inline double pow_quarter_slow(double base) { return root_slow<4>(base); }
inline double pow_fifth_slow(double base) { return root_slow<5>(base); }

}  // namespace valkaron::xmath
