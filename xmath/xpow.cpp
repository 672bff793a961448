// xpow_quarter and xpow_fifth: base^0.25 and base^0.2 rounded to a 64-bit
// significand and then to double.
//
// 0.2 is the double nearest 1/5, 1/5 + 2^-54/5, so
//   b^0.25 = b^(1/4),   b^0.2 = b^(1/5) * b^(2^-54/5).
// The fast paths work in double arithmetic on b scaled into [1, 16) or
// [1, 32): a root estimate, corrected by its residual computed exactly as a
// pair, gives the root as an unevaluated sum y = hi + lo, and when both
// ends of [y - m, y + m], m = hi * MARGIN, round to the same double, that
// double is the answer (the 64-bit rounding moves a value by at most 2^-64
// of itself; tools/xmath_bounds.py derives the margins from the pairs'
// error budgets, and tests/xmath/tracked_bound_test.cpp proves those from
// the operations of xmath/pow_eval.h for every base). The
// slow path, one for both degrees, corrects the estimate in pair arithmetic
// of the extended type and then settles the rounding exactly: the bounds
// of the candidate's rounding interval, raised to the N-th power in
// integer arithmetic, are compared with the scaled base times, for 0.2, an
// enclosure of base^(2^-54), narrowed in ball arithmetic where it leaves a
// comparison open (root_check.cpp).
#include <cmath>
#include <limits>

#include "xmath/exp_table.h"
#include "xmath/fast_path_constants.h"
#include "xmath/pair_arith.h"
#include "xmath/pow_eval.h"
#include "xmath/root_check.h"
#include "xmath/xmath.h"
#include "xmath/xmath_bounds.h"
#include "xmath/xmath_paths.h"

