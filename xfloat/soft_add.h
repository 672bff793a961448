// Addition and subtraction of software extended values.
//
// Two normal operands whose exponents differ by less than 64 take the fast
// paths: the smaller significand is shifted right into a second word, the
// words are added or subtracted with carry or borrow, and a carry or the
// loss of one leading bit is put right by a one-bit shift. Everything else
// (a wider gap, deeper cancellation, special operands) forms the exact sum
// in 128 bits: the smaller operand is shifted right with the bits it loses
// or-ed into a sticky bit far below the rounding position, so that
// cancellation (one bit at most once the exponents differ by more than 63)
// still rounds correctly.
#pragma once

#include <bit>
#include <cstdint>

#include "xfloat/soft_fields.h"
#include "xfloat/soft_round.h"
#include "xfloat/soft_type.h"

namespace valkaron::xfloat::detail {

// Two finite nonzero values, unpacked; sign_b already carries the
// subtraction's negation.
[[gnu::noinline]] constexpr soft_ext add_wide(bool sign_a, std::int32_t exp_a, std::uint64_t sig_a,
                                              bool sign_b, std::int32_t exp_b,
                                              std::uint64_t sig_b) {
  const bool b_larger = exp_b > exp_a || (exp_b == exp_a && sig_b > sig_a);
  if (b_larger) {
    const bool s = sign_a;
    sign_a = sign_b;
    sign_b = s;
    const std::int32_t e = exp_a;
    exp_a = exp_b;
    exp_b = e;
    const std::uint64_t g = sig_a;
    sig_a = sig_b;
    sig_b = g;
  }
  const u128 a = static_cast<u128>(sig_a) << 63;
  const u128 b = shift_right_jam(static_cast<u128>(sig_b) << 63, exp_a - exp_b);
  if (sign_a == sign_b) return norm_round_pack(sign_a, exp_a + 1, a + b);
  // An exact zero difference is +0 when rounding to nearest.
  if (a == b) return zero(false);
  return norm_round_pack(sign_a, exp_a + 1, a - b);
}

// |a| + |b| for normal operands with the sign of both.
[[gnu::always_inline]] constexpr soft_ext add_magnitudes(bool sign, std::int32_t exp_a,
                                                         std::uint64_t sig_a, std::int32_t exp_b,
                                                         std::uint64_t sig_b) {
  if (exp_a < exp_b) {
    const std::int32_t e = exp_a;
    exp_a = exp_b;
    exp_b = e;
    const std::uint64_t s = sig_a;
    sig_a = sig_b;
    sig_b = s;
  }
  const std::int32_t gap = exp_a - exp_b;
  if (gap >= 64) [[unlikely]] {
    return add_wide(sign, exp_a, sig_a, sign, exp_b, sig_b);
  }
  // The bits of b below a's last place; none when the exponents are equal.
  const std::uint64_t extra = gap == 0 ? 0 : sig_b << ((64 - gap) & 63);
  const std::uint64_t sum = sig_a + (sig_b >> gap);
  if (sum >= sig_a) return round_pack(sign, exp_a, sum, extra);
  // The carry: shift right by one, keeping the lost bit as a sticky bit.
  return round_pack(sign, exp_a + 1, (sum >> 1) | INTEGER_BIT,
                    (sum << 63) | (extra >> 1) | (extra & 1));
}

// |a| - |b| for normal operands, with a's sign when |a| is the larger.
[[gnu::always_inline]] constexpr soft_ext subtract_magnitudes(bool sign, std::int32_t exp_a,
                                                              std::uint64_t sig_a,
                                                              std::int32_t exp_b,
                                                              std::uint64_t sig_b) {
  if (exp_a == exp_b) {
    // Exact: the difference fits in 64 bits.
    if (sig_a == sig_b) return zero(false);
    if (sig_a < sig_b) {
      const std::uint64_t s = sig_a;
      sig_a = sig_b;
      sig_b = s;
      sign = !sign;
    }
    const std::uint64_t difference = sig_a - sig_b;
    const int shift = std::countl_zero(difference);
    return round_pack(sign, exp_a - shift, difference << shift, 0);
  }
  if (exp_a < exp_b) {
    const std::int32_t e = exp_a;
    exp_a = exp_b;
    exp_b = e;
    const std::uint64_t s = sig_a;
    sig_a = sig_b;
    sig_b = s;
    sign = !sign;
  }
  const std::int32_t gap = exp_a - exp_b;
  if (gap >= 64) [[unlikely]] {
    return add_wide(sign, exp_a, sig_a, !sign, exp_b, sig_b);
  }
  // (sig_a : 0) - (sig_b >> gap : the bits shifted out), exactly.
  const std::uint64_t below = sig_b << (64 - gap);
  const std::uint64_t extra = 0 - below;
  const std::uint64_t high = sig_a - (sig_b >> gap) - (below != 0 ? 1 : 0);
  if ((high >> 63) != 0) return round_pack(sign, exp_a, high, extra);
  if (gap == 1) {
    // Cancellation of any depth.
    return norm_round_pack(sign, exp_a, (static_cast<u128>(high) << 64) | extra);
  }
  // A gap of 2 or more loses one leading bit at most.
  return round_pack(sign, exp_a - 1, (high << 1) | (extra >> 63), extra << 1);
}

// Operands other than two normal numbers: NaNs, infinities, zeros,
// denormals and unsupported encodings.
[[gnu::noinline]] constexpr soft_ext add_special(soft_ext a, soft_ext b, bool negate_b) {
  const kind ka = classify(a);
  const kind kb = classify(b);
  soft_ext r{};
  if (nan_operand(a, ka, b, kb, &r)) return r;
  const bool sign_a = sign_of(a);
  const bool sign_b = sign_of(b) != negate_b;
  if (ka == kind::infinity) {
    if (kb == kind::infinity && sign_a != sign_b) return default_nan();
    return infinity(sign_a);
  }
  if (kb == kind::infinity) return infinity(sign_b);
  if (ka == kind::zero && kb == kind::zero) return zero(sign_a && sign_b);
  // Repacking a lone nonzero operand writes a pseudo-denormal as the normal
  // number it stands for.
  if (kb == kind::zero) {
    const unpacked ua = unpack(a);
    return round_pack(sign_a, ua.exponent, ua.significand, 0);
  }
  if (ka == kind::zero) {
    const unpacked ub = unpack(b);
    return round_pack(sign_b, ub.exponent, ub.significand, 0);
  }
  const unpacked ua = unpack(a);
  const unpacked ub = unpack(b);
  return add_wide(sign_a, ua.exponent, ua.significand, sign_b, ub.exponent, ub.significand);
}

[[gnu::always_inline]] constexpr soft_ext add(soft_ext a, soft_ext b, bool negate_b) {
  if (!both_normal(a, b)) [[unlikely]] {
    return add_special(a, b, negate_b);
  }
  const bool sign_a = sign_of(a);
  if (sign_a == (sign_of(b) != negate_b)) {
    return add_magnitudes(sign_a, exponent_of(a), a.significand, exponent_of(b), b.significand);
  }
  return subtract_magnitudes(sign_a, exponent_of(a), a.significand, exponent_of(b), b.significand);
}

}  // namespace valkaron::xfloat::detail
