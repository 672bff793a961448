// The finders that start from one value: Newton, Halley, Householder and
// Schroder. Each case checks the result, that the finder agrees bit for bit
// with the literal transcription, and the number of updates the finder
// reports to its iterate watcher where it is known.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "finders/finders.h"
#include "finders/methods.h"
#include "model/model.h"
#include "tests/finders/case_checks.h"
#include "tests/finders/expect.h"
#include "tests/finders/literal.h"
#include "tests/finders/watched.h"
#include "watcher/watcher.h"

namespace valkaron {
namespace {

using testing::ExpectCase;
using testing::Matches;
using testing::SameBits;
using testing::watched;
using testing::Watched;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct OneStartCase {
  Method method;
  double start;
  std::string expected;
  long updates;  // -1 where the count is not pinned
};

void PrintTo(const OneStartCase& c, std::ostream* os) {
  *os << method_info(c.method).entry_name << "(" << c.start << ")";
}

class OneStart : public ::testing::TestWithParam<OneStartCase> {};

TEST_P(OneStart, Result) {
  const OneStartCase& c = GetParam();
  const MethodInfo& method = method_info(c.method);
  ExpectCase([&] { return method.from_guess(c.start); },
             literal::transcription_of(c.method)->from_guess(c.start), c.expected, c.updates);
}

INSTANTIATE_TEST_SUITE_P(
    Newton, OneStart,
    ::testing::ValuesIn(std::vector<OneStartCase>{
        // f is exactly 0 far out: the start is returned without iterating.
        {Method::Newton, 1000.0, "=1000.0", 0},
        {Method::Newton, -1000.0, "=-1000.0", 0},
        {Method::Newton, -3.0, "-2.99999998395...", -1},
        {Method::Newton, -1.25, "-1.26863624117952", -1},
        {Method::Newton, 2.5, "3.14130059540...", -1},
        {Method::Newton, 4.0, "3.14179205989...", -1},
        // At root 5 the residual test cannot pass.
        {Method::Newton, 1.0, "~1.2686362411795197:4", -1},
        // f of a NaN or an infinite start is NaN, which counts as 0.
        {Method::Newton, nan, "nan", 0},
        {Method::Newton, inf, "inf", 0},
        {Method::Newton, -inf, "-inf", 0},
    }));

INSTANTIATE_TEST_SUITE_P(
    Halley, OneStart,
    ::testing::ValuesIn(std::vector<OneStartCase>{
        {Method::Halley, -1.25, "-1.26863624117952", 3},
        {Method::Halley, -1.5, "-1.26863624117952", 4},
        {Method::Halley, -1.0, "-1.26863624117952", 4},
        {Method::Halley, -0.5, "-1.26863624117952", 5},
        {Method::Halley, 5.0, "1.26863624117952", 16},
        {Method::Halley, 27.0, "1.26863624117952", -1},
        {Method::Halley, 0.0, "=0.0", 1},
        {Method::Halley, 30.0, "nan", 1},
        {Method::Halley, -30.0, "nan", 1},
        {Method::Halley, nan, "nan", 1},
    }));

INSTANTIATE_TEST_SUITE_P(
    Householder, OneStart,
    ::testing::ValuesIn(std::vector<OneStartCase>{
        // The first step lands far out, where |f| is below 1e-16.
        {Method::Householder, -3.5, "239.0173", 1},
        {Method::Householder, -3.2, "-120.895", -1},
        {Method::Householder, -3.1, "-1.61364659473...", -1},
        {Method::Householder, -2.5, "-1.61364659473...", -1},
        {Method::Householder, -3.0, "-2.99999998395...", -1},
        {Method::Householder, -2.9, "-2.99999998395...", -1},
        {Method::Householder, -2.8, "-2.99999998395...", -1},
        {Method::Householder, 1000.0, "=1000.0", 0},
        {Method::Householder, nan, "nan", 0},
        {Method::Householder, -inf, "-inf", 0},
    }));

INSTANTIATE_TEST_SUITE_P(
    Schroder, OneStart,
    ::testing::ValuesIn(std::vector<OneStartCase>{
        {Method::Schroder, -1.5, "-1.61315341658...", -1},
        {Method::Schroder, -1.3, "-1.26863624117952", -1},
        {Method::Schroder, -1.6135, "-1.61364659473...", -1},
        {Method::Schroder, 1000.0, "=1000.0", 0},
        {Method::Schroder, nan, "nan", 0},
        {Method::Schroder, inf, "inf", 0},
    }));

// Far from every root |f| is below 1e-16 after one step: the first iterate
// is returned, near the start and no root.
TEST(NewtonFarStart, EndsAfterOneStepNearTheStart) {
  for (double x : {130.0, 200.0, -200.0, 400.0}) {
    const double r = NEWTONSMETHOD(x);
    EXPECT_NE(r, x);
    EXPECT_LT(std::fabs(r - x), 2.0) << x;
    EXPECT_LT(std::fabs(LEXF(r)), 1e-16) << x;
    EXPECT_EQ(watched([x] { return NEWTONSMETHOD(x); }).updates(), 1) << x;
  }
}

// Far out, where exp(-x^2) is tiny, g'' dominates Halley's step, which is
// then about 1/x: the iterates creep towards the root, x*x falling by about
// 2 per step. The farthest start before the exponential underflows thus
// takes a few hundred iterations, far below the limit.
TEST(HalleyDistantStart, CreepsTowardsTheRootInAFewHundredIterations) {
  for (double x : {27.0, 27.29}) {
    SCOPED_TRACE(x);
    const Watched w = watched([x] { return HALLEYSMETHOD(x); });
    EXPECT_NEAR(static_cast<double>(w.updates()), x * x / 2, x * x / 20);
    EXPECT_EQ(w.stop.tests, stop_test::STEP);
    EXPECT_TRUE(Matches(w.result, "1.26863624117952"));
    EXPECT_EQ(literal::halley(x).updates, w.updates());
  }
}

// Each derivative method driven to its iteration limit: from these starts
// the iterates end up where neither the step test nor the residual test
// can hold. The
// limit test holds after the update that follows the limit's count of
// earlier iterations: limit + 2 updates.
TEST(IterationLimit, EachDerivativeMethodStopsThereWithItsLastIterate) {
  const struct {
    Method method;
    double start;
    const char* expected;
  } cases[] = {
      // Stage 1's guess: Newton's iterates flip between two neighbours of -3.
      {Method::Newton, -3.0, "-2.99999998395..."},
      // Near the close pair of roots 2 and 3, where f is flat and its
      // values are rounding noise, the iterates wander.
      {Method::Householder, -3.123, "-1.61364659473..."},
      {Method::Schroder, -3.994, "-1.61315341658..."},
  };
  for (const auto& c : cases) {
    const MethodInfo& method = method_info(c.method);
    SCOPED_TRACE(::testing::Message() << method.entry_name << "(" << c.start << ")");
    const Watched w = watched([&] { return method.from_guess(c.start); });
    EXPECT_EQ(w.updates(), method.limit + 2);
    EXPECT_TRUE((w.stop.tests & stop_test::LIMIT) != 0) << w.stop.tests;
    EXPECT_TRUE(SameBits(w.result, w.iterates.back()));
    EXPECT_TRUE(Matches(w.result, c.expected));
    const literal::Outcome o = literal::transcription_of(c.method)->from_guess(c.start);
    EXPECT_EQ(o.updates, w.updates());
    EXPECT_EQ(o.tests, w.stop.tests);
  }
}

// Halley's method has no such start: on g every iteration either converges
// (cubically, to within a spacing of doubles, below its step tolerance) or
// creeps in from far out as above, and it has no cycle but its fixed
// points. A sweep of starts to where the exponential underflows, ten
// thousand to a unit, stays far below the limit; the longest run is the
// creep from the farthest start.
TEST(IterationLimit, HalleyNeverReachesItsLimit) {
  const MethodInfo& method = method_info(Method::Halley);
  long most = 0;
  double longest = 0.0;
  for (double x = -27.3; x <= 27.3; x += 1.0 / 1024) {
    const Watched w = watched([x] { return HALLEYSMETHOD(x); });
    ASSERT_EQ(w.stop.tests & stop_test::LIMIT, 0u) << x;
    if (w.updates() > most) {
      most = w.updates();
      longest = x;
    }
  }
  EXPECT_LT(most, method.limit / 100);
  EXPECT_GT(std::fabs(longest), 27.0);
}

}  // namespace
}  // namespace valkaron
