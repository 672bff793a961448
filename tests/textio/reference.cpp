/*
 * Reference arithmetic for the edit functions, each step done in the `ext` type and rounded to a
 * double exactly where the steps say. `power_of_ten` feeds the scaling and conversion helpers, and
 * `real_digits` and `convert_real` are built on them. The tests compare the fast paths against
 * these results bit for bit.
 */
#include "tests/textio/reference.h"

#include <cmath>
#include <cstring>

namespace valkaron::edit::reference {

// Builds 10^n by binary exponentiation for n >= 0; n = 0 gives 1. For n = 5 the odd bit starts the
// result at 10; the squares 10^2 and 10^4 follow, and only 10^4 is multiplied in, giving 10^5.
ext power_of_ten(std::int32_t n) {
  ext result = (n & 1) != 0 ? ext(10.0) : ext(1.0);
  ext square = ext(10.0);
  for (n >>= 1; n > 0; n >>= 1) {
    square *= square;
    if ((n & 1) != 0) result *= square;
  }
  return result;
}

double times_power_of_ten(double x, std::int32_t n) {
  return static_cast<double>(ext(x) * power_of_ten(n));
}

double over_power_of_ten(double x, std::int32_t n) {
  return static_cast<double>(ext(x) / power_of_ten(n));
}

double times_double(double x, double y) {
  return static_cast<double>(ext(x) * ext(y));
}

double ten_times_plus(double v, std::uint32_t d) {
  return static_cast<double>(ext(10.0) * ext(v) + ext(static_cast<std::int32_t>(d)));
}

RealDigits real_digits(double x) {
  RealDigits d{};
  const std::int32_t e = exponent_estimate(x);
  // Scales x so that its integer part has 15 or 16 digits.
  std::int32_t k = 15 - e;
  double scaled = x;
  // For very small x the scaling is split: first x times 1e307, rounded to a double, then the
  // remaining k - 307.
  if (k > 307) {
    scaled = times_double(x, 1.0e307);
    k -= 307;
  }
  double s = scaled;
  if (k > 0) {
    s = times_power_of_ten(scaled, k);
  } else if (k < 0) {
    s = over_power_of_ten(scaled, -k);
  }
  // Rounds the magnitude half up, and caps it at eighteen nines from 1e18 upwards.
  const double m = static_cast<double>(ext_fabs(ext(s)) + ext(0.5));
  const std::uint64_t n = m < 1.0e18 ? static_cast<std::uint64_t>(m) : 999999999999999999ULL;
  if (n == 0) {
    std::memset(d.digits, '0', 15);
    d.count = 15;
    d.zero = true;
    return d;
  }
  constexpr std::uint64_t LIMIT = 1000000000000000ULL;
  std::uint64_t v = n;
  d.count = 15;
  d.exponent = e;
  // A 16-digit or longer n is cut to 16 digits by truncating division, and the exponent moves up
  // by one.
  if (n >= LIMIT) {
    while (v >= 10 * LIMIT) v /= 10;
    d.count = 16;
    d.exponent = e + 1;
  }
  for (std::int32_t i = d.count - 1; i >= 0; --i) {
    d.digits[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  d.negative = s < 0.0;
  return d;
}

double convert_real(const char* digits, std::int32_t count, bool negative, std::int32_t p) {
  double v = 0.0;
  for (std::int32_t i = 0; i < count; ++i) {
    v = static_cast<double>(ext(10.0) * ext(v) + ext(static_cast<std::int32_t>(digits[i] - '0')));
  }
  if (negative) v = -v;
  if (v == 0.0 || p == 0) return v;
  if (p > 0) return static_cast<double>(ext(v) / power_of_ten(p));
  return static_cast<double>(ext(v) * power_of_ten(-p));
}

}  // namespace valkaron::edit::reference
