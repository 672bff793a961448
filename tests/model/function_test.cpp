// The target function and its two derivatives: values, roots, signs at the
// interval ends, the far range and the extended-precision evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/support/decimal.h"

namespace valkaron {
namespace {

using testing::MatchesDecimal;

struct ValueCase {
  double x;
  std::string f, fprime, fdoubleprime;
};

class FunctionValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FunctionValues, MatchToTenDigits) {
  const ValueCase& c = GetParam();
  EXPECT_TRUE(MatchesDecimal(LEXF(c.x), c.f));
  EXPECT_TRUE(MatchesDecimal(LEXFPRIME(c.x), c.fprime));
  EXPECT_TRUE(MatchesDecimal(LEXFDOUBLEPRIME(c.x), c.fdoubleprime));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FunctionValues,
    ::testing::ValuesIn(std::vector<ValueCase>{
        {0.0, "-8.380053132", "-7.692288714", "23.02697724"},
        {-3.5, "-2.162559239", "7.246069054", "-14.29550270"},
        {-2.0, "0.09954839945", "-0.4944845763", "0.8595380094"},
        {-1.0, "-0.2987329838", "-2.285368610", "-11.35488729"},
        {0.5, "-8.493653492", "7.586381350", "27.03219609"},
        {1.0, "-2.795044694", "12.09700606", "-8.683951767"},
        {2.0, "1.991335284", "-1.255277680", "-5.800545611"},
        {3.5, "0.5288133789", "3.213602844", "11.23982024"},
        {4.0, "3.839661705", "10.66300068", "18.83692313"},
    }));

// Each interval of the root stages holds exactly one sign change of f, at a
// root given to ten significant digits.
struct RootCase {
  double low, high;
  std::string root;
};

class FunctionRoots : public ::testing::TestWithParam<RootCase> {};

TEST_P(FunctionRoots, OneSignChangeAtTheStatedRoot) {
  const RootCase& c = GetParam();
  const int steps = 20000;
  int changes = 0;
  double previous = LEXF(c.low);
  for (int i = 1; i <= steps; ++i) {
    const double x = i == steps ? c.high : c.low + (c.high - c.low) * i / steps;
    const double v = LEXF(x);
    if ((previous < 0 && v > 0) || (previous > 0 && v < 0)) ++changes;
    if (v != 0) previous = v;
  }
  EXPECT_EQ(changes, 1);

  // f has opposite signs half a unit of the tenth digit on either side.
  const double r = std::stod(c.root);
  const double half = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(r))) - 9);
  EXPECT_LT(LEXF(r - half) * LEXF(r + half), 0.0) << c.root;
}

INSTANTIATE_TEST_SUITE_P(Stages, FunctionRoots,
                         ::testing::ValuesIn(std::vector<RootCase>{
                             {-3.5, -2.5, "-2.999999984"},
                             {-2.0, -1.6135, "-1.613646595"},
                             {-1.6135, -1.3, "-1.613153417"},
                             {-1.5, -1.0, "-1.268636241"},
                             {0.0, 2.0, "1.268636241"},
                             {2.5, 3.1415, "3.141300595"},
                             {3.1415, 4.0, "3.141792060"},
                             {50.0, 60.0, "54.36563575"},
                         }));

TEST(FunctionSigns, AtTheIntervalEnds) {
  struct {
    double x;
    int sign;
  } const ends[] = {{-3.5, -1}, {-2.5, 1},     {-2.0, 1}, {-1.6135, -1}, {-1.3, 1}, {-1.5, 1},
                    {-1.0, -1}, {0.0, -1},     {2.0, 1},  {2.5, 1},      {3.1415, -1}, {4.0, 1}};
  for (const auto& e : ends) {
    const double v = LEXF(e.x);
    EXPECT_EQ((v > 0) - (v < 0), e.sign) << "x = " << e.x << ", f = " << v;
  }
  // The two ends next to the close pairs are barely negative.
  EXPECT_TRUE(MatchesDecimal(LEXF(-1.6135), "-2.8e-8"));
  EXPECT_TRUE(MatchesDecimal(LEXF(3.1415), "-2.0e-7"));
}

