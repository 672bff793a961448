// Division of software extended values: two 128-by-64-bit integer
// divisions give a quotient of 127 or 128 bits, and a nonzero final
// remainder sets its sticky bit (far below the rounding position).
#pragma once

#include <cstdint>

#include "xfloat/soft_fields.h"
#include "xfloat/soft_round.h"
#include "xfloat/soft_type.h"

namespace valkaron::xfloat::detail {

[[gnu::always_inline]] constexpr soft_ext div_finite(bool sign, unpacked a, unpacked b) {
  // a.significand < 2 b.significand, so each partial quotient fits in 64
  // bits, and the first is at least 2^62.
  const u128 dividend = static_cast<u128>(a.significand) << 63;
  std::uint64_t q1 = static_cast<std::uint64_t>(dividend / b.significand);
  const std::uint64_t r1 =
      static_cast<std::uint64_t>(dividend - static_cast<u128>(q1) * b.significand);
  const u128 rest = static_cast<u128>(r1) << 64;
  std::uint64_t q2 = static_cast<std::uint64_t>(rest / b.significand);
  const std::uint64_t sticky = rest != static_cast<u128>(q2) * b.significand ? 1 : 0;
  // The quotient q1 : q2 is (a / b) x 2^127; its top bit is bit 127, or
  // bit 126 and one shift left puts it there.
  std::int32_t exponent = a.exponent - b.exponent + BIAS;
  if ((q1 >> 63) == 0) {
    q1 = (q1 << 1) | (q2 >> 63);
    q2 <<= 1;
    --exponent;
  }
  return round_pack(sign, exponent, q1, q2 | sticky);
}

[[gnu::noinline]] constexpr soft_ext div_special(soft_ext a, soft_ext b) {
  const kind ka = classify(a);
  const kind kb = classify(b);
  soft_ext r{};
  if (nan_operand(a, ka, b, kb, &r)) return r;
  const bool sign = sign_of(a) != sign_of(b);
  if (ka == kind::infinity) return kb == kind::infinity ? default_nan() : infinity(sign);
  if (kb == kind::infinity) return zero(sign);
  if (kb == kind::zero) return ka == kind::zero ? default_nan() : infinity(sign);
  if (ka == kind::zero) return zero(sign);
  return div_finite(sign, unpack(a), unpack(b));
}

[[gnu::always_inline]] constexpr soft_ext div(soft_ext a, soft_ext b) {
  if (!both_normal(a, b)) [[unlikely]] {
    return div_special(a, b);
  }
  return div_finite(sign_of(a) != sign_of(b), {false, exponent_of(a), a.significand},
                    {false, exponent_of(b), b.significand});
}

}  // namespace valkaron::xfloat::detail
