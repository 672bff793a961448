// The two paths behind xexp and xpow, open to the tests: a fast path in
// double arithmetic that answers only when its error bound decides the
// rounding, and a slow path in pair arithmetic of the extended type (about
// 120 correct bits) for the cases it leaves open.
#pragma once

namespace valkaron::xmath {

// Finite arguments with -746 <= x <= 710. exp_fast returns false when the
// rounding is not decided.
bool exp_fast(double x, double* out);
double exp_slow(double x);

// Finite positive bases. pow_quarter_fast_ext is a second fast path for
// 0.25, two square roots of the extended type, which xpow takes where that
// type is the hardware's.
bool pow_quarter_fast(double base, double* out);
bool pow_quarter_fast_ext(double base, double* out);
double pow_quarter_slow(double base);
bool pow_fifth_fast(double base, double* out);
double pow_fifth_slow(double base);

}  // namespace valkaron::xmath
