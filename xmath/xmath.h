// The built-in exponential and the two real powers the system uses: the
// exact value rounded to a 64-bit significand, then to double (ties to even
// at each step), as the model and Halley's method take them. They use only + - * / and sqrt of the extended type, so every
// build gives the same bits.
#pragma once

#include "xfloat/xfloat.h"

namespace valkaron {

// exp of a double argument; the result is rounded to double. Overflow gives
// +inf, very negative arguments give subnormals or 0, NaN gives NaN.
double xexp(double arg);

// base^0.25 and base^0.2 (0.2 the double nearest 1/5), the only powers the
// model takes, with the special values of C's pow for these exponents: NaN
// stays NaN, a negative base gives NaN (-inf gives +inf), 0 gives 0 and
// +inf gives +inf. The result is rounded to double.
double xpow_quarter(double base);
double xpow_fifth(double base);

}  // namespace valkaron
