// xexp and xpow against an exact reference: xmath_cases.h holds arguments
// and the exact value rounded to a 64-bit significand and then to double,
// computed by xmath_reference.py with decimal arithmetic and rationals. The
// fast and slow paths are checked separately, against the table and against
// each other, and the results are compared with the C library's expl/powl,
// which may be off by one extended ulp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "xmath/xmath.h"
#include "xmath/xmath_paths.h"
#include "tests/support/sample.h"

namespace valkaron {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

struct XCase {
  enum Kind { exp, pow25, pow20 } kind;
  double arg, expected;
};

constexpr XCase cases[] = {
#include "tests/xmath/xmath_cases.h"
};

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

std::string Name(const ::testing::TestParamInfo<XCase>& info) {
  static const char* const kinds[] = {"exp", "pow25", "pow20"};
  return std::string(kinds[info.param.kind]) + "_" + std::to_string(info.index);
}

class XmathTable : public ::testing::TestWithParam<XCase> {};

TEST_P(XmathTable, EveryPathGivesTheReferenceBits) {
  const XCase& c = GetParam();
  double fast = 0;
  bool decided = false;
  double slow = c.expected;
  double result = 0;
  switch (c.kind) {
    case XCase::exp:
      result = xexp(c.arg);
      if (c.arg >= -746.0 && c.arg <= 710.0) {
        decided = xmath::exp_fast(c.arg, &fast);
        slow = xmath::exp_slow(c.arg);
      }
      break;
    case XCase::pow25:
      result = xpow_quarter(c.arg);
      if (c.arg > 0) {
        decided = xmath::pow_quarter_fast(c.arg, &fast);
        slow = xmath::pow_quarter_slow(c.arg);
      }
      break;
    case XCase::pow20:
      result = xpow_fifth(c.arg);
      if (c.arg > 0) {
        decided = xmath::pow_fifth_fast(c.arg, &fast);
        slow = xmath::pow_fifth_slow(c.arg);
      }
      break;
  }
  EXPECT_EQ(bits(result), bits(c.expected)) << std::hexfloat << c.arg << " gave " << result;
  EXPECT_EQ(bits(slow), bits(c.expected)) << std::hexfloat << "slow path " << slow;
  if (decided) {
    EXPECT_EQ(bits(fast), bits(c.expected)) << std::hexfloat << "fast path " << fast;
  }
}

INSTANTIATE_TEST_SUITE_P(Reference, XmathTable, ::testing::ValuesIn(cases), Name);

// The table holds arguments that the fast paths leave to the slow paths;
// without them the slow paths would go untested on the cases they exist for.
TEST(XmathTable, ReachesTheSlowPaths) {
  int undecided[3] = {};
  for (const XCase& c : cases) {
    double v;
    if (c.kind == XCase::exp && c.arg >= -746.0 && c.arg <= 710.0 && !xmath::exp_fast(c.arg, &v))
      ++undecided[0];
    if (c.kind == XCase::pow25 && c.arg > 0 && !xmath::pow_quarter_fast(c.arg, &v)) ++undecided[1];
    if (c.kind == XCase::pow20 && c.arg > 0 && !xmath::pow_fifth_fast(c.arg, &v)) ++undecided[2];
  }
  EXPECT_GE(undecided[0], 5);
  EXPECT_GE(undecided[1], 5);
  EXPECT_GE(undecided[2], 5);
}

struct Special {
  const char* name;
  double base, exponent, expected;  // exponent NaN: exp(base)
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const Special specials[] = {
    {"exp_nan", nan, nan, nan},
    {"exp_inf", INF, nan, INF},
    {"exp_minus_inf", -INF, nan, 0.0},
    {"exp_huge", 1e300, nan, INF},
    {"exp_very_negative", -1e300, nan, 0.0},
    {"exp_max_double", 1.7976931348623157e308, nan, INF},
    {"exp_lowest_double", -1.7976931348623157e308, nan, 0.0},
    {"exp_smallest_subnormal", -745.1332191019411, nan, 0x1p-1074},
    {"exp_below_smallest_subnormal", -745.1332191019412, nan, 0.0},
    {"quarter_nan", nan, 0.25, nan},
    {"quarter_negative", -1.0, 0.25, nan},
    {"quarter_negative_tiny", -0x1p-1074, 0.25, nan},
    {"quarter_minus_zero", -0.0, 0.25, 0.0},
    {"quarter_zero", 0.0, 0.25, 0.0},
    {"quarter_inf", INF, 0.25, INF},
    {"quarter_minus_inf", -INF, 0.25, INF},
    {"quarter_exact", 0x1p-1072, 0.25, 0x1p-268},
    {"fifth_nan", nan, 0.2, nan},
    {"fifth_negative", -32.0, 0.2, nan},
    {"fifth_zero", 0.0, 0.2, 0.0},
    {"fifth_minus_zero", -0.0, 0.2, 0.0},
    {"fifth_inf", INF, 0.2, INF},
    {"fifth_minus_inf", -INF, 0.2, INF},
    {"fifth_one", 1.0, 0.2, 1.0},
};

class XmathSpecial : public ::testing::TestWithParam<Special> {};

TEST_P(XmathSpecial, FollowsCsPow) {
  const Special& s = GetParam();
  const double r = std::isnan(s.exponent) ? xexp(s.base)
                   : s.exponent == 0.25   ? xpow_quarter(s.base)
                                          : xpow_fifth(s.base);
  if (std::isnan(s.expected)) {
    EXPECT_TRUE(std::isnan(r)) << r;
  } else {
    EXPECT_EQ(bits(r), bits(s.expected)) << std::hexfloat << r;
  }
}

std::string SpecialName(const ::testing::TestParamInfo<Special>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Values, XmathSpecial, ::testing::ValuesIn(specials), SpecialName);

using testing::Sample;

// Both paths rely on extended precision: a 64-bit significand in every
// operation of the extended type (on x87 hardware, the precision control
// left at its default).
TEST(XmathPaths, ExtendedPrecisionIsInForce) {
  // Values read at run time, so that the sum is not folded by the compiler.
  volatile double unit = 1.0;
  const ext one = unit;
  const ext tiny = one * ext_pow2(-63);
  EXPECT_NE(one + tiny, one);
}

// The fast paths, where they answer, and the slow paths are two independent
// evaluations (table and polynomial against a Taylor series in pair
// arithmetic; two square roots or a Newton step against residual
// corrections); they must agree everywhere.
TEST(XmathPaths, FastAndSlowAgree) {
  Sample s{1};
  int decided = 0, total = 0;
  for (int i = 0; i < 100000; ++i) {
    double f;
    const double x = (i % 2) ? s.uniform(-746.0, 710.0) : s.uniform(-2.0, 2.0);
    if (xmath::exp_fast(x, &f)) {
      ++decided;
      ASSERT_EQ(bits(f), bits(xmath::exp_slow(x))) << std::hexfloat << "exp " << x;
    }
    const double b = std::ldexp(s.uniform(1.0, 2.0), static_cast<int>(s.uniform(-1074.0, 1024.0)));
    if (b <= 0) continue;
    if (xmath::pow_quarter_fast(b, &f)) {
      ++decided;
      ASSERT_EQ(bits(f), bits(xmath::pow_quarter_slow(b))) << std::hexfloat << "quarter " << b;
    }
    if (xmath::pow_fifth_fast(b, &f)) {
      ++decided;
      ASSERT_EQ(bits(f), bits(xmath::pow_fifth_slow(b))) << std::hexfloat << "fifth " << b;
    }
    total += 3;
  }
  // Nearly every case is decided by the fast path.
  EXPECT_GT(decided, total * 99 / 100);
}

// Where the C library's extended result, rounded to double, differs from
// ours, the library's value must lie close to the double midpoint between
// the two answers: there a small error of the library in the extended
// result flips the double rounding. (The table above shows, for such
// arguments, that the library is the one that is off.) glibc's expl and
// powl are within an extended ulp or two; mingw-w64's powl is off by up to
// about ten for bases far from 1. Only where the extended type is the
// hardware's does the C library have extended functions to compare with.
// The verdict rests on no last bit of the library's, which follows the
// processor's x87 instructions (Intel, AMD and qemu-x86_64's software x87
// differ there): any library within library_ulps extended ulps passes, and
// the rate bound is about a hundred times the rate glibc shows here. A fault of ours (a
// double one ulp off away from a midpoint) puts the library's value some
// 2^11 extended ulps from the midpoint, far outside the bound. The exact
// results themselves are checked against the table above.
#if VALKARON_EXT_HARDWARE
constexpr double library_ulps = 32;
constexpr double library_rate = 0.005;

double LibraryDifferences(const char* what, ext (*lib)(double), double (*ours)(double),
                          Sample s, double lo, double hi, bool log_scale) {
  int differ = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    const double a = log_scale ? std::pow(10.0, s.uniform(lo, hi)) : s.uniform(lo, hi);
    const ext L = lib(a);
    const double mine = ours(a);
    if (static_cast<double>(L) == mine) continue;
    ++differ;
    const ext mid = (static_cast<ext>(mine) + static_cast<double>(L)) / 2;
    EXPECT_EQ(std::nextafter(mine, static_cast<double>(L)), static_cast<double>(L))
        << std::hexfloat << what << " " << a;
    EXPECT_LE(ext_fabs(L - mid), ext_fabs(mid) * ext_pow2(-63) * library_ulps)
        << std::hexfloat << what << " " << a;
  }
  std::printf("%s: %d of %d results differ from the C library's\n", what, differ, n);
  return static_cast<double>(differ) / n;
}

TEST(XmathLibrary, DiffersOnlyAtRoundingBoundaries) {
  const double rate_exp = LibraryDifferences(
      "exp", [](double x) { return std::exp(static_cast<ext>(x)); }, xexp, Sample{2}, -745.0,
      709.0, false);
  const double rate_model = LibraryDifferences(
      "exp(-(x*x)*k)", [](double x) { return std::exp(static_cast<ext>(x)); }, xexp,
      Sample{3}, -600.0, 0.0, false);
  const double rate_quarter = LibraryDifferences(
      "pow(b, 0.25)", [](double b) { return std::pow(static_cast<ext>(b), static_cast<ext>(0.25)); },
      xpow_quarter, Sample{4}, -30.0, 30.0, true);
  const double rate_fifth = LibraryDifferences(
      "pow(b, 0.2)",
      [](double b) { return std::pow(static_cast<ext>(b), static_cast<ext>(0.2)); },
      xpow_fifth, Sample{5}, -30.0, 30.0, true);
  // An error of one extended ulp flips the double rounding about once in
  // 2^11 results.
  for (double rate : {rate_exp, rate_model, rate_quarter, rate_fifth}) EXPECT_LT(rate, library_rate);
}
#endif

}  // namespace
}  // namespace valkaron
