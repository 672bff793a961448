// Conversions between the software extended type and double and the
// integers. From double and from integers of up to 64 bits every value is
// exact; to double is one rounding to nearest, ties to even.
#pragma once

#include <bit>
#include <cstdint>

#include "xfloat/soft_fields.h"
#include "xfloat/soft_type.h"

namespace valkaron::xfloat::detail {

inline constexpr std::uint64_t DOUBLE_FRACTION = 0x000FFFFFFFFFFFFFu;
inline constexpr std::uint64_t DOUBLE_INFINITY = 0x7FF0000000000000u;
inline constexpr std::uint64_t DOUBLE_QUIET = 0x0008000000000000u;
// The x87's invalid-operation answer in double: negative quiet NaN.
inline constexpr std::uint64_t DOUBLE_DEFAULT_NAN = 0xFFF8000000000000u;
// 16383 - 1023: from double's exponent bias to the extended one.
inline constexpr std::int32_t BIAS_DIFFERENCE = BIAS - 1023;

// from_double for zeros, denormals, infinities and NaNs.
[[gnu::noinline]] constexpr soft_ext from_double_special(std::uint64_t bits) {
  const bool sign = (bits >> 63) != 0;
  const std::uint64_t fraction = bits & DOUBLE_FRACTION;
  if ((bits & DOUBLE_INFINITY) != 0) {
    // A signalling NaN arrives quiet, its payload kept.
    if (fraction != 0) return pack(sign, EXP_MAX, INTEGER_BIT | QUIET_BIT | (fraction << 11));
    return infinity(sign);
  }
  if (fraction == 0) return zero(sign);
  // A double denormal is a normal extended number.
  const int shift = std::countl_zero(fraction);
  return pack(sign, BIAS_DIFFERENCE + 12 - shift, fraction << shift);
}

[[gnu::always_inline]] constexpr soft_ext from_double(double d) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  const std::int32_t e = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  if (static_cast<std::uint32_t>(e - 1) >= 0x7FEu) return from_double_special(bits);
  return pack((bits >> 63) != 0, e + BIAS_DIFFERENCE, INTEGER_BIT | (bits << 11));
}

constexpr soft_ext from_magnitude(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) return zero(false);
  const int shift = std::countl_zero(magnitude);
  return pack(negative, BIAS + 63 - shift, magnitude << shift);
}

// The double nearest to a finite nonzero value written significand x
// 2^(e - 63), e unbiased.
[[gnu::always_inline]] constexpr std::uint64_t round_to_double(bool sign, std::int32_t e,
                                                               std::uint64_t significand) {
  const std::uint64_t sign_bit = sign ? 0x8000000000000000u : 0;
  if (e > 1023) return sign_bit | DOUBLE_INFINITY;
  if (e >= -1022) {
    std::uint64_t m = significand >> 11;
    const std::uint64_t rest = significand & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (m & 1) != 0)) ++m;
    // m carries the integer bit into the exponent field: the exponent is
    // written one lower. A carry out of the significand lands in the
    // exponent too, up to infinity.
    return sign_bit | ((static_cast<std::uint64_t>(e + 1022) << 52) + m);
  }
  // A double denormal, in units of 2^-1074: significand >> (-e - 1011).
  const std::int32_t shift = -e - 1011;
  std::uint64_t m = 0;
  std::uint64_t rest = 0;
  std::uint64_t half = 0;
  if (shift < 64) {
    m = significand >> shift;
    rest = significand & ((std::uint64_t{1} << shift) - 1);
    half = std::uint64_t{1} << (shift - 1);
  } else if (shift == 64) {
    rest = significand;
    half = HALF;
  } else {
    return sign_bit;  // below half the smallest denormal
  }
  if (rest > half || (rest == half && (m & 1) != 0)) ++m;
  // Rounding up from the largest denormal gives the smallest normal.
  return sign_bit | m;
}

// to_double for everything but normal values in double's exponent range.
[[gnu::noinline]] constexpr double to_double_special(soft_ext a) {
  const bool sign = sign_of(a);
  const std::uint64_t sign_bit = sign ? 0x8000000000000000u : 0;
  switch (classify(a)) {
    case kind::unsupported:
      return std::bit_cast<double>(DOUBLE_DEFAULT_NAN);
    case kind::nan:
      // The payload's top 51 bits, made quiet.
      return std::bit_cast<double>(sign_bit | DOUBLE_INFINITY | DOUBLE_QUIET |
                                   ((a.significand >> 11) & DOUBLE_FRACTION));
    case kind::infinity:
      return std::bit_cast<double>(sign_bit | DOUBLE_INFINITY);
    case kind::zero:
      return std::bit_cast<double>(sign_bit);
    case kind::finite:
      break;
  }
  const unpacked u = unpack(a);
  return std::bit_cast<double>(round_to_double(sign, u.exponent - BIAS, u.significand));
}

[[gnu::always_inline]] constexpr double to_double(soft_ext a) {
  const std::int32_t e = exponent_of(a) - BIAS;
  if (e >= -1022 && e <= 1023 && (a.significand >> 63) != 0) {
    return std::bit_cast<double>(round_to_double(sign_of(a), e, a.significand));
  }
  return to_double_special(a);
}

// Truncation toward zero. A value outside the 32-bit range, an infinity, a
// NaN or an unsupported encoding gives INT32_MIN, as the x87's "integer
// indefinite" does.
constexpr std::int32_t trunc_i32(soft_ext a) {
  constexpr std::int32_t INDEFINITE = INT32_MIN;
  const kind k = classify(a);
  if (k == kind::zero) return 0;
  if (k != kind::finite) return INDEFINITE;
  const unpacked u = unpack(a);
  const std::int32_t e = u.exponent - BIAS;
  if (e < 0) return 0;
  // |a| >= 2^31: out of range, or -2^31 - f that truncates to INT32_MIN.
  if (e >= 31) return INDEFINITE;
  const std::uint32_t magnitude = static_cast<std::uint32_t>(u.significand >> (63 - e));
  return static_cast<std::int32_t>(u.sign ? 0u - magnitude : magnitude);
}

}  // namespace valkaron::xfloat::detail
