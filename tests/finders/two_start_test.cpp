// The finders that start from two values with a caller's limit: bisection
// and secant. Each case checks the result, that the finder agrees bit for
// bit with the literal transcription, and the number of updates the finder
// reports to its iterate watcher.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "finders/finders.h"
#include "finders/methods.h"
#include "model/model.h"
#include "tests/finders/case_checks.h"
#include "tests/finders/literal.h"
#include "tests/finders/watched.h"
#include "watcher/watcher.h"

namespace valkaron {
namespace {

using testing::ExpectCase;
using testing::watched;
using testing::Watched;

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

struct TwoStartCase {
  Method method;
  std::int32_t maxits;
  double x0, x1;
  std::string expected;
  long updates;  // -1 where the count is not pinned
};

void PrintTo(const TwoStartCase& c, std::ostream* os) {
  *os << method_info(c.method).entry_name << "(" << c.maxits << ", " << c.x0 << ", " << c.x1 << ")";
}

class TwoStart : public ::testing::TestWithParam<TwoStartCase> {};

TEST_P(TwoStart, Result) {
  const TwoStartCase& c = GetParam();
  const MethodInfo& method = method_info(c.method);
  ExpectCase([&] { return method.from_interval(c.maxits, c.x0, c.x1); },
             literal::transcription_of(c.method)->from_interval(c.maxits, c.x0, c.x1), c.expected,
             c.updates);
}

constexpr Method B = Method::Bisection;

INSTANTIATE_TEST_SUITE_P(
    Bisection, TwoStart,
    ::testing::ValuesIn(std::vector<TwoStartCase>{
        // Midpoints -1.25 (right end moves), -1.375, -1.3125, -1.28125.
        {B, 3, -1.5, -1.0, "=-1.28125", 4},
        // A limit below 1 still computes one midpoint.
        {B, 0, -1.5, -1.0, "=-1.25", 1},
        {B, -7, -1.5, -1.0, "=-1.25", 1},
        {B, int_min, -1.5, -1.0, "=-1.25", 1},
        // f is never exactly 0 near -sqrt(ln 5): all 1001 midpoints are made
        // and the result is one of the two doubles next to the root.
        {B, 1000, -1.5, -1.0, "~-1.2686362411795197:1", 1001},
        {B, 1000, -1.0, -1.5, "~-1.2686362411795197:1", 1001},
        // No sign change: the midpoints close in on X1.
        {B, 1000, 0.0, 0.5, "=0.49999999999999989", 52},
        // Near 3 the last midpoint is a tie that rounds to X1 itself.
        {B, 1000, 2.0, 3.0, "=3.0", 52},
        {B, 1000, 2.0, 2.0, "=2.0", 1},
        // f(550) is exactly 0: the first midpoint ends the search.
        {B, 1000, 500.0, 600.0, "=550.0", 1},
        // The tip intervals of the root stages.
        {B, 1000, -3.5, -2.5, "-2.999999984", -1},
        {B, 1000, -2.0, -1.6135, "-1.613646595", -1},
        {B, 1000, -1.6135, -1.3, "-1.613153417", -1},
        {B, 1000, 0.0, 2.0, "~1.2686362411795197:1", 1001},
        {B, 1000, 2.5, 3.1415, "3.141300595", -1},
        {B, 1000, 3.1415, 4.0, "3.141792060", -1},
        // A NaN end: the sign test is false, and f(NaN midpoint) counts as 0.
        {B, 1000, std::numeric_limits<double>::quiet_NaN(), 1.0, "nan", 1},
    }));

constexpr Method S = Method::Secant;

INSTANTIATE_TEST_SUITE_P(
    Secant, TwoStart,
    ::testing::ValuesIn(std::vector<TwoStartCase>{
        {S, 1000, 1.0, 1.5, "1.26863619777...", 5},
        // The exchange makes the two calls identical.
        {S, 1000, 1.5, 1.0, "1.26863619777...", 5},
        {S, 3, 1.0, 1.5, "1.26866614190...", 4},
        // A limit below 1 still makes one update.
        {S, 0, 1.0, 1.5, "1.32871510393...", 1},
        {S, int_min, 1.0, 1.5, "1.32871510393...", 1},
        // The iterates leave the tip interval of stage 5 and end near root 4.
        {S, 1000, 0.0, 2.0, "-1.26862027648...", 12},
        // |f| falls below the coarse tolerance where no root lies.
        {S, 1000, 1.0, 2.0, "-1.61468596261...", 2},
        // Equal starts: 0/0 gives NaN after one update.
        {S, 1000, 1.25, 1.25, "nan", 1},
        // f exactly 0 at the newer point: the step is 0 and that point returns.
        {S, 1000, 1.0, 1000.0, "=1000.0", 1},
        {S, 1000, 1000.0, 1.0, "=1000.0", 1},
    }));

// Near the close pairs LEXF is exactly 0 at some doubles; a bisection of
// those tip intervals lands on one and stops before the limit.
TEST(BisectionEarlyStop, TipIntervalsOfTheClosePairs) {
  struct {
    double low, high;
  } const tips[] = {{-2.0, -1.6135}, {-1.6135, -1.3}, {2.5, 3.1415}, {3.1415, 4.0}};
  for (const auto& t : tips) {
    const double r = BISECTIONMETHOD(1000, t.low, t.high);
    EXPECT_EQ(LEXF(r), 0.0) << r;
    const Watched w = watched([&] { return BISECTIONMETHOD(1000, t.low, t.high); });
    EXPECT_LT(w.updates(), 1001) << t.low << " .. " << t.high;
    EXPECT_NE(w.stop.tests & stop_test::ZERO, 0u) << t.low << " .. " << t.high;
  }
}

}  // namespace
}  // namespace valkaron
