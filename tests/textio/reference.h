// The edit functions' arithmetic as the runtime has always done it, step by
// step in the extended type, kept as the reference that the integer fast
// paths must match bit for bit (on the hardware type and on the software
// one alike).
#pragma once

#include <cstdint>

#include "textio/numbers/numbers.h"

namespace valkaron::edit::reference {

// power_of_ten(n) (textio/numbers/numbers.h), by the repeated squaring itself.
ext power_of_ten(std::int32_t n);

// x * power_of_ten(n), x / power_of_ten(n), x * y and 10 v + d in
// extended precision, each rounded to a double.
double times_power_of_ten(double x, std::int32_t n);
double over_power_of_ten(double x, std::int32_t n);
double times_double(double x, double y);
double ten_times_plus(double v, std::uint32_t d);

// The real field's digits: scaling by the powers of ten in extended
// precision, from the runtime's exponent estimate.
RealDigits real_digits(double x);

// The input conversion: v = 10 v + d in extended precision, rounded to a
// double after every digit, the sign, then v / power_of_ten(p) (times
// power_of_ten(-p) when p < 0) in extended precision, rounded to a double.
double convert_real(const char* digits, std::int32_t count, bool negative, std::int32_t p);

}  // namespace valkaron::edit::reference
