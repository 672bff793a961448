// The exact end of the roots' slow path: from a candidate a few doubles
// off, check_root must reach the double rounding of the root, which for a
// root that is itself a double is that double. The roots of (a/2^s)^N with
// a of up to 10 bits are such doubles, across [1, 2^N); the candidates lie
// up to four doubles away on either side, across powers of two too.
#include <gtest/gtest.h>

#include <cmath>

#include "xmath/root_check.h"
#include "xmath/xmath.h"
#include "xmath/xmath_paths.h"
#include "tests/support/sample.h"

namespace valkaron {
namespace {

using testing::bits;

double Step(double d, int k) {
  for (; k > 0; --k) d = std::nextafter(d, 4.0);
  for (; k < 0; ++k) d = std::nextafter(d, 0.0);
  return d;
}

TEST(RootCheck, MovesACandidateToTheExactRoot) {
  for (const int n : {4, 5}) {
    int checked = 0;
    for (int a = 512; a < 1024; a += 7) {  // roots a/512 in [1, 2)
      const double root = a / 512.0;
      double z = 1;
      for (int i = 0; i < n; ++i) z *= root;  // exact: at most 50 bits
      for (int k = -4; k <= 4; ++k) {
        const double got = xmath::check_root(Step(root, k), n, z * 0x1p52, xmath::exact_factor());
        ASSERT_EQ(bits(got), bits(root)) << "degree " << n << ", root " << root << ", start " << k;
        ++checked;
      }
    }
    EXPECT_GT(checked, 500);
  }
}

// The fifth root's factor exp(eps) decides the side of the upper bound of
// 1.5's rounding interval, 1.5 + 2^-53 + 2^-64 (1.5 is even): a root
// 2^-60 above the midpoint rounds up, one 2^-70 above it rounds to 1.5.
// The factor is made up for the test (no base has it; the base given is
// only a placeholder), so its enclosure alone must decide, without the
// exact fallback (tests/xmath/exact_fallback_test.cpp drives that).
TEST(RootCheck, TheFactorsEnclosureDecidesNearTheBounds) {
  const double root = 1.5;
  const double zint = root * root * root * root * root * 0x1p52;
  // root * exp(eps/5) = root + 2^-53 + above, to within 2^-100.
  const auto factor = [](double above) {
    return xmath::power_factor({static_cast<ext>((0x1p-53 + above) * (5 / 1.5)), 0}, 1.0);
  };
  const long fallbacks = xmath::root_fallbacks();
  EXPECT_EQ(bits(xmath::check_root(root, 5, zint, factor(0x1p-60))), bits(Step(root, 1)));
  EXPECT_EQ(bits(xmath::check_root(root, 5, zint, factor(0x1p-70))), bits(root));
  EXPECT_EQ(bits(xmath::check_root(Step(root, 1), 5, zint, factor(0x1p-70))), bits(root));
  EXPECT_EQ(xmath::root_fallbacks(), fallbacks);
}

// Over many bases the roots' slow path decides every comparison by the
// factor's enclosure, and it agrees with the fast path wherever that
// answers.
TEST(RootCheck, LeavesNothingOpenOverTheBases) {
  testing::Sample s{23};
  const long fallbacks = xmath::root_fallbacks();
  const int count = 20000 / (10 / testing::scale);
  for (int i = 0; i < count; ++i) {
    const double b = s.log_uniform(-300.0, 300.0);
    double fast;
    const double quarter = xmath::pow_quarter_slow(b);
    if (xmath::pow_quarter_fast(b, &fast)) {
      ASSERT_EQ(bits(fast), bits(quarter)) << b;
    }
    const double fifth = xmath::pow_fifth_slow(b);
    if (xmath::pow_fifth_fast(b, &fast)) {
      ASSERT_EQ(bits(fast), bits(fifth)) << b;
    }
  }
  EXPECT_EQ(xmath::root_fallbacks(), fallbacks);
}

}  // namespace
}  // namespace valkaron
