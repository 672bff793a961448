// xexp: exp(x) rounded to a 64-bit significand and then to double.
//
// x = k*ln2/256 + r with |r| <= ln2/512 (a little more from rounding k),
// exp(x) = 2^(k/256) * exp(r) = 2^e * T[j] * exp(r) with k = 256e + j.
//
// The fast path works in double arithmetic: r as a pair rh + rl, exp(r) - 1
// by a short polynomial with the leading terms kept exact, and the product
// with T[j] = t0 + t1 as an unevaluated sum y = hi + tail close to
// exp(x) / 2^e (xmath/exp_eval.h). The 64-bit rounding moves a value by at
// most 2^-64 of itself, so when both ends of [y - m, y + m],
// m = hi * EXP_MARGIN, round to the same double, that double is the answer;
// tools/xmath_bounds.py derives EXP_MARGIN from the pair's error bound, and
// tests/xmath/tracked_bound_test.cpp proves that bound from the operations
// of xmath/exp_eval.h for every reduced argument. This leaves about one
// argument in 2000 to the slow path, which redoes the
// whole computation in pair arithmetic of the extended type and rounds the
// pair once. Results below the smallest normal double are rounded the same
// way onto the grid of subnormals. Where even the slow path's bound leaves
// the rounding open, exp_exact encloses exp(x) in ball arithmetic, at a
// precision that doubles until the enclosure decides.
#include <cstdint>
#include <limits>

#include "xmath/ball_math.h"
#include "xmath/ball_rounding.h"
#include "xmath/exp_eval.h"
#include "xmath/exp_table.h"
#include "xmath/fast_path_constants.h"
#include "xmath/pair_arith.h"
#include "xmath/xmath.h"
#include "xmath/xmath_bounds.h"
#include "xmath/xmath_paths.h"