TEST(FunctionFarRange, ZeroWhereTheExponentialsUnderflow) {
  // f is a negative zero once m*exp(-k*x^2) underflows.
  for (double x : {-500.0, 430.0, 500.0, 1e10, 1e40}) {
    EXPECT_EQ(LEXF(x), 0.0) << x;
    EXPECT_TRUE(std::signbit(LEXF(x))) << x;
  }
  EXPECT_NE(LEXF(429.0), 0.0);
  EXPECT_NE(LEXF(-429.0), 0.0);

  // Both derivatives vanish once both exponentials underflow; x^8 stays
  // finite in the extended range, so no infinity times zero arises even for
  // the largest doubles.
  for (double x : {432.0, -432.0, 500.0, -500.0, 1e52, 1e300, -1e300,
                   std::numeric_limits<double>::max()}) {
    EXPECT_EQ(LEXFPRIME(x), 0.0) << x;
    EXPECT_EQ(LEXFDOUBLEPRIME(x), 0.0) << x;
  }
  EXPECT_NE(LEXFPRIME(430.0), 0.0);
  EXPECT_NE(LEXFDOUBLEPRIME(430.0), 0.0);
}

TEST(FunctionFarRange, NotANumberWhereTheSexticOverflows) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(std::isnan(LEXF(2.3e51)));
  for (double x : {2.4e51, -2.4e51, 1e52, 1e300, inf, -inf, nan}) EXPECT_TRUE(std::isnan(LEXF(x))) << x;
  EXPECT_TRUE(std::isnan(LEXFPRIME(nan)));
  EXPECT_TRUE(std::isnan(LEXFDOUBLEPRIME(nan)));
}

// The factor 5*exp(-x^2) - 1 is formed in extended precision, where it is a
// nonzero multiple of 2^-55 near +-sqrt(ln 5), never smaller than 2*2^-55:
// f never evaluates to 0 there, and near root 5 every double has |f| of at
// least 1.8e-16.
TEST(FunctionPrecision, NoZeroNearTheExponentialRoots) {
  struct {
    double root, least;
  } const roots[] = {{1.2686362411795197, 1.8e-16},
                     {-1.2686362411795197, std::numeric_limits<double>::denorm_min()}};
  for (const auto& r : roots) {
    double x = r.root;
    for (int i = 0; i < 2000; ++i) x = std::nextafter(x, -10.0);
    for (int i = 0; i < 4000; ++i, x = std::nextafter(x, 10.0)) {
      ASSERT_GE(std::fabs(LEXF(x)), r.least) << "x = " << x;
    }
  }
}

// The sextic is the sum of two halves each rounded to double, so near the
// roots of P it is a multiple of the spacing of those halves. Near root 1,
// where both are about 11870 (spacing 2^-39), f is never smaller in magnitude
// than that spacing times m*exp(-k*x^2)*|5*exp(-x^2) - 1|, about 8.77e-16,
// unless it is exactly 0.
TEST(FunctionPrecision, ZeroOrCoarseNearRootOne) {
  double x = -2.99999998395;
  for (int i = 0; i < 3000; ++i) x = std::nextafter(x, -10.0);
  for (int i = 0; i < 6000; ++i, x = std::nextafter(x, 10.0)) {
    const double v = LEXF(x);
    if (v != 0) {
      ASSERT_GE(std::fabs(v), 8.76e-16) << "x = " << x;
    }
  }
}

// Near the close pairs f evaluates to exactly 0 at some doubles.
TEST(FunctionPrecision, ExactZerosNearTheClosePairs) {
  for (double root : {-1.61364659473, -1.61315341658, 3.14130059540, 3.14179205989}) {
    double x = root;
    for (int i = 0; i < 60000; ++i) x = std::nextafter(x, -10.0);
    int zeros = 0;
    for (int i = 0; i < 120000; ++i, x = std::nextafter(x, 10.0)) zeros += LEXF(x) == 0;
    EXPECT_GT(zeros, 0) << root;
  }
}

}  // namespace
}  // namespace valkaron
