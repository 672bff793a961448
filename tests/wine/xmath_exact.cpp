// exp and pow in double-extended arithmetic: values are carried as unevaluated
// sums of two extended values (about 128 significant bits), the exponential by
// reduction with ln 2, a Taylor series on a small argument and repeated
// squaring of expm1, the logarithm by the atanh series. The final rounding
// to 64 bits is checked against the error bound of the evaluation.
#include "tests/wine/xmath_exact.h"

#include "xfloat/xfloat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace valkaron::xm {

namespace {


struct DD {
  ext hi;
  ext lo;
};

DD two_sum(ext a, ext b) {
  const ext s = a + b;
  const ext bb = s - a;
  const ext e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

// |a| >= |b| (or a == 0).
DD fast_two_sum(ext a, ext b) {
  const ext s = a + b;
  return {s, b - (s - a)};
}

// Splits a 64-bit significand into two halves of 32 bits.
void split(ext a, ext* high, ext* low) {
  const ext c = 4294967297.0 * a;  // 2^32 + 1
  *high = c - (c - a);
  *low = a - *high;
}

DD two_prod(ext a, ext b) {
  const ext p = a * b;
  ext ah, al, bh, bl;
  split(a, &ah, &al);
  split(b, &bh, &bl);
  const ext e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
  return {p, e};
}

DD add(DD a, DD b) {
  DD s = two_sum(a.hi, b.hi);
  const DD t = two_sum(a.lo, b.lo);
  s.lo += t.hi;
  s = fast_two_sum(s.hi, s.lo);
  s.lo += t.lo;
  return fast_two_sum(s.hi, s.lo);
}

DD neg(DD a) { return {-a.hi, -a.lo}; }

DD mul(DD a, DD b) {
  DD p = two_prod(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return fast_two_sum(p.hi, p.lo);
}

DD mul(DD a, ext b) {
  DD p = two_prod(a.hi, b);
  p.lo += a.lo * b;
  return fast_two_sum(p.hi, p.lo);
}

DD div(DD a, DD b) {
  const ext q1 = a.hi / b.hi;
  DD r = add(a, neg(mul(b, q1)));
  const ext q2 = r.hi / b.hi;
  r = add(r, neg(mul(b, q2)));
  const ext q3 = r.hi / b.hi;
  return add(fast_two_sum(q1, q2), DD{q3, 0.0});
}

// 2^k as an extended value, |k| well inside the extended exponent range.
ext power_of_two(std::int32_t k) { return ext_pow2(k); }

// ln 2 in three parts: the first has 53 significant bits, so that k times it
// is exact for |k| < 2^11.
// The last two and 1/ln 2 have 64 significant bits and are given by their
// bits: 0xd5e4f1d9cc01f97b * 2^-119, 0xaf40f343267298b6 * 2^-184 and
// 0xb8aa3b295c17f0bc * 2^-63.
constexpr double LN2_1 = 0xb17217f7d1cf7800p-64;
const ext LN2_2 = ext_from_bits(16383 - 56, 0xd5e4f1d9cc01f97bULL);
const ext LN2_3 = ext_from_bits(16383 - 121, 0xaf40f343267298b6ULL);
const ext INV_LN2 = ext_from_bits(16383, 0xb8aa3b295c17f0bcULL);
// sqrt(2) rounded to 64 bits.
const ext SQRT2 = ext_from_bits(16383, 0xb504f333f9de6484ULL);

// Arguments beyond these give infinity or zero once rounded to double.
constexpr double EXP_HIGH = 710.0;
constexpr double EXP_LOW = -746.0;

// Error bound of the two-part results, relative: the evaluation is good to
// about 2^-120.
constexpr double ERROR_BOUND = 0x1p-112;

unsigned long long undecided = 0;

// The extended value nearest to hi + lo, which carries the given relative
// error: hi when the bound cannot move the sum across a rounding boundary.
ext round_to_extended(DD v) {
  const ext err = (v.hi < 0 ? -v.hi : v.hi) * ERROR_BOUND;
  const ext up = v.hi + (v.lo + err);
  const ext down = v.hi + (v.lo - err);
  if (up != down) ++undecided;
  return v.hi + v.lo;
}

// e^x = 2^k * m for x = x.hi + x.lo, EXP_LOW <= x.hi <= EXP_HIGH.
ext exp_extended(DD x) {
  const ext kf = x.hi * INV_LN2;
  const std::int32_t k = ext_trunc_i32(kf < 0 ? kf - 0.5 : kf + 0.5);
  const ext kk = static_cast<ext>(k);
  // r = x - k ln 2, with k * LN2_1 exact.
  DD r = two_sum(x.hi, -(kk * LN2_1));
  r = add(r, DD{x.lo, 0.0});
  r = add(r, neg(two_prod(kk, LN2_2)));
  r = add(r, DD{-(kk * LN2_3), 0.0});
  // |r| <= 0.35; a = r / 2^12 is below 2^-13, where ten Taylor terms of
  // expm1 are good to 2^-138 relative.
  constexpr std::int32_t SQUARINGS = 12;
  constexpr double scale = 0x1p-12;
  const DD a = {r.hi * scale, r.lo * scale};
  DD p = {1.0, 0.0};
  for (std::int32_t n = 10; n >= 2; --n) {
    p = add(DD{1.0, 0.0}, div(mul(a, p), DD{static_cast<ext>(n), 0.0}));
  }
  DD t = mul(a, p);  // expm1(a)
  // expm1(2u) = expm1(u) * (2 + expm1(u)) keeps the relative precision.
  for (std::int32_t i = 0; i < SQUARINGS; ++i) t = mul(t, add(DD{2.0, 0.0}, t));
  const DD m = add(DD{1.0, 0.0}, t);
  return round_to_extended(m) * power_of_two(k);
}

// 1/(2j+1) for the atanh series, j = 0..LOG_TERMS-1.
constexpr std::int32_t LOG_TERMS = 26;
struct OddReciprocals {
  DD value[LOG_TERMS];
};

const OddReciprocals& odd_reciprocals() {
  static const OddReciprocals table = [] {
    OddReciprocals t{};
    for (std::int32_t j = 0; j < LOG_TERMS; ++j) {
      t.value[j] = div(DD{1.0, 0.0}, DD{static_cast<ext>(2 * j + 1), 0.0});
    }
    return t;
  }();
  return table;
}

// ln x for finite x > 0, to about 2^-120 relative (absolute near x = 1).
DD log_dd(double x) {
  // x = m * 2^e with m in [1, 2); every double, subnormals included, is a
  // normal extended value.
  const ext v = static_cast<ext>(x);
  std::uint16_t exponent_field;
  std::uint64_t significand;
  ext_to_bits(v, &exponent_field, &significand);
  std::int32_t e = static_cast<std::int32_t>(exponent_field & 0x7FFF) - 16383;
  ext m = v * power_of_two(-e);
  if (m > SQRT2) {
    m *= 0.5;
    ++e;
  }
  // ln m = 2 atanh(s), s = (m - 1)/(m + 1), |s| <= 0.1716; m - 1 and m + 1
  // are exact.
  const DD s = div(DD{m - 1.0, 0.0}, DD{m + 1.0, 0.0});
  const DD s2 = mul(s, s);
  const OddReciprocals& c = odd_reciprocals();
  DD p = c.value[LOG_TERMS - 1];
  for (std::int32_t j = LOG_TERMS - 2; j >= 0; --j) p = add(c.value[j], mul(s2, p));
  DD result = mul(mul(s, p), 2.0);
  if (e != 0) {
    const ext ee = static_cast<ext>(e);
    DD e_ln2 = two_sum(ee * LN2_1, 0.0);  // exact: |e| < 2^11
    e_ln2 = add(e_ln2, two_prod(ee, LN2_2));
    e_ln2 = add(e_ln2, DD{ee * LN2_3, 0.0});
    result = add(e_ln2, result);
  }
  return result;
}

bool is_nan(double x) { return x != x; }
bool is_inf(double x) { return x == std::numeric_limits<double>::infinity() || x == -std::numeric_limits<double>::infinity(); }

// y is an integer (every double of magnitude 2^53 or more is one).
bool is_integer(double y) {
  if (y >= 0x1p53 || y <= -0x1p53) return true;
  return static_cast<double>(static_cast<std::int64_t>(y)) == y;
}

bool is_odd_integer(double y) {
  if (y >= 0x1p53 || y <= -0x1p53) return false;
  if (!is_integer(y)) return false;
  return (static_cast<std::int64_t>(y) & 1) != 0;
}

}  // namespace

double exp_rounded(double x) {
  if (is_nan(x)) return x;
  if (x > EXP_HIGH) return std::numeric_limits<double>::infinity();
  if (x < EXP_LOW) return 0.0;
  return static_cast<double>(exp_extended(DD{static_cast<ext>(x), 0.0}));
}

double pow_rounded(double x, double y) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  if (y == 0.0 || x == 1.0) return 1.0;
  if (is_nan(x) || is_nan(y)) return x + y;
  const bool odd = is_odd_integer(y);
  if (x == 0.0) {
    const bool negative_zero = std::signbit(x);
    if (y < 0) return odd && negative_zero ? -INF : INF;
    return odd && negative_zero ? -0.0 : 0.0;
  }
  if (is_inf(y)) {
    const double ax = x < 0 ? -x : x;
    if (ax == 1.0) return 1.0;
    return (ax < 1.0) == (y < 0) ? INF : 0.0;
  }
  if (is_inf(x)) {
    const bool negative = x < 0 && odd;
    if (y < 0) return negative ? -0.0 : 0.0;
    return negative ? -INF : INF;
  }
  bool negative = false;
  if (x < 0) {
    if (!is_integer(y)) return std::numeric_limits<double>::quiet_NaN();
    negative = odd;
    x = -x;
  }
  const DD z = mul(log_dd(x), static_cast<ext>(y));
  double result;
  if (z.hi > EXP_HIGH) {
    result = INF;
  } else if (z.hi < EXP_LOW) {
    result = 0.0;
  } else {
    result = static_cast<double>(exp_extended(z));
  }
  return negative ? -result : result;
}

unsigned long long undecided_roundings() { return undecided; }

}  // namespace valkaron::xm
