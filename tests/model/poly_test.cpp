// The polynomial fixed-point procedures: values, end values of the slow
// iterations, the band of starts that stop after one pass, and NaN results.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/support/decimal.h"
#include "tests/support/sample.h"
#include "watcher/watcher.h"

namespace valkaron {
namespace {

using testing::MatchesDecimal;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct PolyCase {
  const char* name;
  double (*procedure)(double);
  double start;
  std::string result;  // "nan" for a NaN result
};

void PrintTo(const PolyCase& c, std::ostream* os) { *os << c.name << "(" << c.start << ")"; }

class PolyValues : public ::testing::TestWithParam<PolyCase> {};

TEST_P(PolyValues, Result) {
  const PolyCase& c = GetParam();
  const double r = c.procedure(c.start);
  if (c.result == "nan") {
    EXPECT_TRUE(std::isnan(r)) << r;
  } else if (c.result == "inf") {
    EXPECT_EQ(r, inf);
  } else {
    EXPECT_TRUE(MatchesDecimal(r, c.result));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Poly1, PolyValues,
    ::testing::ValuesIn(std::vector<PolyCase>{
        {"POLY1", POLY1, -1.8, "-1.814899626"},
        {"POLY1", POLY1, -2.0, "-2.057902863"},
        {"POLY1", POLY1, -1.62, "-1.620019838"},
        {"POLY1", POLY1, 0.0, "-1.089409589"},
        {"POLY1", POLY1, -1.613646595, "-1.613646622"},
        {"POLY1", POLY1, 1e52, "inf"},
        {"POLY1", POLY1, -1e52, "inf"},
        {"POLY1", POLY1, inf, "nan"},
        {"POLY1", POLY1, -inf, "nan"},
        {"POLY1", POLY1, nan, "nan"},
    }));

INSTANTIATE_TEST_SUITE_P(
    Poly4, PolyValues,
    ::testing::ValuesIn(std::vector<PolyCase>{
        {"POLY4", POLY4, 3.2, "3.1416083"},
        {"POLY4", POLY4, 3.3, "3.1416083"},
        {"POLY4", POLY4, 3.35, "3.1416083"},
        {"POLY4", POLY4, 3.141792060, "3.1416083"},
        {"POLY4", POLY4, 3.1416, "3.141599994"},
        {"POLY4", POLY4, 3.0, "nan"},
        {"POLY4", POLY4, 2.5, "nan"},
        {"POLY4", POLY4, 3.4, "nan"},
        {"POLY4", POLY4, 4.0, "nan"},
        {"POLY4", POLY4, -20.0, "nan"},
        {"POLY4", POLY4, nan, "nan"},
    }));

INSTANTIATE_TEST_SUITE_P(
    Poly5, PolyValues,
    ::testing::ValuesIn(std::vector<PolyCase>{
        {"POLY5", POLY5, 3.2, "3.1417430"},
        {"POLY5", POLY5, 10.0, "3.1417430"},
        {"POLY5", POLY5, 50.0, "3.1417430"},
        {"POLY5", POLY5, -20.0, "3.1417430"},
        {"POLY5", POLY5, 3.0, "nan"},
        {"POLY5", POLY5, 2.5, "nan"},
        {"POLY5", POLY5, 0.0, "nan"},
        {"POLY5", POLY5, -5.0, "nan"},
        {"POLY5", POLY5, 3.141300595, "nan"},
        {"POLY5", POLY5, 55.0, "nan"},
        {"POLY5", POLY5, -60.0, "nan"},
        {"POLY5", POLY5, nan, "nan"},
    }));

// Bit-exact end values of POLY4 and POLY5 and their numbers of passes,
// from exact_reference.py --poly (exact rationals rounded as the model
// rounds, the powers at 80 digits): the slow iterations from the starts of
// the stages and beyond, the one-pass band, and ends in NaN after a few
// passes or thousands. Thousands of passes repeat every rounding of the
// rearrangement and of the power, so a change in either shows here.
struct ExactPolyCase {
  const char* name;
  double (*procedure)(double);
  double start, result;  // result NaN: the iteration ends with NaN
  int passes;
};

constexpr ExactPolyCase exact_poly[] = {
    {"POLY4", POLY4, 0x1.999999999999ap+1, 0x1.9220382c79bdap+1, 4532},
    {"POLY4", POLY4, 0x1.a666666666666p+1, 0x1.9220383f66c50p+1, 4532},
    {"POLY4", POLY4, 0x1.acccccccccccdp+1, 0x1.92203835e9dedp+1, 4529},
    {"POLY4", POLY4, 0x1.92263e0244280p+1, 0x1.922038363826ep+1, 3546},
    {"POLY4", POLY4, 0x1.921ff2e48e8a7p+1, 0x1.921ff2d78e8a5p+1, 1},
    {"POLY4", POLY4, 0x1.921f9f01b866ep+1, 0x1.921f9efd56cf3p+1, 1},
    {"POLY4", POLY4, 0x1.9333333333333p+1, 0x1.92203834090abp+1, 4509},
    {"POLY4", POLY4, 0x1.8000000000000p+1, nan, 3},
    {"POLY4", POLY4, 0x1.b333333333333p+1, nan, 13},
    {"POLY5", POLY5, 0x1.999999999999ap+1, 0x1.9224a2621dba0p+1, 19129},
    {"POLY5", POLY5, 0x1.a000000000000p+1, 0x1.9224a25551f0ap+1, 19160},
    {"POLY5", POLY5, 0x1.c000000000000p+1, 0x1.9224a253b1a3ep+1, 19186},
    {"POLY5", POLY5, 0x1.0000000000000p+2, 0x1.9224a25e34adbp+1, 19193},
    {"POLY5", POLY5, 0x1.922339c0ebee0p+1, 0x1.922339b42099cp+1, 1},
    {"POLY5", POLY5, 0x1.91eb851eb851fp+1, nan, 2397},
    {"POLY5", POLY5, 0x1.8000000000000p+1, nan, 21},
};

void CountPasses(void* context, const StopReport& report) {
  *static_cast<int*>(context) = report.evaluations[0];
}

TEST(PolyExact, MatchTheRationalReference) {
  for (const ExactPolyCase& c : exact_poly) {
    int passes = 0;
    const IterateWatcher watcher{&passes, [](void*, double) {},
                                 [](void*, double, double) {}, CountPasses, nullptr};
    watch_iterates(&watcher);
    const double r = c.procedure(c.start);
    watch_iterates(nullptr);
    const std::string what = std::string(c.name) + "(" + std::to_string(c.start) + ")";
    if (std::isnan(c.result)) {
      EXPECT_TRUE(std::isnan(r)) << what << " = " << std::hexfloat << r;
    } else {
      EXPECT_EQ(testing::bits(r), testing::bits(c.result))
          << what << " = " << std::hexfloat << r << ", not " << c.result;
    }
    EXPECT_EQ(passes, c.passes) << what;
  }
}

// Starts in the band just below the slow end value move by at most 1e-8 in
// the first pass, and that first value is the result.
TEST(PolyBand, FirstPassEndsTheIteration) {
  struct {
    const char* name;
    double (*procedure)(double);
    double low, high;
  } const bands[] = {{"POLY4", POLY4, 3.1415, 3.1416}, {"POLY5", POLY5, 3.1414, 3.1417}};
  for (const auto& b : bands) {
    for (int i = 0; i <= 20; ++i) {
      const double x = b.low + (b.high - b.low) * i / 20;
      const double r = b.procedure(x);
      EXPECT_LE(std::fabs(r - x), 1e-8) << b.name << "(" << x << ") = " << r;
      EXPECT_NE(r, x) << b.name << "(" << x << ")";
    }
  }
}

// The iterations have no pass limit; from any start they end, either at the
// slow end value near 3.1416, in the band just below it, or with NaN.
TEST(PolySweep, EveryStartEnds) {
  struct {
    const char* name;
    double (*procedure)(double);
  } const procedures[] = {{"POLY4", POLY4}, {"POLY5", POLY5}};
  for (const auto& p : procedures) {
    for (int i = 0; i <= 60; ++i) {
      const double x = -70.0 + 140.0 * i / 60;
      const double r = p.procedure(x);
      EXPECT_TRUE(std::isnan(r) || std::fabs(r - 3.1416) < 2e-4) << p.name << "(" << x << ") = " << r;
    }
  }
}

}  // namespace
}  // namespace valkaron
