// CALC and the four-decimal truncation beneath it: the coordinate sets of
// the seven roots the stages accept, the truncation rule at its edges, and
// how neighbours and distances are chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>

#include "main/main.h"

namespace valkaron {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t SEVEN = 7;

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// --- the four-decimal truncation -------------------------------------------

struct IntCase {
  double p;
  std::int32_t expected;
};

TEST(TruncateToInt4, DropsTheFractionAndMapsOutOfRangeValues) {
  const IntCase cases[] = {
      {0.0, 0},
      {0.999999, 0},
      {-0.999999, 0},
      {1.0, 1},
      {-1.0, -1},
      {-29999.99, -29999},
      {31417.92, 31417},
      {2147483647.9, 2147483647},
      {-2147483647.9, -2147483647},
      {2147483648.0, INT32_MIN},
      {-2147483648.0, INT32_MIN},
      {-2147483649.0, INT32_MIN},
      {1e300, INT32_MIN},
      {-1e300, INT32_MIN},
      {INF, INT32_MIN},
      {-INF, INT32_MIN},
      {NaN, 0},
      {-NaN, 0},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(truncate_to_int4(c.p), c.expected) << "p = " << c.p;
  }
}

struct TruncCase {
  double r;
  double expected;
};

TEST(TruncateFourDecimals, TruncatesTowardZeroAfterRoundingTheProduct) {
  const TruncCase cases[] = {
      // The product of a value stored just below a 4-decimal number rounds up
      // to that integer, or stays just below it, as the double decides.
      {0.3, 0.3},
      {-0.3, -0.3},
      {2.9999, 2.9998},
      {0.00009999, 0.0},
      {-0.00009999, 0.0},
      {0.0001, 0.0001},
      {-2.99999998, -2.9999},
      {-2.99999998395, -2.9999},
      {3.14179205989, 3.1417},
      {-1.26863624117952, -1.2686},
      {214748.3647, 214748.3647},
      // Out of the 4-byte range, an infinity, or NaN.
      {214748.3648, -214748.3648},
      {-214748.3648, -214748.3648},
      {1e300, -214748.3648},
      {INF, -214748.3648},
      {-INF, -214748.3648},
      {NaN, 0.0},
  };
  for (const TruncCase& c : cases) {
    EXPECT_EQ(truncate_four_decimals(c.r), c.expected) << "r = " << c.r;
  }
}

// --- CALC on the seven accepted roots --------------------------------------

// Roots in stage order as the tip intervals give them.
constexpr double STAGE_ROOTS[SEVEN] = {
    -2.99999998395,   -1.61364659473, -1.61315341658, -1.26863624117952,
    1.26863624117952, 3.14130059540,  3.14179205989,
};

struct SetCase {
  std::int32_t I;
  double x;  // the truncated root
  double d;  // the chosen distance
  double X0;
  double X1;
};

void PrintTo(const SetCase& c, std::ostream* os) {
  *os << "set " << c.I;
}

class CalcOnStageRoots : public ::testing::TestWithParam<SetCase> {};

TEST_P(CalcOnStageRoots, GivesTheTruncatedIntervalAndTheRootItself) {
  const SetCase& c = GetParam();
  double X0 = NaN;
  double X1 = NaN;
  double X = NaN;
  CALC(c.I, SEVEN, STAGE_ROOTS, X0, X1, X);
  EXPECT_NEAR(X0, c.X0, 1e-12);
  EXPECT_NEAR(X1, c.X1, 1e-12);
  // X0 = x - d/10 and X1 = x + 3d/10: recover x and d from the interval.
  EXPECT_NEAR((X1 - X0) / 0.4, c.d, 1e-11);
  EXPECT_NEAR(X0 + (X1 - X0) / 4.0, c.x, 1e-12);
  EXPECT_TRUE(same_bits(X, STAGE_ROOTS[c.I - 1])) << X;
}

INSTANTIATE_TEST_SUITE_P(
    SevenSets, CalcOnStageRoots,
    ::testing::Values(SetCase{1, -2.9999, 1.3863, -3.13853, -2.58401},  // to root 2
                      SetCase{2, -1.6136, 0.0005, -1.61365, -1.61345},  // to root 3, not 1
                      SetCase{3, -1.6131, 0.0005, -1.61315, -1.61295},  // to root 2
                      SetCase{4, -1.2686, 0.3445, -1.30305, -1.16525},  // to root 3
                      SetCase{5, 1.2686, 1.8727, 1.08133, 1.83041},     // to root 6
                      SetCase{6, 3.1413, 0.0004, 3.14126, 3.14142},     // to root 7
                      SetCase{7, 3.1417, 0.0004, 3.14166, 3.14182}));   // to root 6

TEST(Calc, DistanceOfSetsTwoAndThreeIsTheDifferenceOfTheTruncatedRoots) {
  const double x2 = truncate_four_decimals(STAGE_ROOTS[1]);
  const double x3 = truncate_four_decimals(STAGE_ROOTS[2]);
  EXPECT_EQ(x2, -1.6136);
  EXPECT_EQ(x3, -1.6131);
  EXPECT_EQ(x3 - x2, 0.0004999999999999449);
}

// --- neighbours, ties and unusual roots ------------------------------------

struct RowCase {
  const char* what;
  double roots[SEVEN];
  std::int32_t I;
  double X0;
  double X1;
};

TEST(Calc, ChoosesNeighboursByPositionAndTheNearerDistance) {
  const RowCase cases[] = {
      // Equal distances: either choice gives d = 1.
      {"tie", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}, 2, 1.9, 2.3},
      // Neighbours by position: 5.0 on the left (4.0 away), 3.0 on the right.
      {"unsorted", {5.0, 1.0, 3.0, 0.0, 0.0, 0.0, 0.0}, 2, 0.8, 1.6},
      // Left neighbour nearer.
      {"left nearer", {0.0, 0.0, 1.0, 1.5, 3.5, 0.0, 0.0}, 4, 1.45, 1.65},
      // The first set looks only right, the last only left.
      {"first", {2.0, 12.0, -50.0, 0.0, 0.0, 0.0, 0.0}, 1, 1.0, 5.0},
      {"last", {0.0, 0.0, 0.0, 0.0, 0.0, -8.0, 2.0}, 7, 1.0, 5.0},
      // Equal roots: an empty interval.
      {"equal", {1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25}, 4, 1.25, 1.25},
  };
  for (const RowCase& c : cases) {
    double X0 = NaN;
    double X1 = NaN;
    double X = NaN;
    CALC(c.I, SEVEN, c.roots, X0, X1, X);
    EXPECT_NEAR(X0, c.X0, 1e-12) << c.what;
    EXPECT_NEAR(X1, c.X1, 1e-12) << c.what;
    EXPECT_TRUE(same_bits(X, c.roots[c.I - 1])) << c.what;
  }
}

