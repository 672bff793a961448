// The iterate watcher: every finder hands it exactly the iterates, the
// bisection's ends and the stop tests of the literal transcription, bit for
// bit, in order, and returns its last iterate; with no watcher the finders
// report nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <limits>
#include <utility>
#include <vector>

#include "finders/finders.h"
#include "finders/methods.h"
#include "model/model.h"
#include "tests/finders/expect.h"
#include "tests/finders/literal.h"
#include "tests/finders/starts.h"
#include "tests/finders/watched.h"
#include "watcher/watcher.h"

namespace valkaron {
namespace {

using testing::SameBits;
using testing::watched;
using testing::Watched;

::testing::AssertionResult SameSequence(const std::vector<double>& got, const std::vector<double>& want) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " values instead of " << want.size();
  for (std::size_t i = 0; i < got.size(); ++i)
    if (!SameBits(got[i], want[i]))
      return ::testing::AssertionFailure() << "value " << i + 1 << " is " << got[i] << " instead of " << want[i];
  return ::testing::AssertionSuccess();
}

// The value a method returns: its last iterate, or its start without one.
void ExpectResultIsLastIterate(const Watched& w, double start) {
  EXPECT_TRUE(SameBits(w.result, w.iterates.empty() ? start : w.iterates.back()));
}

std::vector<double> Starts() { return testing::Starts(-8.0, 8.0, 0.0913); }

// The number of functions a method evaluates (f, f' and f'': 3).
int functions_evaluated(const MethodInfo& method) {
  const std::string_view names = method.evaluates;
  return 1 + static_cast<int>(std::count(names.begin(), names.end(), ','));
}

// No iterate equal to the one before the previous: the derivative loop
// then evaluates f once at the start and once at each iterate, and f' (and
// f'') at the start and at each iterate but the last.
bool NoRevisit(const std::vector<double>& iterates, double start) {
  for (std::size_t i = 0; i < iterates.size(); ++i) {
    const double before = i >= 2 ? iterates[i - 2] : i == 1 ? start : std::nan("");
    if (SameBits(iterates[i], before)) return false;
  }
  return true;
}

TEST(Trace, DerivativeFindersReportTheLiteralIterates) {
  // The methods of the derivative loop: from a guess, on f, with a limit.
  for (const MethodInfo& method : METHODS) {
    if (method.starts != StartValues::Guess || method.own_function != nullptr ||
        method.limit == NO_LIMIT)
      continue;
    const bool second = functions_evaluated(method) == 3;
    for (double x : Starts()) {
      SCOPED_TRACE(::testing::Message() << method.entry_name << "(" << x << ")");
      const literal::Outcome want = literal::transcription_of(method.method)->from_guess(x);
      const Watched w = watched([&] { return method.from_guess(x); });
      ASSERT_TRUE(SameSequence(w.iterates, want.iterates));
      EXPECT_EQ(w.stops, 1);
      EXPECT_EQ(w.stop.tests, want.tests);
      EXPECT_TRUE(w.low.empty());
      ExpectResultIsLastIterate(w, x);
      const std::int32_t n = static_cast<std::int32_t>(w.iterates.size());
      if (n > 0 && NoRevisit(w.iterates, x)) {
        EXPECT_EQ(w.stop.evaluations[0], 1 + n);
        EXPECT_EQ(w.stop.evaluations[1], n);
        EXPECT_EQ(w.stop.evaluations[2], second ? n : 0);
      } else {
        EXPECT_GE(w.stop.evaluations[0], 1);
        EXPECT_LE(w.stop.evaluations[0], 1 + n);
        EXPECT_LE(w.stop.evaluations[1], n > 0 ? n : 1);
      }
    }
  }
}

TEST(Trace, HalleyReportsTheLiteralIteratesAndOneEvaluationEach) {
  for (double x : Starts()) {
    SCOPED_TRACE(::testing::Message() << "HALLEYSMETHOD(" << x << ")");
    const literal::Outcome want = literal::halley(x);
    const Watched w = watched([&] { return HALLEYSMETHOD(x); });
    ASSERT_TRUE(SameSequence(w.iterates, want.iterates));
    EXPECT_EQ(w.stop.tests, want.tests);
    EXPECT_EQ(w.stops, 1);
    ExpectResultIsLastIterate(w, x);
    const std::int32_t n = static_cast<std::int32_t>(w.iterates.size());
    EXPECT_EQ(w.stop.evaluations[0], n);
    EXPECT_EQ(w.stop.evaluations[1], n);
    EXPECT_EQ(w.stop.evaluations[2], n);
  }
  // Halley's own function as the method evaluates it: 4 at its maximum,
  // -1 where the exponential underflows, 0 to within rounding at its roots.
  EXPECT_EQ(HALLEY_G(0.0), 4.0);
  EXPECT_EQ(HALLEY_G(30.0), -1.0);
  EXPECT_LT(std::fabs(HALLEY_G(-1.2686362411795197)), 1e-15);
}

TEST(Trace, IntervalFindersReportTheLiteralIteratesAndBrackets) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::int32_t maxits;
    double x0, x1;
  } cases[] = {
      {1000, -3.5, -2.5},  {1000, -2.0, -1.6135}, {1000, -1.5, -1.0}, {1000, 0.0, 2.0},
      {1000, 2.0, 0.0},    {1000, 1.0, 1.5},      {3, -1.5, -1.0},    {0, -1.5, -1.0},
      {1000, 0.0, 0.5},    {1000, 2.0, 2.0},      {1000, 500.0, 600.0}, {1000, 1.25, 1.25},
      {1000, 3.1415, 4.0}, {1000, -inf, inf},     {1000, std::nan(""), 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.maxits << ", " << c.x0 << ", " << c.x1 << ")");
    const literal::Outcome b = literal::bisection(c.maxits, c.x0, c.x1);
    const Watched wb = watched([&] { return BISECTIONMETHOD(c.maxits, c.x0, c.x1); });
    ASSERT_TRUE(SameSequence(wb.iterates, b.iterates));
    EXPECT_TRUE(SameSequence(wb.low, b.low));
    EXPECT_TRUE(SameSequence(wb.high, b.high));
    EXPECT_EQ(wb.stop.tests, b.tests);
    EXPECT_LE(wb.stop.evaluations[0], 1 + static_cast<std::int32_t>(wb.iterates.size()));
    ExpectResultIsLastIterate(wb, c.x1);

    const literal::Outcome s = literal::secant(c.maxits, c.x0, c.x1);
    const Watched ws = watched([&] { return SECANTMETHOD(c.maxits, c.x0, c.x1); });
    ASSERT_TRUE(SameSequence(ws.iterates, s.iterates));
    EXPECT_EQ(ws.stop.tests, s.tests);
    EXPECT_EQ(ws.stop.evaluations[0], 2 + static_cast<std::int32_t>(ws.iterates.size()));
    ExpectResultIsLastIterate(ws, c.x1);
  }
}

