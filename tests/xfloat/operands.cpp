#include "tests/xfloat/operands.h"

#include <cstdint>

namespace valkaron::xfloat_test {
namespace {

constexpr std::int32_t BIAS = 16383;
constexpr std::int32_t EXP_TOP = 0x7FFE;  // largest finite exponent field
constexpr std::uint64_t INTEGER_BIT = 0x8000000000000000u;
constexpr std::uint64_t QUIET_BIT = 0x4000000000000000u;

Bits make(bool negative, std::int32_t exponent, std::uint64_t significand) {
  return {significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent)};
}

bool coin(SplitMix64& rng) {
  return (rng.next() >> 63) != 0;
}

// A significand with the integer bit set, shaped so that sums, products and
// roots often land on or next to a rounding boundary.
std::uint64_t significand(SplitMix64& rng) {
  const std::uint64_t r = rng.next();
  switch (rng.below(6)) {
    case 0:
    case 1:
      return INTEGER_BIT | r;
    case 2:
    case 3: {
      // The top n bits random, the rest all zeros or all ones: exact
      // results, halfway cases and carries all the way up.
      const std::uint32_t n = static_cast<std::uint32_t>(rng.below(65));
      const std::uint64_t top = n == 0 ? 0 : r & (~std::uint64_t{0} << (64 - n));
      const std::uint64_t ones = n == 64 ? 0 : ~std::uint64_t{0} >> n;
      return INTEGER_BIT | top | (rng.below(2) == 0 ? 0 : ones);
    }
    case 4:
      // Next to a power of two, from above or below.
      return rng.below(2) == 0 ? INTEGER_BIT | rng.below(4) : ~std::uint64_t{0} - rng.below(4);
    default: {
      // The square of a 32-bit number, or one off it: exact and nearly
      // exact square roots.
      const std::uint64_t m = (r >> 32) | 0x80000000u;
      return m * m + rng.below(3) - 1;
    }
  }
}

// A finite value with exponent field e, which may be out of range: below 1
// it is denormalised (down to the smallest denormal), above the top it is
// held at the largest finite exponent.
Bits finite(bool negative, std::int32_t e, std::uint64_t sig) {
  if (e > EXP_TOP) return make(negative, EXP_TOP, sig);
  if (e >= 1) return make(negative, e, sig);
  const std::int32_t shift = 1 - e;
  const std::uint64_t denormal = shift >= 64 ? 0 : sig >> shift;
  return make(negative, 0, denormal != 0 ? denormal : 1);
}

Bits normal(SplitMix64& rng, std::int32_t lo, std::int32_t hi) {
  return finite(coin(rng), rng.between(lo, hi), significand(rng));
}

Bits unsupported_or_pseudo_denormal(SplitMix64& rng) {
  const bool negative = coin(rng);
  const std::uint64_t r = rng.next();
  switch (rng.below(4)) {
    case 0:  // unnormal, down to a zero significand
      return make(negative, rng.between(1, EXP_TOP), (r >> 1) >> rng.below(64));
    case 1:  // pseudo-infinity
      return make(negative, 0x7FFF, 0);
    case 2:  // pseudo-NaN
      return make(negative, 0x7FFF, (r >> 1) | 1);
    default:  // pseudo-denormal
      return make(negative, 0, INTEGER_BIT | (r >> rng.below(64)));
  }
}

// Double's smallest normal exponent, as an extended exponent field.
constexpr std::int32_t DOUBLE_MIN_EXP = BIAS - 1022;
constexpr std::int32_t DOUBLE_MAX_EXP = BIAS + 1023;

Operands pair_for_add(Op op, SplitMix64& rng) {
  // Where the larger operand sits: low enough for denormal results, at the
  // top for overflow, or anywhere.
  std::int32_t ea = 0;
  switch (rng.below(4)) {
    case 0:
      ea = rng.between(1, 140);
      break;
    case 1:
      ea = rng.between(EXP_TOP - 2, EXP_TOP);
      break;
    default:
      ea = rng.between(1, EXP_TOP);
      break;
  }
  const bool sa = coin(rng);
  const std::uint64_t siga = significand(rng);
  Bits a = finite(sa, ea, siga);
  Bits b{};
  switch (rng.below(4)) {
    case 0:  // a small exponent gap
      b = finite(coin(rng), ea - rng.between(0, 3), significand(rng));
      break;
    case 1:  // a gap around the significand's width
      b = finite(coin(rng), ea - rng.between(60, 68), significand(rng));
      break;
    case 2:  // any gap, up to far beyond the significand
      b = finite(coin(rng), ea - rng.between(0, 200), significand(rng));
      break;
    default: {
      // Cancellation: b within a few units of a's last place (or of half
      // of it), with the sign that makes the operation a subtraction.
      const bool sb = op == Op::sub ? sa : !sa;
      const std::int32_t eb = ea - rng.between(0, 1);
      std::uint64_t sigb = siga + rng.below(7) - 3;
      if ((sigb >> 63) == 0) sigb = siga;
      b = finite(sb, eb, sigb);
      break;
    }
  }
  if (coin(rng)) return {b, a};
  return {a, b};
}

// Exponent fields of a and b whose product (sum) or quotient (difference)
// lands near target: the denormal boundary, overflow, or anywhere.
Operands pair_for_mul_div(Op op, SplitMix64& rng) {
  std::int32_t target = 0;
  switch (rng.below(3)) {
    case 0:
      target = rng.between(-70, 2);
      break;
    case 1:
      target = rng.between(EXP_TOP - 2, EXP_TOP + 2);
      break;
    default:
      target = rng.between(-100, EXP_TOP + 100);
      break;
  }
  // For a product ea + eb - BIAS = target, for a quotient
  // ea - eb + BIAS = target: choose ea so that eb stays a valid field.
  std::int32_t lo = 1, hi = EXP_TOP;
  if (op == Op::mul) {
    lo = target + BIAS - EXP_TOP;
    hi = target + BIAS - 1;
  } else {
    lo = target - BIAS + 1;
    hi = target - BIAS + EXP_TOP;
  }
  if (lo < 1) lo = 1;
  if (hi > EXP_TOP) hi = EXP_TOP;
  const std::int32_t ea = rng.between(lo, hi);
  const std::int32_t eb = op == Op::mul ? target + BIAS - ea : ea + BIAS - target;
  Bits a = finite(coin(rng), ea, significand(rng));
  Bits b = finite(coin(rng), eb, significand(rng));
  // Now and then a denormal operand in place of the normal one.
  if (rng.below(8) == 0) b = finite(b.sign_exponent >= 0x8000, rng.between(-70, 0), b.significand);
  return {a, b};
}

Operands pair_for_compare(SplitMix64& rng) {
  Bits a = any_operand(rng);
  Bits b = any_operand(rng);
  switch (rng.below(5)) {
    case 0:  // the same value, maybe with the other sign
      b = a;
      if (coin(rng)) b.sign_exponent ^= 0x8000;
      break;
    case 1:  // one unit away in the last place
      b = a;
      b.significand += rng.below(3) - 1;
      break;
    case 2:  // equal exponents
      b.sign_exponent =
          static_cast<std::uint16_t>((b.sign_exponent & 0x8000) | (a.sign_exponent & 0x7FFF));
      break;
    case 3:  // a pseudo-denormal beside its twin at the bottom of the normals
      a = make(coin(rng), 0, INTEGER_BIT | (rng.next() >> 1));
      b = make(coin(rng), 1, a.significand + rng.below(3) - 1);
      break;
    default:
      break;
  }
  return {a, b};
}

Bits operand_for_to_double(SplitMix64& rng) {
  switch (rng.below(5)) {
    case 0:  // double denormals and the values that round to zero or up
      return normal(rng, DOUBLE_MIN_EXP - 66, DOUBLE_MIN_EXP);
    case 1:  // around double's overflow
      return normal(rng, DOUBLE_MAX_EXP - 1, DOUBLE_MAX_EXP + 1);
    case 2:
      return normal(rng, DOUBLE_MIN_EXP, DOUBLE_MAX_EXP);
    default:
      return any_operand(rng);
  }
}

Bits operand_for_trunc(SplitMix64& rng) {
  if (rng.below(4) == 0) return any_operand(rng);
  // |a| from below 1 to beyond 2^32, with many values next to 2^31.
  if (coin(rng)) return normal(rng, BIAS - 2, BIAS + 33);
  return normal(rng, BIAS + 30, BIAS + 31);
}

std::uint64_t double_bits(SplitMix64& rng) {
  const std::uint64_t sign = rng.next() & 0x8000000000000000u;
  const std::uint64_t fraction = rng.next() >> 12;
  switch (rng.below(8)) {
    case 0:
      return sign;  // zero
    case 1:
      return sign | (fraction != 0 ? fraction : 1);  // denormal
    case 2:
      return sign | 0x7FF0000000000000u;  // infinity
    case 3:                               // quiet or signalling NaN
      return sign | 0x7FF0000000000000u | (fraction != 0 ? fraction : 1);
    case 4:
      return sign | (fraction >> rng.below(52)) | (rng.below(2) << 52);  // smallest exponents
    default:
      return rng.next();
  }
}

std::uint64_t integer_bits(SplitMix64& rng) {
  switch (rng.below(4)) {
    case 0: {
      constexpr std::uint64_t edges[] = {0,
                                         1,
                                         ~std::uint64_t{0},
                                         0x7FFFFFFF,
                                         0xFFFFFFFF80000000u,
                                         0x7FFFFFFFFFFFFFFFu,
                                         0x8000000000000000u};
      return edges[rng.below(std::size(edges))];
    }
    case 1:  // 32-bit values, sign extended
      return static_cast<std::uint64_t>(
          static_cast<std::int64_t>(static_cast<std::int32_t>(rng.next() >> rng.below(33))));
    default:
      return rng.next() >> rng.below(64);
  }
}

// Two operands of any class; now and then one operand twice, with either
// sign (x - x, and NaNs with equal significands).
Operands independent_pair(SplitMix64& rng) {
  const Bits a = any_operand(rng);
  if (rng.below(8) != 0) return {a, any_operand(rng)};
  Bits b = a;
  if (coin(rng)) b.sign_exponent ^= 0x8000;
  return {a, b};
}

}  // namespace

