// Doubles scaled by the extended powers of ten and rounded back to doubles,
// in integer arithmetic (see ext_exact.h). Each gives the bits of the
// extended-precision expression named beside it, on every build.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

#include "textio/numbers/ext_exact.h"

namespace valkaron::edit {

namespace exact {

// power_of_ten(n) as its repeated squaring forms it, rounding after every
// multiplication; `finite` is false once a square or the product passes
// the extended range.
struct Power {
  Ext value;
  bool finite;
};

constexpr Power power(std::int32_t n) {
  constexpr Ext ONE = {TOP_BIT, -63};
  constexpr Ext TEN = {0xA000000000000000ULL, -60};
  constexpr std::int32_t LARGEST_TOP = 16383;  // the extended format's largest exponent
  Ext result = (n & 1) != 0 ? TEN : ONE;
  Ext square = TEN;
  for (n >>= 1; n > 0; n >>= 1) {
    square = multiply(square, square);
    if (square.exponent + 63 > LARGEST_TOP) return {square, false};
    if ((n & 1) != 0) {
      result = multiply(result, square);
      if (result.exponent + 63 > LARGEST_TOP) return {result, false};
    }
  }
  return {result, true};
}

// The powers that scaling meets in practice; larger ones are formed when
// asked for (they only come with exponents that give infinities or zeros).
inline constexpr std::int32_t POWER_TABLE_SIZE = 400;

struct PowerTable {
  Ext value[POWER_TABLE_SIZE];
  std::uint64_t reciprocal[POWER_TABLE_SIZE];  // of the significand
};

constexpr PowerTable make_power_table() {
  PowerTable t{};
  for (std::int32_t n = 0; n < POWER_TABLE_SIZE; ++n) {
    t.value[n] = power(n).value;
    // 1 = 2^63 x 2^-63, whose reciprocal 2^64 does not fit: one less makes
    // the estimate fall short by one, which divide_by corrects.
    t.reciprocal[n] = n == 0 ? ~0ULL : reciprocal(t.value[n].significand);
  }
  return t;
}

inline constexpr PowerTable POWERS = make_power_table();

constexpr bool sign_of(double x) {
  return (std::bit_cast<std::uint64_t>(x) >> 63) != 0;
}

constexpr double signed_infinity(bool negative) {
  return negative ? -std::numeric_limits<double>::infinity()
                  : std::numeric_limits<double>::infinity();
}

// a * power_of_ten(n) (n >= 0), the sign given apart, rounded to a double.
inline double times_power(bool negative, Ext a, std::int32_t n) {
  Ext p;
  if (n < POWER_TABLE_SIZE) {
    p = POWERS.value[n];
  } else {
    const Power big = power(n);
    if (!big.finite) return signed_infinity(negative);
    p = big.value;
  }
  return to_double(negative, multiply(a, p));
}

// a / power_of_ten(n) (n >= 0), the sign given apart, rounded to a double.
inline double over_power(bool negative, Ext a, std::int32_t n) {
  if (n < POWER_TABLE_SIZE) {
    return to_double(negative, divide_by(a, POWERS.value[n], POWERS.reciprocal[n]));
  }
  const Power big = power(n);
  if (!big.finite) return negative ? -0.0 : 0.0;
  return to_double(negative, divide(a, big.value));
}

}  // namespace exact

// x * power_of_ten(n) in extended precision, rounded to a double: x finite
// and not zero, n >= 0.
inline double times_power_of_ten(double x, std::int32_t n) {
  return exact::times_power(exact::sign_of(x), exact::from_double(x), n);
}

// x / power_of_ten(n) in extended precision, rounded to a double: x finite
// and not zero, n >= 0.
inline double over_power_of_ten(double x, std::int32_t n) {
  return exact::over_power(exact::sign_of(x), exact::from_double(x), n);
}

// x * y in extended precision, rounded to a double: x and y finite and not
// zero.
inline double times_double(double x, double y) {
  const bool negative = exact::sign_of(x) != exact::sign_of(y);
  return exact::to_double(negative, exact::multiply(exact::from_double(x), exact::from_double(y)));
}

}  // namespace valkaron::edit