TEST(Trace, FixedPointProceduresReportEveryValueOfTheirFunction) {
  const Watched one = watched([] { return POLY1(-1.8); });
  ASSERT_EQ(one.iterates.size(), 1u);
  EXPECT_TRUE(SameBits(one.iterates[0], one.result));
  EXPECT_EQ(one.stop.tests, stop_test::ONCE);
  EXPECT_EQ(one.stop.evaluations[0], 1);

  const struct {
    double (*procedure)(double);
    double start;
    std::size_t about;  // passes, as the procedures are known to take
  } cases[] = {{POLY4, 3.2, 4530}, {POLY4, 3.3, 4530}, {POLY5, 3.2, 19100}, {POLY5, 10.0, 19200},
               {POLY5, 2.5, 0}, {POLY4, 3.1416, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start);
    const Watched w = watched([&] { return c.procedure(c.start); });
    ASSERT_FALSE(w.iterates.empty());
    EXPECT_TRUE(SameBits(w.result, w.iterates.back()));
    EXPECT_EQ(w.stop.tests, stop_test::TOLERANCE);
    EXPECT_EQ(w.stop.evaluations[0], static_cast<std::int32_t>(w.iterates.size()));
    if (c.about > 1) {
      EXPECT_NEAR(static_cast<double>(w.iterates.size()), static_cast<double>(c.about), static_cast<double>(c.about) * 0.02);
    } else if (c.about == 1) {
      EXPECT_EQ(w.iterates.size(), 1u);
    }
    // Every step but the last moves by more than the tolerance.
    double previous = c.start;
    for (std::size_t i = 0; i + 1 < w.iterates.size(); ++i) {
      ASSERT_GT(std::fabs(w.iterates[i] - previous), POLY_TOLERANCE) << "pass " << i + 1;
      previous = w.iterates[i];
    }
  }
}

