// The rounding interval of a double d = M 2^E (2^52 <= M < 2^53) under
// rounding to 64 bits and then to 53, ties to even at each step: the upper
// midpoint d + 2^(E-1) is even in 64 bits, so the values within half a
// 64-bit unit of it round to it, and then to d when M is even; the lower
// bound is the same below d (with the finer 64-bit grid below a power of
// two).
//
// No root meets a bound exactly, so every comparison has an answer. A bound
// t is an odd multiple of 2^(E-13). For F = 1, t^N is not a multiple of
// 2^-52 and z is. For the fifth root, r = t would make base^0.2 a dyadic
// rational D: with 0.2 = p / 2^54, p = (2^54 + 1)/5 odd, base^p = D^(2^54).
// Write base = u 2^a and D = v 2^c with u, v odd: then a p = c 2^54, so 2^54
// divides a, which is below 1100 in size, so a = 0; and u^p = v^(2^54), so
// every prime's exponent in u is a multiple of 2^54, while u < 2^53: u = 1.
// But base = 1 has the root 1, which is no bound. So the enclosure of F
// leaves a comparison open only when it is too wide, and root_side, which
// narrows it as far as needed, always ends.
#include "xmath/root_check.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "xmath/ball.h"
#include "xmath/ball_math.h"

namespace valkaron::xmath {

namespace {

// Bits of the enclosure of exp(eps) as multiples of 2^-FACTOR_BITS.
constexpr int FACTOR_BITS = 180;
// |eps - true eps| from the slow path's logarithm: ln(base) within 2^-62
// (the series and its roundings in the extended type), times 2^-54; with
// eps^3/6 and the pair's own rounding below 2^-130.
constexpr int EPS_ERROR_LOG2 = -115;

// The precision root_side starts from when the enclosure's 2^-115 did not
// decide.
constexpr int FALLBACK_BITS = 256;

long fallbacks = 0;

// x * 2^FACTOR_BITS as a magnitude, truncated; *inexact when bits fell.
Nat scaled_magnitude(ext x, bool* inexact) {
  std::uint16_t se;
  std::uint64_t sig;
  ext_to_bits(x, &se, &sig);
  if (sig == 0) return Nat{};
  const int shift = (se & 0x7fff) - 16383 - 63 + FACTOR_BITS;
  if (shift >= 0) return shl(nat(sig), shift);
  *inexact = true;
  return shift <= -64 ? Nat{} : nat(sig >> -shift);
}

bool negative(ext x) {
  std::uint16_t se;
  std::uint64_t sig;
  ext_to_bits(x, &se, &sig);
  return (se & 0x8000) != 0;
}

// Which side of t = tint 2^texp the root lies: 1 above, -1 below, 0 open.
int side(const Nat& tint, int texp, int n, const Nat& z, const RootFactor& f) {
  Nat tn = tint;
  for (int i = 1; i < n; ++i) tn = tn * tint;
  // r^n = z 2^-52 F against t^n = tn 2^(n texp), F = hi or lo times 2^-k:
  // compare tn with z F 2^(-52 - k - n texp).
  const int shift = -52 - f.k - n * texp;
  if (compare(tn, shl(z * f.hi, shift)) > 0) return -1;
  if (compare(tn, shl(z * f.lo, shift)) < 0) return 1;
  return 0;
}

// The ends of a ball, units of 2^-f.
Nat low_end(const Ball& v) { return compare(v.mid, v.rad) > 0 ? v.mid - v.rad : Nat{}; }

}  // namespace

RootFactor exact_factor() { return {nat(1), nat(1), 0, 1.0}; }

RootFactor power_factor(pair<ext> eps, double base) {
  // exp(eps) = 1 + eps + eps^2/2 + ..., the rest below 2^-133.
  const pair<ext> g = add(eps, pair<ext>{eps.hi * eps.hi / 2, 0});
  bool inexact = false;
  Nat up = shl(nat(1), FACTOR_BITS), down;
  for (const ext part : {g.hi, g.lo}) {
    const Nat m = scaled_magnitude(part, &inexact);
    if (negative(part)) {
      down = down + m;
    } else {
      up = up + m;
    }
  }
  const Nat centre = up - down;
  const Nat reach = shl(nat(1), FACTOR_BITS + EPS_ERROR_LOG2) + nat(inexact ? 2 : 1);
  return {centre - reach, centre + reach, FACTOR_BITS, base};
}

double check_root(double candidate, int n, double zint, const RootFactor& factor) {
  const Nat z = nat(static_cast<std::uint64_t>(zint));
  // Which side of t = tint 2^texp the root lies, exactly.
  const auto where = [&](const Nat& tint, int texp) {
    const int s = side(tint, texp, n, z, factor);
    if (s != 0) return s;
    ++fallbacks;
    return root_side(tint, texp, n, static_cast<std::uint64_t>(zint), factor.base,
                     FALLBACK_BITS, nullptr);
  };
  // Each step moves d one double towards the root, and the intervals of
  // neighbouring doubles meet, so the steps end at the answer.
  double d = candidate;
  for (;;) {
    int e;
    const double m = frexp1(d, &e);
    const std::uint64_t M = static_cast<std::uint64_t>(m * 0x1p52);
    const int texp = e - 52 - 13;  // the bounds are multiples of 2^(E-13)
    const bool even = (M & 1) == 0;
    // In units of 2^(E-13): the upper midpoint (2M + 1) 2^12 -+ 2, the
    // lower (2M - 1) 2^12 -+ 2, or (4M - 1) 2^11 - 1 below a power of two.
    const Nat upper_mid = shl(nat(2 * M + 1), 12);
    const Nat upper = even ? upper_mid + nat(2) : upper_mid - nat(2);
    Nat lower;
    if (M == (std::uint64_t{1} << 52)) {
      lower = shl(nat(4 * M - 1), 11) - nat(1);
    } else {
      const Nat lower_mid = shl(nat(2 * M - 1), 12);
      lower = even ? lower_mid - nat(2) : lower_mid + nat(2);
    }
    if (where(upper, texp) > 0) {
      d = std::nextafter(d, 4.0);
    } else if (where(lower, texp) < 0) {
      d = std::nextafter(d, 0.0);
    } else {
      return d;
    }
  }
}

int root_side(const Nat& T, int texp, int n, std::uint64_t zint, double base, int start_bits,
              int* bits_used) {
  Nat tn = T;
  for (int i = 1; i < n; ++i) tn = tn * T;
  const Nat zn = nat(zint);
  for (int f = start_bits;; f *= 2) {
    // eps = ln(base) 2^-54: the ball of ln(base) with f - 54 fraction bits
    // is that of eps with f. F = exp(eps) within (mid -+ rad) 2^-f.
    constexpr int guard = 32;
    const int g = f + guard;
    const Ball factor = drop_bits(exp_ball(ln_ball(base, g - 54), g), guard);
    // t^n = tn 2^(n texp) against r^n = zint 2^-52 F: both times 2^(52 + f).
    const int shift = n * texp + 52 + f;
    Nat left = tn, low = zn * low_end(factor), high = zn * (factor.mid + factor.rad);
    if (shift >= 0) {
      left = shl(left, shift);
    } else {
      low = shl(low, -shift);
      high = shl(high, -shift);
    }
    int s = 0;
    if (compare(left, high) > 0) {
      s = -1;
    } else if (compare(left, low) < 0) {
      s = 1;
    } else if (!is_zero(factor.rad)) {
      continue;
    }
    if (bits_used != nullptr) *bits_used = f;
    return s;
  }
}

long root_fallbacks() { return fallbacks; }

}  // namespace valkaron::xmath
