// The error bounds that the fast paths' margins cover (xmath/xmath_bounds.h),
// measured on the paths' own pairs: exp_pair, quarter_pair and fifth_pair
// run the whole paths, reduction and estimates included, and their results
// are compared here with binary128 references (libquadmath, within a few
// units of 2^-113) over the whole range of arguments and at the ends of each
// reduction, where the polynomial and the table are worst. The proof for
// every argument is tests/xmath/tracked_bound_test.cpp; this is its check
// from outside, against the functions themselves.
//
// Host-only: binary128 arithmetic comes from GCC's libquadmath.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <cmath>
#include <cstdio>

#include "xmath/xmath_bounds.h"
#include "xmath/xmath_paths.h"
#include "tests/support/sample.h"

namespace valkaron {
namespace {

using quad = __float128;

// What the binary128 references and sums add to an error, relative.
constexpr double reference_slack = 0x1p-105;

double log2_of(quad v) { return v == 0 ? -1000.0 : static_cast<double>(log2q(v)); }

// The largest error seen, relative, for the report in the test's output.
struct Worst {
  const char* what;
  double bound;
  quad error = 0;
  long checked = 0;
  ~Worst() {
    std::printf("%s: %ld arguments, largest error 2^%.2f, bound 2^%.2f\n", what, checked,
                log2_of(error), std::log2(bound));
  }
  // Records an error; false, after reporting it, when it breaks the bound.
  bool Within(quad err, double arg) {
    ++checked;
    if (err > error) error = err;
    if (err <= static_cast<quad>(bound) + reference_slack) return true;
    char text[160];
    std::snprintf(text, sizeof text, "%s of %a: error 2^%.2f beyond the bound 2^%.2f", what, arg,
                  log2_of(err), std::log2(bound));
    ADD_FAILURE() << text;
    return false;
  }
};

bool ExpWithin(double x, Worst* worst) {
  const xmath::ExpPair p = xmath::exp_pair(x);
  const quad truth = ldexpq(expq(static_cast<quad>(x)), -p.e);
  const quad pair = static_cast<quad>(p.hi) + static_cast<quad>(p.tail);
  return worst->Within(fabsq(pair - truth) / truth, x);
}

TEST(PairBounds, ExpOverItsRangeAndAtTheEndsOfTheReduction) {
  Worst worst{"exp", xmath::EXP_PAIR_ERROR};
  testing::Sample s{31};
  for (int i = 0; i < 400000; ++i) {
    if (!ExpWithin(s.uniform(-746.0, 710.0), &worst)) return;
    if (!ExpWithin(s.uniform(-40.0, 0.0), &worst)) return;
  }
  // x = (k +- 1/2) ln2/256 and a little beyond, for every table index and
  // exponents across the range: the reduced argument at its largest.
  const quad step = logq(static_cast<quad>(2)) / 256;
  for (int k = -275000; k <= 262000; k += 37) {
    for (const double edge : {0.5, -0.5, 0.5 + 0x1p-20, -0.5 - 0x1p-20}) {
      const double x = static_cast<double>((k + static_cast<quad>(edge)) * step);
      if (x < -746.0 || x > 710.0) continue;
      if (!ExpWithin(x, &worst)) return;
    }
  }
  // Arguments near 0, where exp(x) - 1 is x and the table's first entry is 1.
  for (int i = -2000; i <= 2000; ++i) {
    if (!ExpWithin(i * 0x1p-20, &worst)) return;
  }
}

bool QuarterWithin(double b, Worst* worst) {
  const xmath::QuarterPair p = xmath::quarter_pair(b);
  const quad truth = sqrtq(sqrtq(static_cast<quad>(b))) / static_cast<quad>(p.scale);
  const quad pair = static_cast<quad>(p.y) + static_cast<quad>(p.corr);
  return worst->Within(fabsq(pair - truth) / p.y, b);
}

TEST(PairBounds, QuarterOverEveryBinade) {
  Worst worst{"quarter", xmath::QUARTER_PAIR_ERROR};
  testing::Sample s{37};
  for (int i = 0; i < 400000; ++i) {
    if (!QuarterWithin(s.log_uniform(-323.5, 308.2), &worst)) return;
    if (!QuarterWithin(s.uniform(80.0, 130.0), &worst)) return;
  }
  // Across the scaling thresholds 2^-+900 and at the ends of the range.
  for (const double edge : {0x1p-900, 0x1p900, 0x1p-1074, 0x1.fffffffffffffp+1023}) {
    double b = edge;
    for (int i = 0; i < 64 && b > 0x1p-1074; ++i) b = std::nextafter(b, 0.0);
    for (int i = 0; i < 128; ++i, b = std::nextafter(b, INFINITY)) {
      if (std::isinf(b)) break;
      if (!QuarterWithin(b, &worst)) return;
    }
  }
}

// The fifth root's estimate and pair: y within FIFTH_ESTIMATE of z^(1/5)
// (the cubic, the table of 2^(r/5) and two Newton steps), and, while
// |w| <= FIFTH_W_LIMIT, y + lo within FIFTH_PAIR_ERROR of base^0.2 / 2^q.
bool FifthWithin(double b, Worst* estimate, Worst* worst) {
  const xmath::FifthPair p = xmath::fifth_pair(b);
  const quad z = ldexpq(static_cast<quad>(b), -5 * p.q);
  const quad root = powq(z, static_cast<quad>(1) / 5);
  if (!estimate->Within(fabsq(p.y - root) / root, b)) return false;
  if (!(std::fabs(p.w) <= xmath::FIFTH_W_LIMIT)) {
    ADD_FAILURE() << "fifth of " << std::hexfloat << b << ": w = " << p.w << " beyond its limit";
    return false;
  }
  const quad truth = ldexpq(powq(static_cast<quad>(b), static_cast<quad>(0.2)), -p.q);
  const quad pair = static_cast<quad>(p.y) + static_cast<quad>(p.lo);
  return worst->Within(fabsq(pair - truth) / p.y, b);
}

TEST(PairBounds, FifthOverEveryBinadeAndEveryResidue) {
  Worst estimate{"fifth estimate", xmath::FIFTH_ESTIMATE};
  Worst worst{"fifth", xmath::FIFTH_PAIR_ERROR};
  testing::Sample s{41};
  for (int i = 0; i < 200000; ++i) {
    if (!FifthWithin(s.log_uniform(-323.5, 308.2), &estimate, &worst)) return;
    if (!FifthWithin(s.uniform(290.0, 320.0), &estimate, &worst)) return;
  }
  // m at the ends of [1, 2) for each residue of the exponent mod 5, where
  // the cubic's error is largest.
  for (int e = -20; e < 20; ++e) {
    for (int i = 0; i <= 4096; ++i) {
      const double m = 1.0 + i / 4096.0 - (i == 4096 ? 0x1p-52 : 0.0);
      if (!FifthWithin(std::ldexp(m, e), &estimate, &worst)) return;
    }
  }
}

}  // namespace
}  // namespace valkaron
