// The correctly rounded square root of a software extended value.
//
// The significand, shifted by 63 or 64 bits so that the exponent left over
// is even, is a 128-bit integer m; its integer square root r has exactly
// 64 bits and the remainder m - r^2 decides the rounding: zero means exact,
// more than r means above the halfway point (the halfway point itself is
// never reached, since r^2 + r + 1/4 is not an integer).
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "xfloat/soft_fields.h"
#include "xfloat/soft_round.h"
#include "xfloat/soft_type.h"

namespace valkaron::xfloat::detail {

// floor(sqrt(m)) for 2^126 <= m < 2^128.
constexpr std::uint64_t isqrt128(u128 m) {
  constexpr std::uint64_t MAX = ~std::uint64_t{0};
  std::uint64_t r = MAX;
  if (std::is_constant_evaluated()) {
    // Newton's iteration from above, until it stops decreasing.
    for (;;) {
      const u128 next = (r + m / r) >> 1;
      if (next >= r) break;
      r = static_cast<std::uint64_t>(next);
    }
    return r;
  }
  // A double's square root of the top 64 bits is good to about 2^-52;
  // one Newton step from there lands on the root or one above it.
  const double estimate =
      std::sqrt(static_cast<double>(static_cast<std::uint64_t>(m >> 64))) * 0x1p32;
  if (estimate < 0x1p64) r = static_cast<std::uint64_t>(estimate);
  const u128 next = (r + m / r) >> 1;
  r = next > MAX ? MAX : static_cast<std::uint64_t>(next);
  while (static_cast<u128>(r) * r > m) --r;
  return r;
}

constexpr soft_ext sqrt_finite(unpacked a) {
  // a = significand x 2^(e - 63) with e = exponent - 16383.
  const std::int32_t e = a.exponent - BIAS;
  const u128 m = static_cast<u128>(a.significand) << ((e & 1) != 0 ? 64 : 63);
  const std::uint64_t r = isqrt128(m);
  const u128 remainder = m - static_cast<u128>(r) * r;
  const std::uint64_t extra = remainder == 0 ? 0 : remainder > r ? HALF | 1 : 1;
  // The root is r x 2^(floor(e / 2) - 63); >> rounds toward minus infinity.
  return round_pack(false, (e >> 1) + BIAS, r, extra);
}

[[gnu::noinline]] constexpr soft_ext sqrt_special(soft_ext a) {
  const kind k = classify(a);
  switch (k) {
    case kind::unsupported:
      return default_nan();
    case kind::nan:
      return quieted(a);
    case kind::zero:
      return a;  // sqrt(-0) = -0
    case kind::infinity:
      return sign_of(a) ? default_nan() : a;
    case kind::finite:
      break;
  }
  if (sign_of(a)) return default_nan();
  return sqrt_finite(unpack(a));
}

constexpr soft_ext sqrt(soft_ext a) {
  // Positive normal numbers: sign clear, exponent 1-32766, integer bit set.
  const bool positive_normal =
      static_cast<std::uint32_t>(a.sign_exponent - 1) < static_cast<std::uint32_t>(EXP_MAX - 1) &&
      (a.significand >> 63) != 0;
  if (!positive_normal) [[unlikely]] {
    return sqrt_special(a);
  }
  return sqrt_finite({false, a.sign_exponent, a.significand});
}

}  // namespace valkaron::xfloat::detail