Bits any_operand(SplitMix64& rng) {
  const bool negative = coin(rng);
  const std::uint64_t r = rng.next();
  const std::uint64_t pick = rng.below(64);
  if (pick < 3) return make(negative, 0, 0);
  if (pick < 8) return finite(negative, rng.between(-66, 0), significand(rng));
  if (pick < 10) {
    constexpr std::uint64_t edges[] = {1, 0x7FFFFFFFFFFFFFFFu};
    return make(negative, 0, edges[rng.below(2)]);
  }
  if (pick < 12) return make(negative, 0x7FFF, INTEGER_BIT);
  if (pick < 14) return make(negative, 0x7FFF, INTEGER_BIT | QUIET_BIT | (r >> 2));
  if (pick < 16) return make(negative, 0x7FFF, INTEGER_BIT | ((r >> 2) | 1));
  if (pick < 17) return unsupported_or_pseudo_denormal(rng);
  if (pick < 24) return finite(negative, rng.between(1, 70), significand(rng));
  if (pick < 31) return finite(negative, rng.between(EXP_TOP - 70, EXP_TOP), significand(rng));
  if (pick < 48) return finite(negative, rng.between(BIAS - 100, BIAS + 100), significand(rng));
  return finite(negative, rng.between(1, EXP_TOP), significand(rng));
}

Operands operands_for(Op op, SplitMix64& rng) {
  // A quarter of all pairs are independent.
  const bool independent = rng.below(4) == 0;
  switch (op) {
    case Op::add:
    case Op::sub:
      if (independent) return independent_pair(rng);
      return pair_for_add(op, rng);
    case Op::mul:
    case Op::div:
      if (independent) return independent_pair(rng);
      return pair_for_mul_div(op, rng);
    case Op::compare:
      return pair_for_compare(rng);
    case Op::sqrt:
      // Mostly positive normals, whose roots are where the work is.
      if (independent) return {any_operand(rng), {}};
      return {finite(false, rng.between(1, EXP_TOP), significand(rng)), {}};
    case Op::to_double:
      return {operand_for_to_double(rng), {}};
    case Op::trunc_i32:
      return {operand_for_trunc(rng), {}};
    case Op::from_double:
      return {{double_bits(rng), 0}, {}};
    case Op::from_int32:
    case Op::from_int64:
      return {{integer_bits(rng), 0}, {}};
    case Op::count:
      break;
  }
  return {};
}

}  // namespace valkaron::xfloat_test
