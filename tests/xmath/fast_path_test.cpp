// The fast paths of exp and pow, which compute in double arithmetic and
// answer only when their error bound decides the double rounding, against
// the slow paths in pair arithmetic of the extended type, densely over the
// arguments the model meets: exp of -(x*x)*k for x across the stages and
// far beyond, the whole range of exp, and the bases of POLY4 and POLY5.
// The sweeps near rounding boundaries put the value within a few multiples
// of the margin of a midpoint between two doubles, where a margin too small
// would give a wrong answer and one too large would answer too rarely.
//
// The fast paths use doubles only and give the same bits in every build;
// the slow paths cost much more with the software extended type, so that
// build checks a tenth of the arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "xmath/root_check.h"
#include "xmath/xmath.h"
#include "xmath/xmath_paths.h"
#include "tests/support/sample.h"

namespace valkaron {
namespace {

using testing::bits;
using testing::Sample;
using testing::scale;

// How one path pair fared over a set of arguments.
struct Tally {
  long decided = 0, total = 0;
};

using FastPath = bool (*)(double, double*);
using SlowPath = double (*)(double);

// Checks one argument: where the fast path answers, it must give the slow
// path's bits. Returns false on a difference, after reporting it.
bool Agrees(const char* what, FastPath fast, SlowPath slow, double arg, Tally* tally) {
  ++tally->total;
  double f;
  if (!fast(arg, &f)) return true;
  ++tally->decided;
  const double s = slow(arg);
  if (bits(f) == bits(s)) return true;
  ADD_FAILURE() << std::hexfloat << what << " of " << arg << ": fast path " << f << ", slow path "
                << s;
  return false;
}

struct Range {
  const char* what;
  FastPath fast;
  SlowPath slow;
  double lo, hi;
  bool log_scale;
  int count;  // arguments in the build with the hardware extended type
};

// The fast paths in double leave about 2 * 2^-64 / 2^-52 = 1/2048 of the
// arguments (up to twice that where the result lies just below a power of
// two) to the slow path; with a margin much too large that share would
// grow.
constexpr double undecided_limit = 0.005;

TEST(FastPathsDense, AgreeWithTheSlowPathsOverTheModelsArguments) {
  const Range ranges[] = {
      // FOFX_2 and Halley's method: exp(-(x*x)) up to |x| = 6.3, where the
      // term stops changing; FOFX_1 and the derivatives: exp(-(x*x)*k).
      {"exp", xmath::exp_fast, xmath::exp_slow, -40.0, 0.0, false, 2000000},
      {"exp", xmath::exp_fast, xmath::exp_slow, -1.0, 0.0, false, 500000},
      // The whole range, subnormal and overflowing results included.
      {"exp", xmath::exp_fast, xmath::exp_slow, -746.0, 710.0, false, 1000000},
      {"exp", xmath::exp_fast, xmath::exp_slow, -746.0, -708.0, false, 200000},
      // POLY4 near its fixed point and from starts up to 3.37; POLY5 near its
      // fixed point and from starts up to 54.
      {"quarter", xmath::pow_quarter_fast, xmath::pow_quarter_slow, 80.0, 130.0, false, 1000000},
      {"fifth", xmath::pow_fifth_fast, xmath::pow_fifth_slow, 290.0, 320.0, false, 1000000},
      {"fifth", xmath::pow_fifth_fast, xmath::pow_fifth_slow, 0.0, 9.0, true, 500000},
      // Every binade of double, subnormals included.
      {"quarter", xmath::pow_quarter_fast, xmath::pow_quarter_slow, -323.0, 308.2, true, 200000},
      {"fifth", xmath::pow_fifth_fast, xmath::pow_fifth_slow, -323.0, 308.2, true, 200000},
  };
  Sample s{7};
  const long exp_fallbacks = xmath::exp_fallbacks();
  const long root_fallbacks = xmath::root_fallbacks();
  for (const Range& r : ranges) {
    Tally tally;
    const int n = r.count / (10 / scale);
    for (int i = 0; i < n; ++i) {
      const double arg = r.log_scale ? s.log_uniform(r.lo, r.hi) : s.uniform(r.lo, r.hi);
      if (!Agrees(r.what, r.fast, r.slow, arg, &tally)) return;
    }
    const long undecided = tally.total - tally.decided;
    std::printf("%s over [%g, %g]%s: %ld of %ld left to the slow path\n", r.what, r.lo, r.hi,
                r.log_scale ? " (powers of 10)" : "", undecided, tally.total);
    EXPECT_LT(static_cast<double>(undecided), undecided_limit * n);
  }
  // The slow paths decided every rounding by their error bounds, without
  // their exact fallbacks, which cost far more.
  EXPECT_EQ(xmath::exp_fallbacks(), exp_fallbacks);
  EXPECT_EQ(xmath::root_fallbacks(), root_fallbacks);
}

// exp(x) = 1 + x + x^2/2 for tiny x, so the arguments around 2^-53 (and
// -2^-54) put exp(x) at controlled distances, in steps of 2^-66, from the
// midpoint between 1 and the double above (below) it. The bases m^4 and m^5
// rounded to double, m a midpoint between two doubles, put the roots within
// about 2^-56 of m, and within the margin of it for one base in a few
// hundred. Both sides of the margin must be reached: undecided arguments
// that the slow path takes, and decided ones just outside, which must be
// right.
TEST(FastPathsDense, AgreeNearTheMidpointsBetweenDoubles) {
  Tally exp_tally;
  for (const double centre : {0x1p-53, -0x1p-54}) {
    for (int i = -4096; i <= 4096; ++i) {
      const double x = centre + i * 0x1p-66;
      if (!Agrees("exp", xmath::exp_fast, xmath::exp_slow, x, &exp_tally)) return;
    }
  }
  EXPECT_GT(exp_tally.decided, 0);
  EXPECT_LT(exp_tally.decided, exp_tally.total);

  Tally quarter_tally, fifth_tally;
  Sample s{11};
  const int n = 200000 / (10 / scale);
  for (int i = 0; i < n; ++i) {
    // The midpoint above a double in [1, 2), exact in the extended type,
    // and its powers to within 2^-62.
    const ext mid = static_cast<ext>(s.uniform(1.0, 2.0)) + 0x1p-53;
    const ext mid4 = (mid * mid) * (mid * mid);
    const double b4 = static_cast<double>(mid4);
    const double b5 = static_cast<double>(mid4 * mid);
    if (!Agrees("quarter", xmath::pow_quarter_fast, xmath::pow_quarter_slow, b4, &quarter_tally))
      return;
    if (!Agrees("fifth", xmath::pow_fifth_fast, xmath::pow_fifth_slow, b5, &fifth_tally)) return;
  }
  for (const Tally& t : {quarter_tally, fifth_tally}) {
    EXPECT_LT(t.decided, t.total);
    EXPECT_GT(t.decided, t.total / 2);
  }
}

}  // namespace
}  // namespace valkaron
