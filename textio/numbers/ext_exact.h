// Extended-precision arithmetic re-expressed in integers. A product or a
// quotient formed with a 64-bit significand and then rounded to a double
// (two roundings, both to nearest with ties to even) gives the same bits
// when it is computed exactly in 128-bit integers and the two roundings are
// done by shifts with a sticky bit. The edit functions use this to scale by
// powers of ten and to accumulate digits without the extended type, so the
// hardware and the software extended type share one fast path.
#pragma once

#include <bit>
#include <cstdint>

namespace valkaron::edit::exact {

__extension__ typedef unsigned __int128 u128;

// A positive extended value: significand x 2^exponent, the significand's
// top bit set (every value here is normal in the extended format, whose
// exponent range holds all of them by far).
struct Ext {
  std::uint64_t significand;
  std::int32_t exponent;
};

inline constexpr std::uint64_t TOP_BIT = 1ULL << 63;

// A positive finite double (not zero), exactly.
constexpr Ext from_double(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) & ~TOP_BIT;
  const std::int32_t biased = static_cast<std::int32_t>(bits >> 52);
  const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  if (biased == 0) {
    const std::int32_t shift = std::countl_zero(fraction);
    return {fraction << shift, -1074 - shift};
  }
  return {(fraction | (1ULL << 52)) << 11, biased - 1075 - 11};
}

// w x 2^exponent (w nonzero) rounded to a 64-bit significand.
constexpr Ext round_to_ext(u128 w, std::int32_t exponent) {
  const std::uint64_t high = static_cast<std::uint64_t>(w >> 64);
  if (high == 0) {
    const std::uint64_t low = static_cast<std::uint64_t>(w);
    const std::int32_t shift = std::countl_zero(low);
    return {low << shift, exponent - shift};
  }
  const std::int32_t shift = std::countl_zero(high);
  w <<= shift;
  std::uint64_t significand = static_cast<std::uint64_t>(w >> 64);
  const std::uint64_t rest = static_cast<std::uint64_t>(w);
  exponent += 64 - shift;
  significand += (rest > TOP_BIT) | ((rest == TOP_BIT) & significand);
  if (significand == 0) {  // carried out of the top
    significand = TOP_BIT;
    ++exponent;
  }
  return {significand, exponent};
}

// The product, rounded to a 64-bit significand.
constexpr Ext multiply(Ext a, Ext b) {
  return round_to_ext(static_cast<u128>(a.significand) * b.significand, a.exponent + b.exponent);
}

// The reciprocal that divide_by takes: floor(2^128 / d) - 2^64 for a
// significand d above 2^63.
constexpr std::uint64_t reciprocal(std::uint64_t d) {
  return static_cast<std::uint64_t>((static_cast<u128>(0 - d) << 64) / d);
}

// The quotient a / b rounded to a 64-bit significand, given the integer
// quotient q = floor(n 2^64 / b.significand) and its remainder r, where
// n = a.significand - b.significand when that is not negative (the
// quotient then has 65 bits, the first being 1) and a.significand
// otherwise.
constexpr Ext round_quotient(Ext a, Ext b, std::uint64_t q, std::uint64_t r, bool carry) {
  const std::uint64_t d = b.significand;
  // With the carry the quotient's last bit is the rounding bit and the
  // remainder the sticky part; without it the remainder against half the
  // divisor decides.
  const std::uint64_t significand = carry ? TOP_BIT | (q >> 1) : q;
  const std::uint64_t up =
      carry ? (q & 1) & ((r != 0) | significand) : (r > d - r) | ((r == d - r) & significand);
  Ext result = {significand + (up & 1), a.exponent - b.exponent - 64 + (carry ? 1 : 0)};
  if (result.significand == 0) {  // carried out of the top
    result.significand = TOP_BIT;
    ++result.exponent;
  }
  return result;
}

// The quotient, rounded to a 64-bit significand, by a 128-bit division.
constexpr Ext divide(Ext a, Ext b) {
  const std::uint64_t d = b.significand;
  const bool carry = a.significand >= d;
  const std::uint64_t n = carry ? a.significand - d : a.significand;
  const u128 dividend = static_cast<u128>(n) << 64;
  const std::uint64_t q = static_cast<std::uint64_t>(dividend / d);
  const std::uint64_t r = static_cast<std::uint64_t>(dividend % d);
  return round_quotient(a, b, q, r, carry);
}

// The same quotient by a multiplication with the reciprocal of b's
// significand: the estimate falls short of the integer quotient by at most
// 1, which the remainder corrects. (The reciprocal is 2^128 / d - 2^64 - f
// with 0 <= f < 1, so the estimate n + floor(n reciprocal / 2^64) misses
// n 2^64 / d by the fraction the floor drops plus n f / 2^64: below 2.)
constexpr Ext divide_by(Ext a, Ext b, std::uint64_t b_reciprocal) {
  const std::uint64_t d = b.significand;
  const bool carry = a.significand >= d;
  const std::uint64_t n = carry ? a.significand - d : a.significand;
  std::uint64_t q = n + static_cast<std::uint64_t>((static_cast<u128>(n) * b_reciprocal) >> 64);
  u128 r = (static_cast<u128>(n) << 64) - static_cast<u128>(q) * d;
  const bool short_by_one = r >= d;
  q += short_by_one ? 1 : 0;
  r -= short_by_one ? d : 0;
  return round_quotient(a, b, q, static_cast<std::uint64_t>(r), carry);
}

// The double nearest a (the sign given apart), as a store of the extended
// value to a double rounds it: to 53 bits, fewer among the subnormals, and
// to an infinity past the largest double.
constexpr double to_double(bool negative, Ext a) {
  const std::uint64_t sign = negative ? TOP_BIT : 0;
  const std::int32_t top = a.exponent + 63;  // a lies in [2^top, 2^(top+1))
  if (top > 1023) return std::bit_cast<double>(sign | 0x7FF0000000000000ULL);
  // Bits dropped from the significand: 11 for a normal double, more below.
  const std::int32_t shift = top >= -1022 ? 11 : -top - 1011;
  std::uint64_t kept;
  if (shift > 64) {
    kept = 0;  // below half the least subnormal
  } else if (shift == 64) {
    kept = a.significand > TOP_BIT ? 1 : 0;  // exactly half rounds to even: zero
  } else {
    kept = a.significand >> shift;
    const std::uint64_t rest = a.significand & ((1ULL << shift) - 1);
    const std::uint64_t half = 1ULL << (shift - 1);
    kept += (rest > half) | ((rest == half) & kept & 1);
  }
  // A normal double: the biased exponent goes above the significand's
  // hidden bit, so that a carry out of the significand raises it (up to
  // the infinity). A subnormal one is its significand.
  const std::uint64_t bits =
      shift == 11 ? (static_cast<std::uint64_t>(top + 1022) << 52) + kept : kept;
  return std::bit_cast<double>(sign | bits);
}

}  // namespace valkaron::edit::exact
