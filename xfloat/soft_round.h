// The one rounding point of the software extended type. Every operation
// reduces its exact result to a sign, an exponent and a significand with
// extra bits below it, and hands them here: rounding to the 64-bit
// significand, to nearest with ties to even, overflow to infinity and
// gradual underflow through the denormals.
#pragma once

#include <bit>
#include <cstdint>

#include "xfloat/soft_fields.h"
#include "xfloat/soft_type.h"

namespace valkaron::xfloat::detail {

// round_pack for exponents outside 1-32766: overflow to infinity, or
// denormalisation with the extra bits kept exact down to a sticky bit.
[[gnu::noinline, gnu::cold]] constexpr soft_ext round_pack_edge(bool sign, std::int32_t exponent,
                                                                std::uint64_t significand,
                                                                std::uint64_t extra) {
  if (exponent >= EXP_MAX) return infinity(sign);
  // Below the normal range: shift into place for exponent 1, written with
  // the denormals' exponent field 0.
  const std::int32_t shift = 1 - exponent;
  const std::uint64_t sticky = extra != 0 ? 1 : 0;
  if (shift < 64) {
    extra = (significand << (64 - shift)) | sticky;
    significand >>= shift;
  } else if (shift == 64) {
    extra = significand | sticky;
    significand = 0;
  } else {
    extra = 1;  // less than half the smallest denormal
    significand = 0;
  }
  // Half up, ties back down to even (no carry out: the significand is below
  // 2^63 here). Rounding up from the largest denormal gives the smallest
  // normal.
  significand += extra >> 63;
  if (extra == HALF) significand &= ~std::uint64_t{1};
  return pack(sign, (significand >> 63) != 0 ? 1 : 0, significand);
}

// The value (significand + extra / 2^64) x 2^(exponent - 16383 - 63),
// rounded. The significand's top bit is set; the exponent may lie outside
// 1-32766. The extra bits are exact down to a sticky bit: any nonzero bits
// lost below them must have left extra's lowest bit set.
[[gnu::always_inline]] constexpr soft_ext round_pack(bool sign, std::int32_t exponent,
                                                     std::uint64_t significand,
                                                     std::uint64_t extra) {
  if (static_cast<std::uint32_t>(exponent - 1) >= static_cast<std::uint32_t>(EXP_MAX - 1)) {
    return round_pack_edge(sign, exponent, significand, extra);
  }
  // Half up; an exact tie then goes back down to the even neighbour.
  if (__builtin_add_overflow(significand, extra >> 63, &significand)) [[unlikely]] {
    // Carry out of the top: 2^64 is 2^63 with the next exponent.
    significand = INTEGER_BIT;
    if (++exponent == EXP_MAX) return infinity(sign);
  }
  if (extra == HALF) [[unlikely]] {
    significand &= ~std::uint64_t{1};
  }
  return pack(sign, exponent, significand);
}

// The value wide x 2^(exponent - 16383 - 127) for a nonzero 128-bit wide,
// normalised and rounded; bit 0 of wide serves as the sticky bit.
constexpr soft_ext norm_round_pack(bool sign, std::int32_t exponent, u128 wide) {
  const std::uint64_t high = static_cast<std::uint64_t>(wide >> 64);
  const int shift =
      high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(wide));
  wide <<= shift;
  return round_pack(sign, exponent - shift, static_cast<std::uint64_t>(wide >> 64),
                    static_cast<std::uint64_t>(wide));
}

// x >> shift with every bit shifted out or-ed into bit 0.
constexpr u128 shift_right_jam(u128 x, std::int32_t shift) {
  if (shift == 0) return x;
  if (shift >= 128) return x != 0 ? 1 : 0;
  return (x >> shift) | ((x << (128 - shift)) != 0 ? 1 : 0);
}

}  // namespace valkaron::xfloat::detail
