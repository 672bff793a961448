// xexp: exp(x) rounded to a 64-bit significand and then to double.
//
// x = k*ln2/256 + r with |r| <= ln2/512 (a little more from rounding k),
// exp(x) = 2^(k/256) * exp(r) = 2^e * T[j] * exp(r) with k = 256e + j. The
// fast path evaluates exp(r)-1 by a short polynomial and keeps T[j] + tail
// unsummed; its error is below 2^-71 of T[j], so when the double rounding of
// both ends of [y - 2^-70 T, y + 2^-70 T] agrees, that double is the answer
// (double rounding is monotone). Otherwise the slow path redoes the whole
// computation in pair arithmetic and rounds the pair once.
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
  int e;      // (k - j) / 256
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
  return {kd, j, (k - j) / 256, static_cast<ext>(x) - static_cast<ext>(kd) * EXP_L1};
}

}  // namespace

bool exp_fast(double x, double* out) {
  const Reduced red = reduce(x);
  const ext b = static_cast<ext>(red.kd) * EXP_L2;
  const pair r = two_sum(red.a, -b);
  const ext rr = r.hi;
  // exp(r) - 1 = r + r^2/2 + ... + r^6/720; the next term is below 2^-79.
  const ext q = rr * rr *
                (0.5L + rr * (0x1.5555555555555556p-3L +
                              rr * (0x1.5555555555555556p-5L +
                                    rr * (0x1.1111111111111112p-7L + rr * 0x1.6c16c16c16c16c16p-10L))));
  const ext p = rr + (q + r.lo);
  const ext t0 = EXP_TABLE[red.j][0];
  const ext t1 = EXP_TABLE[red.j][1];
  const ext tail = t0 * p + (t1 + t1 * p);
  const ext margin = t0 * 0x1p-70L;
  const ext scale = pow2(red.e);
  const double low = static_cast<double>((t0 + (tail - margin)) * scale);
  const double high = static_cast<double>((t0 + (tail + margin)) * scale);
  if (low != high) return false;
  *out = low;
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
  return static_cast<double>(y.hi * pow2(red.e));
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
