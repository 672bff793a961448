// The fields of the extended format, the classes of its encodings, and the
// sorting out of NaN and unsupported operands shared by every operation.
#pragma once

#include <bit>
#include <cstdint>

#include "xfloat/soft_type.h"

namespace valkaron::xfloat::detail {

__extension__ typedef unsigned __int128 u128;

inline constexpr std::int32_t BIAS = 16383;
inline constexpr std::int32_t EXP_MAX = 0x7FFF;
inline constexpr std::uint64_t INTEGER_BIT = 0x8000000000000000u;
inline constexpr std::uint64_t QUIET_BIT = 0x4000000000000000u;
inline constexpr std::uint64_t HALF = 0x8000000000000000u;

[[gnu::always_inline]] constexpr soft_ext pack(bool sign, std::int32_t exponent,
                                               std::uint64_t significand) {
  soft_ext r;
  r.significand = significand;
  r.sign_exponent = static_cast<std::uint16_t>((sign ? 0x8000 : 0) | exponent);
  return r;
}

[[gnu::always_inline]] constexpr bool sign_of(soft_ext a) {
  return (a.sign_exponent >> 15) != 0;
}
[[gnu::always_inline]] constexpr std::int32_t exponent_of(soft_ext a) {
  return a.sign_exponent & EXP_MAX;
}

constexpr soft_ext zero(bool sign) {
  return pack(sign, 0, 0);
}
constexpr soft_ext infinity(bool sign) {
  return pack(sign, EXP_MAX, INTEGER_BIT);
}
// The x87's answer to an invalid operation: the negative quiet NaN with an
// empty payload.
constexpr soft_ext default_nan() {
  return pack(true, EXP_MAX, INTEGER_BIT | QUIET_BIT);
}

// True when a and b are both ordinary normal numbers (biased exponent
// 1-32766 and integer bit set): the case every operation takes its fast
// path for.
[[gnu::always_inline]] constexpr bool both_normal(soft_ext a, soft_ext b) {
  constexpr std::uint32_t RANGE = EXP_MAX - 1;
  return static_cast<std::uint32_t>(exponent_of(a) - 1) < RANGE &&
         static_cast<std::uint32_t>(exponent_of(b) - 1) < RANGE &&
         static_cast<std::int64_t>(a.significand & b.significand) < 0;
}

enum class kind : std::uint8_t {
  zero,
  finite,  // normal, denormal or pseudo-denormal
  infinity,
  nan,
  // Unnormals, pseudo-infinities and pseudo-NaNs: the x87 rejects them as
  // operands with the default NaN.
  unsupported,
};

constexpr kind classify(soft_ext a) {
  const std::int32_t e = exponent_of(a);
  const std::uint64_t s = a.significand;
  if (e == EXP_MAX) {
    if ((s >> 63) == 0) return kind::unsupported;
    return (s << 1) != 0 ? kind::nan : kind::infinity;
  }
  if (e == 0) return s != 0 ? kind::finite : kind::zero;
  return (s >> 63) != 0 ? kind::finite : kind::unsupported;
}

// A finite nonzero value as significand x 2^(exponent - 16383 - 63) with
// the significand's top bit set; the exponent of a denormal drops below 1.
// A pseudo-denormal (exponent 0, integer bit set) counts as exponent 1.
struct unpacked {
  bool sign;
  std::int32_t exponent;
  std::uint64_t significand;
};

constexpr unpacked unpack(soft_ext a) {
  const std::int32_t e = exponent_of(a);
  if (e != 0) return {sign_of(a), e, a.significand};
  const int shift = std::countl_zero(a.significand);
  return {sign_of(a), 1 - shift, a.significand << shift};
}

constexpr soft_ext quieted(soft_ext a) {
  a.significand |= QUIET_BIT;
  return a;
}

// The NaN the x87 delivers when an operand is a NaN: a quiet NaN beats a
// signalling one, between two of a kind the larger significand wins, and
// between equal significands the positive one; the result is quiet.
constexpr soft_ext pick_nan(soft_ext a, kind ka, soft_ext b, kind kb) {
  if (ka != kind::nan) return quieted(b);
  if (kb != kind::nan) return quieted(a);
  const bool qa = (a.significand & QUIET_BIT) != 0;
  const bool qb = (b.significand & QUIET_BIT) != 0;
  if (qa != qb) return qa ? a : b;
  if (a.significand != b.significand) return quieted(a.significand > b.significand ? a : b);
  return quieted(sign_of(a) ? b : a);
}

// The part every binary operation shares: true, with the result in *r,
// when either operand is unsupported or a NaN. Infinities and zeros are
// left to the operation.
constexpr bool nan_operand(soft_ext a, kind ka, soft_ext b, kind kb, soft_ext* r) {
  if (ka == kind::unsupported || kb == kind::unsupported) {
    *r = default_nan();
    return true;
  }
  if (ka == kind::nan || kb == kind::nan) {
    *r = pick_nan(a, ka, b, kb);
    return true;
  }
  return false;
}

}  // namespace valkaron::xfloat::detail
