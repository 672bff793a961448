// xexp: exp(x) rounded to a 64-bit significand and then to double.
//
// x = k*ln2/256 + r with |r| <= ln2/512 (a little more from rounding k),
// exp(x) = 2^(k/256) * exp(r) = 2^e * T[j] * exp(r) with k = 256e + j. The
// fast path evaluates exp(r)-1 by a short polynomial and keeps T[j] + tail
// unsummed; its error is below 2^-71 (with 1 <= T[j] < 2), so when the
// double rounding of both ends of [y - 2^-70, y + 2^-70] agrees, that double
// is the answer (rounding to 64 bits and then to 53 is monotone). Otherwise
// the slow path redoes the whole computation in pair arithmetic and rounds
// the pair once.
#include <limits>

#include "model/exp_table.h"
#include "model/ext_arith.h"
#include "model/xmath.h"
#include "model/xmath_paths.h"

namespace valkaron {
namespace xmath {

namespace {

struct Reduced {
  double kd;  // k as a double
  int j;      // k mod 256, 0..255
  int e;      // (k - j) / 256, the arithmetic shift k >> 8
  ext a;      // x - k*EXP_L1, exact
};

Reduced reduce(double x) {
  // k = nearest integer to x*256/ln2; the constant need not be exact.
  const double t = x * 369.3299304675746;
  const double kd = (t + 0x1.8p52) - 0x1.8p52;
  const int k = static_cast<int>(kd);  // |k| < 2^19 in the range handled
  const int j = k & 255;
  // x and k*EXP_L1 lie within a factor 2 of each other (or k is 0), so the
  // difference is exact.
  return {kd, j, k >> 8, static_cast<ext>(x) - static_cast<ext>(kd) * EXP_L1};
}

}  // namespace

bool exp_fast(double x, double* out) {
  const Reduced red = reduce(x);
  const ext b = static_cast<ext>(red.kd) * EXP_L2;
  // |b| < 2^-34: when |a| < |b| the sum is tiny and its error negligible,
  // so the fast form of the exact sum is enough.
  const pair r = fast_two_sum(red.a, -b);
  const ext rr = r.hi;
  // exp(r) - 1 = r + r^2 (1/2 + r/6) + r^4 (1/24 + r/120 + r^2/720); the
  // next term is below 2^-79. Grouped for a short chain of dependent
  // operations; the coefficients need not be more exact than doubles.
  const ext r2 = rr * rr;
  const ext r4 = r2 * r2;
  const ext q = r2 * (0.5 + rr * (1.0 / 6)) + r4 * ((1.0 / 24 + rr * (1.0 / 120)) + r2 * (1.0 / 720));
  const ext p = rr + (q + r.lo);
  // 2^(j/256) * exp(r) = t0 + tail with t0 + t1 = 2^(j/256) to 106 bits.
  const double t0 = EXP_TABLE_D[red.j][0];
  const double t1 = EXP_TABLE_D[red.j][1];
  const ext tail = t0 * p + (t1 + t1 * p);
  constexpr double margin = 0x1p-70;
  const ext low = t0 + (tail - margin);
  const ext high = t0 + (tail + margin);
  double dlow, dhigh;
  if (red.e >= -1021 && red.e <= 1022) {
    // The result is a normal double: scale after rounding, exactly.
    const double s = pow2d(red.e);
    dlow = static_cast<double>(low) * s;
    dhigh = static_cast<double>(high) * s;
  } else {
    // Subnormal or overflowing: round once, after scaling.
    const ext s = ext_pow2(red.e);
    dlow = static_cast<double>(low * s);
    dhigh = static_cast<double>(high * s);
  }
  if (dlow != dhigh) return false;
  *out = dlow;
  return true;
}

double exp_slow(double x) {
  const Reduced red = reduce(x);
  const ext kd = red.kd;
  // r = x - k*ln2/256 to about 2^-125 absolute.
  const pair b = two_prod(kd, EXP_L2);
  pair r = add(pair{red.a, 0}, pair{-b.hi, -b.lo});
  r = add(r, pair{-(kd * EXP_L3), 0});
  // exp(r) = 1 + r(1 + r/2 (1 + r/3 (...))) up to r^10/10!; the rest is
  // below 2^-130.
  pair s{1, 0};
  for (int n = 10; n >= 1; --n) s = add(pair{1, 0}, div(mul(r, s), static_cast<ext>(n)));
  const pair y = mul(s, pair{EXP_TABLE[red.j][0], EXP_TABLE[red.j][1]});
  // y.hi is y rounded to 64 bits; scaling by 2^e is exact in extended.
  return static_cast<double>(y.hi * ext_pow2(red.e));
}

}  // namespace xmath

double xexp(double x) {
  if (!(x <= 710.0)) {
    // NaN stays NaN; above 710 the result overflows.
    return x != x ? x : std::numeric_limits<double>::infinity();
  }
  if (x < -746.0) return 0.0;  // below half the smallest subnormal
  double result;
  if (xmath::exp_fast(x, &result)) return result;
  return xmath::exp_slow(x);
}

}  // namespace valkaron
