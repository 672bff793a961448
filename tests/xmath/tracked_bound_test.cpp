// The fast paths' pairs proven within their error bounds for every
// argument: the evaluations of xmath/exp_eval.h and xmath/pow_eval.h, the
// very source the program runs, are instantiated with the Tracked type
// (tests/xmath/tracked.h) over boxes that cover every argument. Tracked
// bounds the roundings; these tests add what the operations leave out by
// design, against the exact result:
//   - the polynomial the code evaluates in exact arithmetic (with its
//     constants as compiled) against the Taylor or binomial series of the
//     result, coefficient by coefficient, plus the series beyond the terms
//     kept;
//   - the inputs known only within bounds (exp's rl, the fifth root's t):
//     what multiplies them against what the series says should, and their
//     own errors.
// Reordering an operation, dropping a low part, changing a coefficient or
// a table entry changes these terms, and a test fails as soon as the bound
// that the path's margin relies on (xmath/xmath_bounds.h) is no longer
// implied. Those bounds are budgets that tools/xmath_bounds.py states and
// derives the margins from: these tests are what shows them.
//
// Host-only: binary128 arithmetic comes from GCC's libquadmath.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <cstdio>
#include <string>
#include <utility>

#include "xmath/exp_eval.h"
#include "xmath/exp_table.h"
#include "xmath/pow_eval.h"
#include "xmath/xmath_bounds.h"
#include "tests/xmath/tracked.h"