// The evaluations made before each update, as the browser edition's
// traces carry them: one report per update, never fewer than before, each
// update adding at most one evaluation of each function, and the last no
// more than the stop report's total. Methods on f start from the values at
// their start points; Halley's method and the fixed-point procedures
// evaluate their function as part of each update.
void ExpectEvaluationsBeforeEachUpdate(const MethodInfo& method, const Watched& w) {
  ASSERT_EQ(w.before_update.size(), w.iterates.size());
  const std::int32_t total = w.stop.evaluations[0] + w.stop.evaluations[1] + w.stop.evaluations[2];
  if (w.before_update.empty()) return;
  const bool on_f = method.own_function == nullptr && method.fixed_point_step == nullptr &&
                    method.method != Method::Poly1;
  const std::int32_t at_start = !on_f ? 0
                                : method.starts == StartValues::Interval
                                    ? (method.method == Method::Secant ? 2 : 1)
                                    : functions_evaluated(method);
  EXPECT_EQ(w.before_update.front(), at_start);
  std::int32_t before = w.before_update.front();
  for (std::size_t k = 1; k < w.before_update.size(); ++k) {
    ASSERT_GE(w.before_update[k], before) << "update " << k + 1;
    ASSERT_LE(w.before_update[k] - before, functions_evaluated(method)) << "update " << k + 1;
    before = w.before_update[k];
  }
  EXPECT_GE(total, before);
  EXPECT_LE(total - before, functions_evaluated(method));
}

TEST(Trace, EvaluationsBeforeEachUpdate) {
  for (const MethodInfo& method : METHODS) {
    if (method.starts != StartValues::Guess) continue;
    for (double x : Starts()) {
      SCOPED_TRACE(::testing::Message() << method.entry_name << "(" << x << ")");
      ExpectEvaluationsBeforeEachUpdate(method, watched([&] { return method.from_guess(x); }));
    }
  }
  for (const auto& [low, high] : {std::pair{-3.5, -2.5}, {-2.0, -1.6135}, {0.0, 0.5}, {2.0, 2.0}}) {
    for (const MethodInfo& method : {method_info(Method::Bisection), method_info(Method::Secant)}) {
      SCOPED_TRACE(::testing::Message() << method.entry_name << "(" << low << ", " << high << ")");
      ExpectEvaluationsBeforeEachUpdate(method, watched([&] { return method.from_interval(1000, low, high); }));
    }
  }
}

// Newton's method where it ends flipping between two neighbouring doubles
// at root 1: each update to an iterate met the update before last reuses
// its values and adds no evaluation; any other adds f and f' (f alone at
// the last).
TEST(Trace, NewtonCountsNoEvaluationAtAnIterateMetAgain) {
  int flipping = 0;
  for (double x : testing::Starts(-3.2, -2.8, 0.0007)) {
    const Watched w = watched([&] { return NEWTONSMETHOD(x); });
    const std::size_t n = w.iterates.size();
    if (n == 0 || NoRevisit(w.iterates, x)) continue;
    ++flipping;
    SCOPED_TRACE(::testing::Message() << "NEWTONSMETHOD(" << x << ")");
    std::vector<std::int32_t> want{2};
    for (std::size_t k = 1; k <= n; ++k) {
      const double before_previous = k >= 2 ? (k == 2 ? x : w.iterates[k - 3]) : std::nan("");
      const bool revisit = SameBits(w.iterates[k - 1], before_previous);
      want.push_back(want.back() + (revisit ? 0 : k < n ? 2 : 1));
    }
    std::vector<std::int32_t> got = w.before_update;
    got.push_back(w.stop.evaluations[0] + w.stop.evaluations[1]);
    ASSERT_EQ(got, want);
  }
  EXPECT_GT(flipping, 0) << "no start of the sweep ends flipping";
}

TEST(Trace, NoWatcherNoReports) {
  int reports = 0;
  IterateWatcher counting{&reports, [](void* c, double) { ++*static_cast<int*>(c); },
                          [](void* c, double, double) { ++*static_cast<int*>(c); },
                          [](void* c, const StopReport&) { ++*static_cast<int*>(c); },
                          [](void* c, const std::int32_t(&)[3]) { ++*static_cast<int*>(c); }};
  watch_iterates(&counting);
  watch_iterates(nullptr);
  (void)NEWTONSMETHOD(-3.0);
  (void)BISECTIONMETHOD(1000, -3.5, -2.5);
  (void)POLY4(3.2);
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace valkaron