namespace valkaron {
namespace xmath {

namespace {

// b = m * 2^e = z * 2^(n*q) with 1 <= m < 2 and 1 <= z < 2^n, for a
// positive finite b.
struct Scaled {
  double m, z;
  int e, q, rem;
};

Scaled scale_down(double b, int n) {
  Scaled s;
  s.m = frexp1(b, &s.e);
  s.rem = s.e % n;
  if (s.rem < 0) s.rem += n;
  s.q = (s.e - s.rem) / n;
  s.z = s.m * static_cast<double>(1 << s.rem);
  return s;
}

// ln(m * 2^e) for 1 <= m < 2, in T arithmetic: e*ln2 + 2*atanh(s),
// s = (m-1)/(m+1), with m moved into [sqrt(1/2), sqrt(2)) so that
// |s| < 0.172. The series runs to s^(2*terms-1).
template <class T>
[[gnu::always_inline]] inline pair<T> log_parts(double m, int e, int terms) {
  T z = m;
  if (m > 1.4142135623730951) {
    z = z / 2;
    e += 1;
  }
  const T s = (z - 1) / (z + 1);
  const T s2 = s * s;
  T series = 1 / static_cast<T>(2 * terms - 1);
  for (int i = terms - 2; i >= 1; --i) series = 1 / static_cast<T>(2 * i + 1) + s2 * series;
  const T lnm = 2 * s + (2 * s * s2) * series;
  const T E = static_cast<T>(e);
  return two_sum(E * static_cast<T>(LN2_HI), E * static_cast<T>(LN2_LO) + lnm);
}

// z^(1/5) for z = m * 2^rem, 1 <= m < 2, within FIFTH_ESTIMATE of it,
// relative: a cubic in m times 2^(rem/5), and two steps of Newton's
// iteration, each of which about squares the error.
double fifth_root_close(double m, int rem, double z) {
  const double* c = FIFTH_CUBIC;
  double y = FIFTH_ROOT2[rem] * (c[0] + m * (c[1] + m * (c[2] + m * c[3])));
  for (int i = 0; i < 2; ++i) {
    const double y2 = y * y;
    y = (4 * y + z / (y2 * y2)) * 0.2;
  }
  return y;
}

// 0.2 - 1/5 = 2^-54/5 exactly, so b^0.2 = b^(1/5) * exp(t) with
// t = ln(b) * delta_scale / 5.
constexpr double delta_scale = 0x1p-54;

}  // namespace

// log_parts in the extended type for the slow path, kept out of line (and
// visible outside this file, so that its number of terms stays unknown to
// the compiler inside it): unrolled and inlined, the
// software type's operations of its series made the fifth power's code
// several times larger than the rest of the model together.
[[gnu::noinline]] pair<ext> log_parts_slow(double m, int e, int terms) {
  return log_parts<ext>(m, e, terms);
}

// Inlined into the fast path; the tests call it through quarter_pair.
[[gnu::always_inline]] inline QuarterPair quarter_pair_of(double base) {
  // Far from 1, scale by 2^-+960 so that no product below underflows or
  // overflows; the root is then scaled back by 2^+-240, exactly.
  double b = base;
  double scale = 1;
  if (!(b >= 0x1p-900 && b <= 0x1p900)) {
    const bool large = b > 1;
    b *= large ? 0x1p-960 : 0x1p960;
    scale = large ? 0x1p240 : 0x1p-240;
  }
  // Two correctly rounded square roots: y close to b^(1/4), corrected by
  // its residual (xmath/pow_eval.h).
  const double y = std::sqrt(std::sqrt(b));
  return {y, quarter_correction(b, y), scale};
}

QuarterPair quarter_pair(double base) { return quarter_pair_of(base); }

// The quarter's fast path. Where the extended square root is the
// processor's, two of them cost less than the pair arithmetic in double;
// the software type's cost more. Each build instantiates one of the two.
template <bool EXT_SQRT>
bool quarter_fast(double base, double* out) {
  if constexpr (EXT_SQRT) {
    // Two square roots of the extended type give the root within
    // QUARTER_EXT_ERROR, relative; the ends y (1 -+ QUARTER_EXT_REACH),
    // each rounded to 64 bits and then to double as the result is, enclose
    // the result, and when they agree, so does it.
    const ext y = ext_sqrt(ext_sqrt(static_cast<ext>(base)));
    const double low = static_cast<double>(y - y * QUARTER_EXT_REACH);
    const double high = static_cast<double>(y + y * QUARTER_EXT_REACH);
    if (low != high) return false;
    *out = low;
    return true;
  } else {
    // In double arithmetic: the roots corrected by their residual.
    const QuarterPair q = quarter_pair_of(base);
    if (!decided(q.y, q.corr, q.y * QUARTER_MARGIN, out)) return false;
    *out *= q.scale;
    return true;
  }
}

bool pow_quarter_fast(double base, double* out) {
  return quarter_fast<ext_sqrt_is_hardware>(base, out);
}

// Inlined into the fast path; the tests call it through fifth_pair.
[[gnu::always_inline]] inline FifthPair fifth_pair_of(double base) {
  const Scaled b = scale_down(base, 5);
  const double z = b.z;
  const double y = fifth_root_close(b.m, b.rem, z);
  // base^(2^-54/5) = 1 + t + ..., t from ln(base) by the series to s^7.
  const pair<double> lb = log_parts<double>(b.m, b.e, 4);
  const double t = (lb.hi + lb.lo) * (delta_scale / 5);
  const FifthEval<double> f = fifth_correction(z, y, t);
  return {y, f.lo, f.w, b.q};
}

FifthPair fifth_pair(double base) { return fifth_pair_of(base); }

bool pow_fifth_fast(double base, double* out) {
  const FifthPair f = fifth_pair_of(base);
  // The estimate puts |w| near 5 FIFTH_ESTIMATE; beyond FIFTH_W_LIMIT the
  // error of the series would matter, and the slow path takes over.
  if (!(std::fabs(f.w) <= FIFTH_W_LIMIT)) return false;
  if (!decided(f.y, f.lo, f.y * FIFTH_MARGIN, out)) return false;
  *out *= pow2d(f.q);  // |q| < 216: exact
  return true;
}

// The root of degree N (4 or 5) of a finite positive base, to 0.25 or 0.2.
// z = base / 2^(N q) lies in [1, 2^N). An estimate y of z^(1/N), from two
// square roots or from fifth_root_close, is corrected by its residual in
// pair arithmetic of the extended type:
//   z = y^N (1 + u),  c = u/N,
//   z^(1/N) = y (1 + c + (1-N)/2 c^2 + (1-N)(1-2N)/6 c^3 + ...),
// and for 0.2 times base^(2^-54/5) = 1 + t + t^2/2 + ..., which gives a
// candidate close to the answer; check_root then moves it to the answer.
template <int N>
double root_slow(double base) {
  static_assert(N == 4 || N == 5);
  using epair = pair<ext>;
  const Scaled b = scale_down(base, N);
  const ext z = b.z;
  ext y;
  if constexpr (N == 4) {
    y = ext_sqrt(ext_sqrt(z));
  } else {
    y = fifth_root_close(b.m, b.rem, b.z);
  }
  static_assert(FIFTH_ESTIMATE <= 0x1p-40, "the series below needs a close estimate");
  const epair y2 = two_prod(y, y);
  const epair y4 = mul(y2, y2);
  const epair yn = N == 4 ? y4 : mul(y4, y);
  const epair r = add(epair{z, 0}, epair{-yn.hi, -yn.lo});
  const epair c = div(r, static_cast<ext>(N) * z);
  constexpr double k2 = (1.0 - N) / 2, k3 = (1.0 - N) * (1.0 - 2 * N) / 6;
  ext small = c.lo + c.hi * c.hi * (k3 * c.hi + k2);
  epair w0{c.hi, 0};
  RootFactor factor = exact_factor();
  if constexpr (N == 5) {
    const epair lb = log_parts_slow(b.m, b.e, 14);
    const epair t = div(epair{lb.hi * delta_scale, lb.lo * delta_scale}, static_cast<ext>(5));
    w0 = two_sum(c.hi, t.hi);
    small = small + (t.lo + (t.hi * t.hi / 2 + c.hi * t.hi));
    factor = power_factor(epair{lb.hi * delta_scale, lb.lo * delta_scale}, base);
  }
  const epair w = fast_two_sum(w0.hi, w0.lo + small);
  const epair yw = two_prod(y, w.hi);
  const epair root = two_sum(y, yw.hi);
  const epair fixed = fast_two_sum(root.hi, root.lo + (yw.lo + y * w.lo));
  const double candidate = static_cast<double>(fixed.hi);
  return check_root(candidate, N, b.m * 0x1p52 * static_cast<double>(1 << b.rem), factor) *
         pow2d(b.q);
}

template double root_slow<4>(double base);
template double root_slow<5>(double base);

}  // namespace xmath

namespace {

// C's pow for a positive non-integral exponent: true, with the result, for
// the bases the roots do not take.
bool special_base(double base, double* result) {
  if (base != base) {
    *result = base;
  } else if (base < 0) {
    *result = base == -std::numeric_limits<double>::infinity()
                  ? std::numeric_limits<double>::infinity()
                  : std::numeric_limits<double>::quiet_NaN();
  } else if (base == 0) {
    *result = 0.0;
  } else if (base == std::numeric_limits<double>::infinity()) {
    *result = base;
  } else {
    return false;
  }
  return true;
}

}  // namespace

double xpow_quarter(double base) {
  double result;
  if (special_base(base, &result)) return result;
  if (xmath::pow_quarter_fast(base, &result)) return result;
  return xmath::root_slow<4>(base);
}

double xpow_fifth(double base) {
  double result;
  if (special_base(base, &result)) return result;
  if (xmath::pow_fifth_fast(base, &result)) return result;
  return xmath::root_slow<5>(base);
}

}  // namespace valkaron
