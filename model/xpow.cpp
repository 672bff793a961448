// xpow: base^exponent rounded to a 64-bit significand and then to double.
//
// The model raises to two exponents only, 0.25 and 0.2 (the double nearest
// 0.2, which is 1/5 + 2^-54/5), and these have exact paths of their own:
//   b^0.25 = sqrt(sqrt(b)),
//   b^0.2  = b^(1/5) * exp(ln(b) * 2^-54/5),
// each with a fast extended evaluation and a rounding check, and a slow path
// that corrects a root estimate by its residual in pair arithmetic. Other
// exponents, which the model never uses, fall back to the C library's
// double power, whose last bit may differ between systems.
#include <cmath>
#include <limits>

#include "model/ext_arith.h"
#include "model/exp_table.h"
#include "model/xmath.h"
#include "model/xmath_paths.h"

namespace valkaron {
namespace xmath {

namespace {

// True when both ends of y*(1 -+ margin) round to the same double; that
// double is then the answer for every value in between. The margin covers
// the error of y and the rounding of the ends.
bool decided(ext y, ext margin, double* out) {
  const double low = static_cast<double>(y - y * margin);
  const double high = static_cast<double>(y + y * margin);
  if (low != high) return false;
  *out = low;
  return true;
}

// b = m * 2^e = z * 2^(n*q) with 1 <= m < 2 and 1 <= z < 2^n, for a
// positive finite b.
struct Scaled {
  double m, z;
  int e, q;
};

Scaled scale_down(double b, int n) {
  Scaled s;
  s.m = frexp1(b, &s.e);
  int rem = s.e % n;
  if (rem < 0) rem += n;
  s.q = (s.e - rem) / n;
  s.z = s.m * static_cast<double>(1 << rem);
  return s;
}

// ln(z * 2^e) for 1 <= z < 2: e*ln2 + 2*atanh(s), s = (z-1)/(z+1), with z
// moved into [sqrt(1/2), sqrt(2)). The series runs to s^(2*terms-1).
pair log_parts(double z, int e, int terms) {
  ext m = z;
  if (z > 1.4142135623730951) {
    m = m / 2;
    e += 1;
  }
  const ext s = (m - 1) / (m + 1);
  const ext s2 = s * s;
  ext series = 1 / static_cast<ext>(2 * terms - 1);
  for (int i = terms - 2; i >= 1; --i) series = 1 / static_cast<ext>(2 * i + 1) + s2 * series;
  const ext lnm = 2 * s + (2 * s * s2) * series;
  const ext E = static_cast<ext>(e);
  return two_sum(E * LN2_HI, E * LN2_LO + lnm);
}

// z^(1/5) for 1 <= z < 32 to about 1e-13, by Newton's iteration from a
// guess built from the bits of z.
double fifth_root_estimate(double z) {
  std::uint64_t bits;
  std::memcpy(&bits, &z, 8);
  bits = bits / 5 + 0x3326666666666666u;  // exponent bias * 4/5
  double y;
  std::memcpy(&y, &bits, 8);
  // The guess is within 8%; four steps bring it within 1e-13.
  for (int i = 0; i < 4; ++i) {
    const double y2 = y * y;
    y = (4 * y + z / (y2 * y2)) * 0.2;
  }
  return y;
}

// 0.2 - 1/5 = 2^-54/5 exactly, so b^0.2 = b^(1/5) * exp(t) with
// t = ln(b) * delta_scale / 5.
constexpr double delta_scale = 0x1p-54;

}  // namespace

bool pow_quarter_fast(double base, double* out) {
  // Two correctly rounded square roots: error below 1.5 * 2^-64.
  return decided(ext_sqrt(ext_sqrt(static_cast<ext>(base))), 0x1p-62, out);
}

double pow_quarter_slow(double base) {
  const Scaled b = scale_down(base, 4);
  const ext z = b.z;
  const ext y = ext_sqrt(ext_sqrt(z));
  // z = y^4 (1 + u): z^(1/4) = y (1 + u/4 - 3u^2/32 ...) = y (1 + c - 1.5c^2).
  const pair y2 = two_prod(y, y);
  const pair y4 = mul(y2, y2);
  const pair r = add(pair{z, 0}, pair{-y4.hi, -y4.lo});
  const pair c = div(r, 4 * z);
  const ext w = c.hi + (c.lo - 1.5 * c.hi * c.hi);
  const pair yw = two_prod(y, w);
  const pair root = fast_two_sum(y, yw.hi);
  const pair fixed = fast_two_sum(root.hi, root.lo + yw.lo);
  return static_cast<double>(fixed.hi) * pow2d(b.q);
}

bool pow_fifth_fast(double base, double* out) {
  const Scaled b = scale_down(base, 5);
  const ext z = b.z;
  const ext y = fifth_root_estimate(b.z);
  // One Newton step in extended precision: error below 1.8 * 2^-64, and
  // below 2.8 * 2^-64 after the correction factor.
  const ext y4 = (y * y) * (y * y);
  const ext root = y - (y4 * y - z) / (5 * y4);
  // ln(base) to about 2^-25 is enough for the correction factor here.
  const pair lb = log_parts(b.m, b.e, 4);
  const ext t = (lb.hi + lb.lo) * delta_scale / 5;
  if (!decided(root + root * t, 0x1p-61, out)) return false;
  *out *= pow2d(b.q);  // |q| < 216: exact
  return true;
}

double pow_fifth_slow(double base) {
  const Scaled b = scale_down(base, 5);
  const ext z = b.z;
  const double y = fifth_root_estimate(b.z);
  // z = y^5 (1 + u): z^(1/5) = y (1 + u/5 - 2u^2/25 + 6u^3/125 ...)
  //                         = y (1 + c - 2c^2 + 6c^3), |c| < 1e-13.
  const pair y2 = two_prod(y, y);
  const pair y4 = mul(y2, y2);
  const pair y5 = mul(y4, static_cast<ext>(y));
  const pair r = add(pair{z, 0}, pair{-y5.hi, -y5.lo});
  const pair c = div(r, 5 * z);
  // base^(2^-54/5) = 1 + t + t^2/2 with t = ln(base) * 2^-54/5.
  const pair lb = log_parts(b.m, b.e, 14);
  const pair t = div(pair{lb.hi * delta_scale, lb.lo * delta_scale}, 5);
  // (1 + c - 2c^2 + 6c^3)(1 + t + t^2/2) = 1 + w, dropping terms below 2^-140.
  const pair w0 = two_sum(c.hi, t.hi);
  const ext small = c.lo + t.lo + (t.hi * t.hi / 2 + c.hi * c.hi * (6 * c.hi - 2) + c.hi * t.hi);
  const pair w = fast_two_sum(w0.hi, w0.lo + small);
  const pair yw = two_prod(y, w.hi);
  const pair root = two_sum(y, yw.hi);
  const pair fixed = fast_two_sum(root.hi, root.lo + (yw.lo + y * w.lo));
  return static_cast<double>(fixed.hi) * pow2d(b.q);
}

}  // namespace xmath

double xpow(double base, double exponent) {
  const bool quarter = exponent == 0.25;
  if (!quarter && exponent != 0.2) {
    // Not used by the model: the C library's double power.
    return std::pow(base, exponent);
  }
  // C's pow for a positive non-integral exponent.
  if (base != base) return base;
  if (base < 0) {
    if (base == -std::numeric_limits<double>::infinity()) return std::numeric_limits<double>::infinity();
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (base == 0) return 0.0;
  if (base == std::numeric_limits<double>::infinity()) return base;
  double result;
  if (quarter) return xmath::pow_quarter_fast(base, &result) ? result : xmath::pow_quarter_slow(base);
  return xmath::pow_fifth_fast(base, &result) ? result : xmath::pow_fifth_slow(base);
}

}  // namespace valkaron