TEST(Calc, HugeInfiniteAndNaNRootsTruncateQuietly) {
  const RowCase cases[] = {
      // x = -214748.3648, neighbour 1.0: d = 214749.3648.
      {"infinite", {INF, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}, 1, -236223.30128, -150323.55536},
      {"huge", {1e300, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}, 1, -236223.30128, -150323.55536},
      // A huge neighbour is as far as -214748.3648.
      {"huge neighbour",
       {0.0, 0.0, 0.0, 0.0, 0.0, -INF, 1.0},
       7,
       1.0 - 21474.93648,
       1.0 + 64424.80944},
      // x = 0 for a NaN root; its neighbours at -1.0 and 2.0.
      {"NaN", {0.0, 0.0, -1.0, NaN, 2.0, 0.0, 0.0}, 4, -0.1, 0.3},
      // A NaN neighbour counts as 0.0.
      {"NaN neighbour", {0.0, 0.0, NaN, 0.5, 3.0, 0.0, 0.0}, 4, 0.45, 0.65},
  };
  for (const RowCase& c : cases) {
    double X0 = 0.0;
    double X1 = 0.0;
    double X = 0.0;
    CALC(c.I, SEVEN, c.roots, X0, X1, X);
    EXPECT_NEAR(X0, c.X0, 1e-9) << c.what;
    EXPECT_NEAR(X1, c.X1, 1e-9) << c.what;
    EXPECT_TRUE(same_bits(X, c.roots[c.I - 1])) << c.what;
  }
}

TEST(Calc, LeavesTheRootsUnchanged) {
  double roots[SEVEN];
  std::memcpy(roots, STAGE_ROOTS, sizeof roots);
  for (std::int32_t I = 1; I <= SEVEN; ++I) {
    double X0 = 0.0;
    double X1 = 0.0;
    double X = 0.0;
    CALC(I, SEVEN, roots, X0, X1, X);
  }
  EXPECT_EQ(std::memcmp(roots, STAGE_ROOTS, sizeof roots), 0);
}

}  // namespace
}  // namespace valkaron