namespace valkaron::xmath {
namespace {

// What the binary128 arithmetic of the polynomials, of the series and of
// 2^(j/256) can add, absolute: products of doubles are exact in binary128,
// and the few dozen sums and quotients that round move coefficients whose
// terms stay below 4 by 2^-111 at most each.
const quad binary128_slack = ldexpq(1, -105);
// One rounding to double, relative.
const quad unit = ldexpq(1, -53);

double Log2(quad v) { return static_cast<double>(log2q(v)); }

// The largest error over all boxes, with where it was found.
struct Worst {
  quad error = 0;
  std::string where;
  void Record(quad e, const std::string& at) {
    if (e > error) {
      error = e;
      where = at;
    }
  }
};

// The notes of the error-free steps that fell back to counting each
// rounding: a failure unless expected in the box.
void ExpectExact(bool expected, const std::string& at) {
  if (!expected && !tracked_box.notes.empty()) {
    ADD_FAILURE() << at << ": " << tracked_box.notes.front();
  }
}

// The sum of the bounds of the e_i's terms of t, but for `skip`.
quad TermsBound(const Tracked& t, int skip) {
  quad s = t.rest;
  for (const TrackedTerm& term : t.dev) {
    if (term.symbol != skip) s += sup(term.q);
  }
  return s;
}

const TrackedTerm* Term(const Tracked& t, int symbol) {
  for (const TrackedTerm& term : t.dev) {
    if (term.symbol == symbol) return &term;
  }
  return nullptr;
}

quad Gap(const Poly& p, const Poly& truth) { return sup(p + (-truth)); }

// ---------------------------------------------------------------- exp ----

// scale e^x as far as x^HIGH.
Poly ExpSeries(quad scale) {
  Poly p;
  quad factorial = 1;
  for (int n = 0; n <= Poly::HIGH; ++n) {
    if (n > 0) factorial *= n;
    p = p + Poly::monomial(scale / factorial, n);
  }
  return p;
}

// scale e^x beyond x^HIGH, for |x| <= x_max.
quad ExpSeriesRest(quad scale, quad x_max) {
  quad factorial = 1;
  for (int n = 2; n <= Poly::HIGH + 1; ++n) factorial *= n;
  return scale * ipow(x_max, Poly::HIGH + 1) / factorial * expq(x_max);
}

// The pair's error over the box of rh, relative to exp(x)/2^e: against
// 2^(j/256) e^(rh + rl), rl = EXP_REDUCED_TAIL times its e_i, and against
// exp(r), r within EXP_REDUCTION_ERROR of rh + rl.
quad ExpBox(int j, quad lo, quad hi, quad* tail) {
  tracked_box = TrackedBox(lo, hi, 0);
  const quad tail_bound = EXP_REDUCED_TAIL;
  const quad reduction = EXP_REDUCTION_ERROR;
  int rl_symbol;
  const Tracked rh = Tracked::of(Poly::monomial(1, 1));
  const Tracked rl = Tracked::within(tail_bound, &rl_symbol);
  const ExpEval<Tracked> y =
      exp_eval(rh, rl, Tracked(EXP_TABLE_D[j][0]), Tracked(EXP_TABLE_D[j][1]));
  const Tracked sum = exact_sum(y.hi, y.tail);
  *tail = upper(y.tail);

  const quad target = exp2q(static_cast<quad>(j) / 256);
  const quad x = fmaxq(fabsq(lo), fabsq(hi));
  quad error = Gap(sum.ideal, ExpSeries(target)) + ExpSeriesRest(target, x);
  error += TermsBound(sum, rl_symbol);
  if (const TrackedTerm* t = Term(sum, rl_symbol)) {
    error += Gap(t->q, ExpSeries(target * tail_bound)) + ExpSeriesRest(target * tail_bound, x);
  } else {
    error += target * expq(x) * tail_bound;  // rl left out altogether
  }
  // e^rl beyond 1 + rl, and exp(r) against exp(rh + rl).
  error += target * expq(x) * tail_bound * tail_bound;
  error += target * expq(x + tail_bound) * 2 * reduction;
  error += binary128_slack;
  return error / (target * expq(lo - tail_bound - reduction));
}

// Boxes covering [-top, top]: a binade each on either side down to
// 2^-deepest, then one around 0.
std::vector<std::pair<quad, quad>> BinadeBoxes(quad top, int deepest) {
  std::vector<std::pair<quad, quad>> boxes;
  int k = 0;
  while (ldexpq(1, -k - 1) >= top) ++k;
  quad upper = top;
  for (; k < deepest; ++k) {
    const quad lower = ldexpq(1, -k - 1);
    boxes.push_back({lower, upper});
    boxes.push_back({-upper, -lower});
    upper = lower;
  }
  boxes.push_back({-upper, upper});
  return boxes;
}

TEST(TrackedBounds, ExpPairForEveryReducedArgument) {
  const auto boxes = BinadeBoxes(EXP_REDUCED_MAX, 40);
  Worst worst, tail;
  for (int j = 0; j < 256; ++j) {
    for (const auto& [lo, hi] : boxes) {
      quad tail_max;
      const quad error = ExpBox(j, lo, hi, &tail_max);
      char at[96];
      std::snprintf(at, sizeof at, "j = %d, rh in [%.4g, %.4g]", j, static_cast<double>(lo),
                    static_cast<double>(hi));
      // Only the box around 0 meets arguments too small for the error-free
      // steps' conditions.
      ExpectExact(lo < 0 && hi > 0, at);
      worst.Record(error, at);
      tail.Record(tail_max, at);
    }
  }
  std::printf("exp pair: error at most 2^%.3f (%s), EXP_PAIR_ERROR 2^%.3f; |tail| at most 2^%.3f\n",
              Log2(worst.error), worst.where.c_str(), Log2(EXP_PAIR_ERROR), Log2(tail.error));
  EXPECT_LE(worst.error, static_cast<quad>(EXP_PAIR_ERROR))
      << "xmath/exp_eval.h no longer implies EXP_PAIR_ERROR";
  EXPECT_LE(tail.error, static_cast<quad>(EXP_TAIL_MAX))
      << "xmath/exp_eval.h no longer implies EXP_TAIL_MAX";
}

// -------------------------------------------------------------- roots ----

// scale x (1 + w)^a as far as w^WDEG, and a bound of the rest for
// |w| <= w_max, x <= x_max.
Poly RootSeries(quad a, quad scale) {
  Poly p;
  quad c = scale;
  for (int k = 0; k <= Poly::WDEG; ++k) {
    if (k > 0) c = c * (a - (k - 1)) / k;
    p = p + Poly::monomial(c, 1, k);
  }
  return p;
}

quad RootSeriesRest(quad a, quad x_max, quad w_max) {
  quad c = 1;
  for (int k = 1; k <= Poly::WDEG + 1; ++k) c = c * (a - (k - 1)) / k;
  return x_max * qabs(c) * ipow(w_max, Poly::WDEG + 1) / (1 - w_max);
}

// Boxes of equal width covering [lo, hi] for the estimate y.
std::vector<std::pair<quad, quad>> EvenBoxes(quad lo, quad hi, int count) {
  std::vector<std::pair<quad, quad>> boxes;
  for (int i = 0; i < count; ++i) {
    boxes.push_back({lo + (hi - lo) * i / count, lo + (hi - lo) * (i + 1) / count});
  }
  return boxes;
}

// b^(1/4) from y = sqrt(sqrt(b)) in double and its correction. Every
// operation scales exactly with b by the powers 2^(4n) that keep b within
// [2^-900, 2^900], where the path brings every base, so b in [1, 16) and y
// in [1, 2] stand for all. Two correctly rounded square roots put y within
// d = (1 + u)^(3/2) - 1 of b^(1/4), relative, so b = y^4 (1 + w) with
// |w| <= (1 - d)^-4 - 1.
TEST(TrackedBounds, QuarterPairForEveryBase) {
  const quad d = sqrtq(ipow(1 + unit, 3)) - 1;
  const quad w_max = (1 / ipow(1 - d, 4) - 1) * (1 + ldexpq(1, -60));
  Worst worst, low;
  for (const auto& [lo, hi] : EvenBoxes(1, 2, 256)) {
    tracked_box = TrackedBox(lo, hi, w_max);
    const Tracked y = Tracked::of(Poly::monomial(1, 1));
    const Tracked b = Tracked::of(Poly::monomial(1, 4) + Poly::monomial(1, 4, 1));
    const Tracked corr = quarter_correction(b, y);
    const Tracked sum = exact_sum(y, corr);
    quad error = Gap(sum.ideal, RootSeries(static_cast<quad>(0.25), 1)) +
                 RootSeriesRest(static_cast<quad>(0.25), hi, w_max);
    error += TermsBound(sum, -1) + binary128_slack;
    char at[64];
    std::snprintf(at, sizeof at, "y in [%.5f, %.5f]", static_cast<double>(lo),
                  static_cast<double>(hi));
    ExpectExact(false, at);
    worst.Record(error / lo, at);
    low.Record(upper(corr) / lo, at);
  }
  std::printf("quarter pair: error at most 2^%.3f of y (%s), QUARTER_PAIR_ERROR 2^%.3f; "
              "|corr| at most 2^%.3f of y\n",
              Log2(worst.error), worst.where.c_str(), Log2(QUARTER_PAIR_ERROR), Log2(low.error));
  EXPECT_LE(worst.error, static_cast<quad>(QUARTER_PAIR_ERROR))
      << "xmath/pow_eval.h no longer implies QUARTER_PAIR_ERROR";
  EXPECT_LE(low.error, static_cast<quad>(QUARTER_CORR_MAX))
      << "xmath/pow_eval.h no longer implies QUARTER_CORR_MAX";
}

// z^(1/5) base^(2^-54/5) from the estimate y of z^(1/5), z in [1, 32): y
// within FIFTH_ESTIMATE of it, relative, so z = y^5 (1 + w) with
// |w| <= (1 - FIFTH_ESTIMATE)^-5 - 1, and y in [1, 2] but for that; t, at
// most FIFTH_T_MAX, within FIFTH_T_ERROR of ln(base) 2^-54/5.
TEST(TrackedBounds, FifthPairForEveryBase) {
  const quad estimate = FIFTH_ESTIMATE;
  const quad w_max = (1 / ipow(1 - estimate, 5) - 1) * (1 + ldexpq(1, -60));
  const quad t_max = FIFTH_T_MAX;
  const quad t_error = FIFTH_T_ERROR;
  const quad a = static_cast<quad>(1) / 5;
  Worst worst, low;
  for (const auto& [lo, hi] : EvenBoxes(1 - 2 * estimate, 2 + 4 * estimate, 256)) {
    tracked_box = TrackedBox(lo, hi, w_max);
    int t_symbol;
    const Tracked y = Tracked::of(Poly::monomial(1, 1));
    const Tracked z = Tracked::of(Poly::monomial(1, 5) + Poly::monomial(1, 5, 1));
    const Tracked t = Tracked::within(t_max, &t_symbol);
    const FifthEval<Tracked> f = fifth_correction(z, y, t);
    const Tracked sum = exact_sum(y, f.lo);
    // F = y (1 + w)^(1/5) = z^(1/5); the result is F e^(exact t).
    const quad root_max = hi * powq(1 + w_max, a);
    quad error = Gap(sum.ideal, RootSeries(a, 1)) + RootSeriesRest(a, hi, w_max);
    error += TermsBound(sum, t_symbol);
    if (const TrackedTerm* term = Term(sum, t_symbol)) {
      error += Gap(term->q, Poly::monomial(t_max, 1));  // y t against F t ...
    } else {
      error += hi * t_max;
    }
    error += hi * (1 - powq(1 - w_max, a)) * t_max;  // ... and F t against y t
    // e^t beyond 1 + t, and t's own error.
    const quad t_exact = t_max + t_error;
    error += root_max * (t_exact * t_exact * expq(t_exact) / 2 + t_error);
    error += binary128_slack;
    char at[64];
    std::snprintf(at, sizeof at, "y in [%.5f, %.5f]", static_cast<double>(lo),
                  static_cast<double>(hi));
    ExpectExact(false, at);
    worst.Record(error / lo, at);
    low.Record(upper(f.lo) / lo, at);
  }
  std::printf("fifth pair: error at most 2^%.3f of y (%s), FIFTH_PAIR_ERROR 2^%.3f; "
              "|lo| at most 2^%.3f of y\n",
              Log2(worst.error), worst.where.c_str(), Log2(FIFTH_PAIR_ERROR), Log2(low.error));
  EXPECT_LE(worst.error, static_cast<quad>(FIFTH_PAIR_ERROR))
      << "xmath/pow_eval.h no longer implies FIFTH_PAIR_ERROR";
  EXPECT_LE(low.error, static_cast<quad>(FIFTH_LO_MAX))
      << "xmath/pow_eval.h no longer implies FIFTH_LO_MAX";
}

}  // namespace
}  // namespace valkaron::xmath
