// Extended-precision helpers shared by the model and the finders: the
// extended type that holds every intermediate (xfloat/xfloat.h), and the
// built-in exponential and real power as the system uses them: the exact
// value rounded to a 64-bit significand, then to double (ties to even at
// each step). They use only + - * / and sqrt of the extended type, so every
// build gives the same bits.
#pragma once

#include "xfloat/xfloat.h"

namespace valkaron {

// exp of a double argument; the result is rounded to double. Overflow gives
// +inf, very negative arguments give subnormals or 0, NaN gives NaN.
double xexp(double arg);

// Real power of double base and exponent, with the special values of C's
// pow; a negative base with a non-integral exponent gives NaN. The result is
// rounded to double.
double xpow(double base, double exponent);

}  // namespace valkaron
