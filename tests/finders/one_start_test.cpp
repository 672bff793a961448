// The finders that start from one value: Newton, Halley, Householder and
// Schroder. Each case checks the result, that the finder agrees bit for bit
// with the literal transcription, and the number of updates where it is
// known.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "finders/finders.h"
#include "model/model.h"
#include "tests/finders/expect.h"
#include "tests/finders/literal.h"

namespace valkaron {
namespace {

using testing::Matches;
using testing::SameBits;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct OneStartCase {
  const char* name;
  double (*finder)(double);
  literal::Outcome (*transcription)(double);
  double start;
  std::string expected;
  long updates;  // -1 where the count is not pinned
};

void PrintTo(const OneStartCase& c, std::ostream* os) { *os << c.name << "(" << c.start << ")"; }

class OneStart : public ::testing::TestWithParam<OneStartCase> {};

TEST_P(OneStart, Result) {
  const OneStartCase& c = GetParam();
  const double r = c.finder(c.start);
  EXPECT_TRUE(Matches(r, c.expected));
  const literal::Outcome o = c.transcription(c.start);
  EXPECT_TRUE(SameBits(r, o.root)) << r << " vs " << o.root;
  if (c.updates >= 0) {
    EXPECT_EQ(o.updates, c.updates);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Newton, OneStart,
    ::testing::ValuesIn(std::vector<OneStartCase>{
        // f is exactly 0 far out: the start is returned without iterating.
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, 1000.0, "=1000.0", 0},
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, -1000.0, "=-1000.0", 0},
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, -3.0, "-2.99999998395...", -1},
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, -1.25, "-1.26863624117952", -1},
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, 2.5, "3.14130059540...", -1},
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, 4.0, "3.14179205989...", -1},
        // At root 5 the residual test cannot pass.
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, 1.0, "~1.2686362411795197:4", -1},
        // f of a NaN or an infinite start is NaN, which counts as 0.
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, nan, "nan", 0},
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, inf, "inf", 0},
        {"NEWTONSMETHOD", NEWTONSMETHOD, literal::newton, -inf, "-inf", 0},
    }));

INSTANTIATE_TEST_SUITE_P(
    Halley, OneStart,
    ::testing::ValuesIn(std::vector<OneStartCase>{
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, -1.25, "-1.26863624117952", 3},
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, -1.5, "-1.26863624117952", 4},
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, -1.0, "-1.26863624117952", 4},
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, -0.5, "-1.26863624117952", 5},
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, 5.0, "1.26863624117952", 16},
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, 27.0, "1.26863624117952", -1},
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, 0.0, "=0.0", 1},
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, 30.0, "nan", 1},
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, -30.0, "nan", 1},
        {"HALLEYSMETHOD", HALLEYSMETHOD, literal::halley, nan, "nan", 1},
    }));

INSTANTIATE_TEST_SUITE_P(
    Householder, OneStart,
    ::testing::ValuesIn(std::vector<OneStartCase>{
        // The first step lands far out, where |f| is below 1e-16.
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, -3.5, "239.0173", 1},
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, -3.2, "-120.895", -1},
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, -3.1, "-1.61364659473...", -1},
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, -2.5, "-1.61364659473...", -1},
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, -3.0, "-2.99999998395...", -1},
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, -2.9, "-2.99999998395...", -1},
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, -2.8, "-2.99999998395...", -1},
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, 1000.0, "=1000.0", 0},
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, nan, "nan", 0},
        {"HOUSEHOLDERS", HOUSEHOLDERS, literal::householder, -inf, "-inf", 0},
    }));

INSTANTIATE_TEST_SUITE_P(
    Schroder, OneStart,
    ::testing::ValuesIn(std::vector<OneStartCase>{
        {"SCHRODERS", SCHRODERS, literal::schroder, -1.5, "-1.61315341658...", -1},
        {"SCHRODERS", SCHRODERS, literal::schroder, -1.3, "-1.26863624117952", -1},
        {"SCHRODERS", SCHRODERS, literal::schroder, -1.6135, "-1.61364659473...", -1},
        {"SCHRODERS", SCHRODERS, literal::schroder, 1000.0, "=1000.0", 0},
        {"SCHRODERS", SCHRODERS, literal::schroder, nan, "nan", 0},
        {"SCHRODERS", SCHRODERS, literal::schroder, inf, "inf", 0},
    }));

// Far from every root |f| is below 1e-16 after one step: the first iterate
// is returned, near the start and no root.
TEST(NewtonFarStart, EndsAfterOneStepNearTheStart) {
  for (double x : {130.0, 200.0, -200.0, 400.0}) {
    const double r = NEWTONSMETHOD(x);
    EXPECT_NE(r, x);
    EXPECT_LT(std::fabs(r - x), 2.0) << x;
    EXPECT_LT(std::fabs(LEXF(r)), 1e-16) << x;
    EXPECT_EQ(literal::newton(x).updates, 1) << x;
  }
}

// Halley's iterates move about 1/x per step towards the root: a distant start
// takes a few hundred iterations, far below the limit.
TEST(HalleyDistantStart, FewHundredIterations) {
  const literal::Outcome o = literal::halley(27.0);
  EXPECT_GE(o.updates, 100);
  EXPECT_LT(o.updates, 1000);
}

}  // namespace
}  // namespace valkaron