namespace valkaron {
namespace xmath {

namespace {

// x = k*ln2/256 + r with k = 256e + j: k is the nearest integer to
// x*256/ln2 (the constant need not be exact), |k| < 2^19 in the range
// handled.
struct Reduced {
  double kd;  // k as a double
  int j;      // k mod 256, 0..255
  int e;      // (k - j) / 256, the arithmetic shift k >> 8
};

// A conservative bound on the slow path's error, relative (see exp_slow).
constexpr double EXP_SLOW_ERROR = 0x1p-116;
// The precision exp_exact starts from when that bound did not decide.
constexpr int EXACT_START_BITS = 256;
long fallbacks = 0;

Reduced reduce(double x) {
  const double kd = (x * EXP_INV_STEP + 0x1.8p52) - 0x1.8p52;
  const int k = static_cast<int>(kd);
  return {kd, k & 255, k >> 8};
}

}  // namespace

// Inlined into the fast path; the tests call it through exp_pair.
[[gnu::always_inline]] inline ExpPair exp_pair_of(double x) {
  using dpair = pair<double>;
  const Reduced red = reduce(x);
  const double kd = red.kd;

  // r = x - k*ln2/256 = rh + rl. k*EXP_D1 and k*EXP_D2 are exact, and so
  // is x - k*EXP_D1: both are multiples of 2^-62 (or k is 0) and they lie
  // within a factor 2 of each other.
  const double a = x - kd * EXP_D1;
  const dpair r = two_sum(a, -(kd * EXP_D2));
  const double rh = r.hi;
  const double rl = r.lo - kd * EXP_D3;

  const ExpEval<double> y = exp_eval(rh, rl, EXP_TABLE_D[red.j][0], EXP_TABLE_D[red.j][1]);
  return {y.hi, y.tail, red.e};
}

ExpPair exp_pair(double x) { return exp_pair_of(x); }

bool exp_fast(double x, double* out) {
  using dpair = pair<double>;
  const ExpPair h = exp_pair_of(x);
  const int e = h.e;
  const double tail = h.tail;
  const double margin = h.hi * EXP_MARGIN;

  if (e >= -1021) {
    // The result is a normal double (or overflows): scale after rounding.
    double d;
    if (!decided(h.hi, tail, margin, &d)) return false;
    // d < 2, so (2d) 2^(e-1) is exact, or infinite when the result overflows.
    *out = (d * 2) * pow2d(e - 1);
    return true;
  }
  // Below 2^-1021 the doubles are the multiples of 2^-1074: in units of
  // 2^-1074 the value is n0 + f, n0 an integer below 2^53 and f within
  // [-0.5, 1.5], and the result is n0 plus f rounded to an integer.
  const double g = pow2d(e + 1074);  // e >= -1077
  const dpair y = fast_two_sum(h.hi, tail);
  const double scaled = y.hi * g;  // exact
  const double n0 = static_cast<double>(static_cast<std::int64_t>(scaled));
  // scaled - n0 and y.lo * g are exact; the roundings of their sum and of
  // the ends f -+ mg are covered by the slack added to mg.
  const double f = (scaled - n0) + y.lo * g;
  const double mg = margin * g + EXP_SUBNORMAL_SLACK;
  constexpr double round_int = 0x1.8p52;  // adding it rounds [-1, 2] to integers
  const double low = ((f - mg) + round_int) - round_int;
  const double high = ((f + mg) + round_int) - round_int;
  if (low != high) return false;
  // n0 + low <= 2^53: the product is an exact multiple of 2^-1074.
  *out = ((n0 + low) * 0x1p-52) * 0x1p-1022;
  return true;
}

double exp_slow(double x) {
  using epair = pair<ext>;
  const Reduced red = reduce(x);
  const ext kd = red.kd;
  // r = x - k*ln2/256 to about 2^-125 absolute: x and k*EXP_L1 lie within
  // a factor 2 of each other (or k is 0), so their difference is exact.
  const epair b = two_prod(kd, EXP_L2);
  epair r = add(epair{static_cast<ext>(x) - kd * EXP_L1, 0}, epair{-b.hi, -b.lo});
  r = add(r, epair{-(kd * EXP_L3), 0});
  // exp(r) = 1 + r(1 + r/2 (1 + r/3 (...))) up to r^10/10!; the rest is
  // below 2^-130.
  epair s{1, 0};
  for (int n = 10; n >= 1; --n) s = add(epair{1, 0}, div(mul(r, s), static_cast<ext>(n)));
  const epair y = mul(s, epair{EXP_TABLE[red.j][0], EXP_TABLE[red.j][1]});
  // y.hi is y rounded to 64 bits; scaling by 2^e is exact in extended.
  const ext scale = ext_pow2(red.e);
  const double result = static_cast<double>(y.hi * scale);
  // y is within EXP_SLOW_ERROR of exp(x)/2^e, relative: r within 2^-125,
  // the series' remainder below 2^-130, the table's pairs within 2^-128 and
  // some forty pair operations within a few units of 2^-127 each (summed
  // by hand, not by tools/xmath_bounds.py). The published hardest cases of
  // exp over the doubles (Lefevre and Muller) concern rounding to 53 bits,
  // not the 64-bit rounding before it, so no table shows that this always
  // decides: when the ends of y -+ EXP_SLOW_ERROR round apart, exp_exact
  // decides.
  const ext reach = y.hi * static_cast<ext>(EXP_SLOW_ERROR);
  const double low = static_cast<double>((y.hi + (y.lo - reach)) * scale);
  const double high = static_cast<double>((y.hi + (y.lo + reach)) * scale);
  if (low == high) return result;
  ++fallbacks;
  return exp_exact(x, EXACT_START_BITS, nullptr);
}

// exp(x) for a double x other than 0 is transcendental (Lindemann), so it
// is no dyadic rational, and in particular no bound between the values
// that round to one double and those that round to the next: those bounds
// are midpoints between 64-bit values, and the grid of doubles is coarser.
// A narrow enough ball around it therefore lies between two bounds, and
// all its values round alike. For x = 0 the ball is exactly 1.
double exp_exact(double x, int start_bits, int* bits_used) {
  for (int f = start_bits;; f *= 2) {
    int k;
    const Ball v = exp_ball_of(x, f, &k);
    double d;
    if (rounds_alike(v, k - f, &d)) {
      if (bits_used != nullptr) *bits_used = f;
      return d;
    }
  }
}

long exp_fallbacks() { return fallbacks; }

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
