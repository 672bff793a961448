// The built-in exponential and real power, computed the same way on every
// system: the exact value rounded once to a 64-bit significand (the extended
// intermediate) and then to double. Built only from additions,
// multiplications and divisions in extended precision, so a Linux build and
// a Windows build give the same bits, whatever their math libraries do.
#pragma once

namespace valkaron::xm {

// exp(x) rounded to a 64-bit significand, then to double.
double exp_rounded(double x);

// x^y (pow) rounded to a 64-bit significand, then to double. A negative
// base with a non-integral exponent gives NaN; the other special values
// follow the C library's pow.
double pow_rounded(double x, double y);

// How often the rounding of the extended result could not be decided from
// the first, 128-bit evaluation (the result is then the nearest extended
// value to that evaluation). For tests.
unsigned long long undecided_roundings();

}  // namespace valkaron::xm
