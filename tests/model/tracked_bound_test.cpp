// exp's fast path proven against EXP_PAIR_ERROR for every argument: the
// evaluation of model/exp_eval.h, the very source the program runs, is
// instantiated with the Tracked type (tests/model/tracked.h) over boxes
// that cover every reduced argument |rh| <= EXP_REDUCED_MAX, for each of
// the 256 table entries. Tracked bounds the roundings; this test adds what
// the operations leave out by design, against 2^(j/256) exp(rh + rl):
//   - the polynomial the code evaluates in exact arithmetic (with its
//     constants as compiled) against the Taylor series of 2^(j/256) e^x,
//     coefficient by coefficient, plus the series beyond degree 12;
//   - the same for the coefficient of rl (|rl| <= EXP_REDUCED_TAIL), and
//     e^rl beyond 1 + rl;
//   - the reduction's error EXP_REDUCTION_ERROR (tools/xmath_bounds.py).
// Reordering an operation, dropping a low part, changing a coefficient or
// a table entry changes these terms, and the test fails as soon as the
// bound the margin relies on is no longer implied.
//
// Host-only: binary128 arithmetic comes from GCC's libquadmath.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <cstdio>
#include <string>

#include "model/exp_eval.h"
#include "model/exp_table.h"
#include "model/xmath_bounds.h"
#include "tests/model/tracked.h"

namespace valkaron::xmath {
namespace {

// What the binary128 arithmetic of the polynomials and of 2^(j/256) (within
// a few units of 2^-113 each) can add, absolute.
const quad binary128_slack = ldexpq(1, -100);

// sup over the box of |p(x) - scale e^x|: the difference with the Taylor
// polynomial of scale e^x up to Poly::MAX, coefficient by coefficient, and
// the series beyond it.
quad TaylorGap(const Poly& p, quad scale) {
  Poly d = p;
  quad factorial = 1;
  for (int n = 0; n <= Poly::MAX; ++n) {
    if (n > 0) factorial *= n;
    d.c[n] -= scale / factorial;
  }
  d.deg = Poly::MAX;
  d.trim();
  const quad x = fmaxq(fabsq(tracked_box.lo), fabsq(tracked_box.hi));
  const int next = Poly::MAX + 1;
  const quad beyond = scale * powq(x, next) / (factorial * next) * expq(x);
  return sup(d) + beyond;
}

struct BoxVerdict {
  quad relative;  // the pair's error bound over the box, relative to exp(x)/2^e
  std::vector<std::string> notes;
};

BoxVerdict ExpBox(int j, quad lo, quad hi) {
  tracked_box = TrackedBox{lo, hi, 0, {}};
  const quad tail_bound = EXP_REDUCED_TAIL;
  const quad reduction = EXP_REDUCTION_ERROR;
  int rl_symbol;
  const Tracked rh = Tracked::input();
  const Tracked rl = Tracked::within(tail_bound, &rl_symbol);
  const ExpEval<Tracked> y =
      exp_eval(rh, rl, Tracked(EXP_TABLE_D[j][0]), Tracked(EXP_TABLE_D[j][1]));
  const Tracked sum = exact_sum(y.hi, y.tail);

  const quad target = exp2q(static_cast<quad>(j) / 256);
  const quad x = fmaxq(fabsq(lo), fabsq(hi));
  // rl = tail_bound * its symbol's value: what multiplies it should be
  // target e^x times tail_bound.
  quad error = TaylorGap(sum.ideal, target) + sum.rest;
  for (const TrackedTerm& t : sum.dev) {
    error += t.symbol == rl_symbol ? TaylorGap(t.q, target * tail_bound) : sup(t.q);
  }
  // e^rl beyond 1 + rl, and exp(r) against exp(rh + rl).
  error += target * expq(x) * tail_bound * tail_bound;
  error += target * expq(x + tail_bound) * 2 * reduction;
  error += binary128_slack;
  const quad least = target * expq(lo - tail_bound - reduction);
  return {error / least, tracked_box.notes};
}

// Boxes covering [-EXP_REDUCED_MAX, EXP_REDUCED_MAX]: a binade each on
// either side down to 2^-deepest, then one around 0.
std::vector<std::pair<quad, quad>> ReducedBoxes(int deepest) {
  const quad top = EXP_REDUCED_MAX;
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

double Log2(quad v) { return static_cast<double>(log2q(v)); }

TEST(TrackedBounds, ExpPairWithinItsBoundForEveryReducedArgument) {
  constexpr int deepest = 80;
  const auto boxes = ReducedBoxes(deepest);
  quad worst = 0;
  int worst_j = 0;
  std::pair<quad, quad> worst_box{0, 0};
  for (int j = 0; j < 256; ++j) {
    for (const auto& box : boxes) {
      const BoxVerdict v = ExpBox(j, box.first, box.second);
      // The error-free steps fall back to counting each rounding only
      // around 0, where the box includes arguments as small as 0.
      const bool around_zero = box.first < 0 && box.second > 0;
      if (!around_zero) {
        EXPECT_TRUE(v.notes.empty()) << "j = " << j << ", box from 2^"
                                     << Log2(fabsq(box.first)) << ": " << v.notes.front();
      }
      if (v.relative > worst) {
        worst = v.relative;
        worst_j = j;
        worst_box = box;
      }
    }
  }
  std::printf("exp pair: %zu boxes for each of 256 entries; error at most 2^%.3f "
              "(j = %d, |rh| up to 2^%.2f), bound EXP_PAIR_ERROR = 2^%.3f\n",
              boxes.size(), Log2(worst), worst_j,
              Log2(fmaxq(fabsq(worst_box.first), fabsq(worst_box.second))),
              Log2(EXP_PAIR_ERROR));
  EXPECT_LE(worst, static_cast<quad>(EXP_PAIR_ERROR))
      << "the operations of model/exp_eval.h no longer imply EXP_PAIR_ERROR: "
      << "bound 2^" << Log2(worst) << " at j = " << worst_j;
}

}  // namespace
}  // namespace valkaron::xmath
