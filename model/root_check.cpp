// The rounding interval of a double d = M 2^E (2^52 <= M < 2^53) under
// rounding to 64 bits and then to 53, ties to even at each step: the upper
// midpoint d + 2^(E-1) is even in 64 bits, so the values within half a
// 64-bit unit of it round to it, and then to d when M is even; the lower
// bound is the same below d (with the finer 64-bit grid below a power of
// two). No root meets a bound exactly: a bound is an odd multiple of
// 2^(E-13), whose N-th power is not a multiple of 2^-52, and the factor of
// the fifth root is irrational.
#include "model/root_check.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace valkaron::xmath {

namespace {

// Bits of the enclosure of exp(eps) as multiples of 2^-FACTOR_BITS.
constexpr int FACTOR_BITS = 180;
// |eps - true eps| from the slow path's logarithm: ln(base) within 2^-62
// (the series and its roundings in the extended type), times 2^-54; with
// eps^3/6 and the pair's own rounding below 2^-130.
constexpr int EPS_ERROR_LOG2 = -115;

long open_checks = 0;

// x * 2^FACTOR_BITS as a magnitude, truncated; *inexact when bits fell.
WideUint scaled_magnitude(ext x, bool* inexact) {
  std::uint16_t se;
  std::uint64_t sig;
  ext_to_bits(x, &se, &sig);
  if (sig == 0) return wide(0);
  const int shift = (se & 0x7fff) - 16383 - 63 + FACTOR_BITS;
  if (shift >= 0) return shl(wide(sig), shift);
  *inexact = true;
  return shift <= -64 ? wide(0) : wide(sig >> -shift);
}

bool negative(ext x) {
  std::uint16_t se;
  std::uint64_t sig;
  ext_to_bits(x, &se, &sig);
  return (se & 0x8000) != 0;
}

// Which side of t = tint 2^texp the root lies: 1 above, -1 below, 0 open.
int side(const WideUint& tint, int texp, int n, const WideUint& z, const RootFactor& f) {
  WideUint tn = tint;
  for (int i = 1; i < n; ++i) tn = tn * tint;
  // r^n = z 2^-52 F against t^n = tn 2^(n texp), F = hi or lo times 2^-k:
  // compare tn with z F 2^(-52 - k - n texp).
  const int shift = -52 - f.k - n * texp;
  if (compare(tn, shl(z * f.hi, shift)) > 0) return -1;
  if (compare(tn, shl(z * f.lo, shift)) < 0) return 1;
  return 0;
}

}  // namespace

RootFactor exact_factor() { return {wide(1), wide(1), 0}; }

RootFactor power_factor(pair<ext> eps) {
  // exp(eps) = 1 + eps + eps^2/2 + ..., the rest below 2^-133.
  const pair<ext> g = add(eps, pair<ext>{eps.hi * eps.hi / 2, 0});
  bool inexact = false;
  WideUint up = shl(wide(1), FACTOR_BITS), down = wide(0);
  for (const ext part : {g.hi, g.lo}) {
    const WideUint m = scaled_magnitude(part, &inexact);
    if (negative(part)) {
      down = down + m;
    } else {
      up = up + m;
    }
  }
  const WideUint centre = up - down;
  const WideUint reach = shl(wide(1), FACTOR_BITS + EPS_ERROR_LOG2) + wide(inexact ? 2 : 1);
  return {centre - reach, centre + reach, FACTOR_BITS};
}

double check_root(double candidate, int n, double zint, const RootFactor& factor) {
  const WideUint z = wide(static_cast<std::uint64_t>(zint));
  double d = candidate;
  for (int step = 0; step < 8; ++step) {
    int e;
    const double m = frexp1(d, &e);
    const std::uint64_t M = static_cast<std::uint64_t>(m * 0x1p52);
    const int texp = e - 52 - 13;  // the bounds are multiples of 2^(E-13)
    const bool even = (M & 1) == 0;
    // In units of 2^(E-13): the upper midpoint (2M + 1) 2^12 -+ 2, the
    // lower (2M - 1) 2^12 -+ 2, or (4M - 1) 2^11 - 1 below a power of two.
    const WideUint upper_mid = shl(wide(2 * M + 1), 12);
    const WideUint upper = even ? upper_mid + wide(2) : upper_mid - wide(2);
    WideUint lower;
    if (M == (std::uint64_t{1} << 52)) {
      lower = shl(wide(4 * M - 1), 11) - wide(1);
    } else {
      const WideUint lower_mid = shl(wide(2 * M - 1), 12);
      lower = even ? lower_mid - wide(2) : lower_mid + wide(2);
    }
    const int above = side(upper, texp, n, z, factor);
    if (above > 0) {
      d = std::nextafter(d, 4.0);
      continue;
    }
    const int below = side(lower, texp, n, z, factor);
    if (below < 0) {
      d = std::nextafter(d, 0.0);
      continue;
    }
    if (above == 0 || below == 0) ++open_checks;
    return d;
  }
  ++open_checks;
  return candidate;
}

long open_root_checks() { return open_checks; }

}  // namespace valkaron::xmath
