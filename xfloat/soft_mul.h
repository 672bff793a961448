// Multiplication of software extended values: the exact 128-bit product of
// the significands, rounded once.
#pragma once

#include <cstdint>

#include "xfloat/soft_fields.h"
#include "xfloat/soft_round.h"
#include "xfloat/soft_type.h"

namespace valkaron::xfloat::detail {

// The significands' product lies in [2^126, 2^128): its top bit is bit 127,
// or bit 126 and one shift left puts it there.
[[gnu::always_inline]] constexpr soft_ext mul_finite(bool sign, std::int32_t exp_a,
                                                     std::uint64_t sig_a, std::int32_t exp_b,
                                                     std::uint64_t sig_b) {
  const u128 product = static_cast<u128>(sig_a) * sig_b;
  const std::uint64_t high = static_cast<std::uint64_t>(product >> 64);
  const std::uint64_t low = static_cast<std::uint64_t>(product);
  // Without a branch: the top bit decides, and data decides the top bit.
  const int shift = static_cast<int>((high >> 63) ^ 1);
  return round_pack(sign, exp_a + exp_b - BIAS + 1 - shift,
                    (high << shift) | ((low >> 63) & static_cast<std::uint64_t>(shift)),
                    low << shift);
}

[[gnu::noinline]] constexpr soft_ext mul_special(soft_ext a, soft_ext b) {
  const kind ka = classify(a);
  const kind kb = classify(b);
  soft_ext r{};
  if (nan_operand(a, ka, b, kb, &r)) return r;
  const bool sign = sign_of(a) != sign_of(b);
  if (ka == kind::infinity || kb == kind::infinity) {
    if (ka == kind::zero || kb == kind::zero) return default_nan();
    return infinity(sign);
  }
  if (ka == kind::zero || kb == kind::zero) return zero(sign);
  const unpacked ua = unpack(a);
  const unpacked ub = unpack(b);
  return mul_finite(sign, ua.exponent, ua.significand, ub.exponent, ub.significand);
}

[[gnu::always_inline]] constexpr soft_ext mul(soft_ext a, soft_ext b) {
  if (!both_normal(a, b)) [[unlikely]] {
    return mul_special(a, b);
  }
  return mul_finite(sign_of(a) != sign_of(b), exponent_of(a), a.significand, exponent_of(b),
                    b.significand);
}

}  // namespace valkaron::xfloat::detail
