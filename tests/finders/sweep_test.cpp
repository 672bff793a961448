// Sweeps of many starting values over every finder of the method table:
// each returns bit for bit what its literal transcription returns, within
// its update limit, counted from what the finder reports to its iterate
// watcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "finders/methods.h"
#include "tests/finders/expect.h"
#include "tests/finders/literal.h"
#include "tests/finders/starts.h"
#include "tests/finders/watched.h"

namespace valkaron {
namespace {

using testing::SameBits;
using testing::Starts;
using testing::watched;
using testing::Watched;

// The finders are the methods with an iteration limit; each has its
// transcription, so that a new one cannot go untested here.
TEST(Sweep, EveryRowHasTheEntryPointOfItsStarts) { EXPECT_TRUE(entry_points_fit_their_starts()); }

TEST(Sweep, EveryFinderHasItsTranscription) {
  for (const MethodInfo& method : METHODS) {
    const bool finder = method.limit != NO_LIMIT;
    const literal::Transcription* t = literal::transcription_of(method.method);
    EXPECT_EQ(t != nullptr, finder) << method.entry_name;
    if (t == nullptr) continue;
    EXPECT_EQ(t->from_guess != nullptr, method.starts == StartValues::Guess) << method.entry_name;
  }
}

// The grid of each one-start finder: Halley's method is defined on a wider
// range, out to where its exponential underflows.
struct Grid {
  double low, high, step;
};
Grid grid_of(Method method) {
  return method == Method::Halley ? Grid{-30.0, 30.0, 0.0437} : Grid{-12.0, 12.0, 0.0173};
}

TEST(Sweep, OneStartFinders) {
  for (const MethodInfo& method : METHODS) {
    const literal::Transcription* t = literal::transcription_of(method.method);
    if (t == nullptr || method.starts != StartValues::Guess) continue;
    // The limit test comes after the update that follows `limit` earlier
    // iterations.
    const long limit = method.limit + 2;
    const Grid grid = grid_of(method.method);
    long most = 0;
    for (double x : Starts(grid.low, grid.high, grid.step)) {
      const literal::Outcome o = t->from_guess(x);
      const Watched w = watched([&] { return method.from_guess(x); });
      ASSERT_TRUE(SameBits(w.result, o.root))
          << method.entry_name << "(" << x << ") = " << w.result << ", literally " << o.root;
      ASSERT_TRUE(SameBits(method.from_guess(x), o.root)) << method.entry_name << "(" << x << ") unwatched";
      ASSERT_EQ(w.updates(), o.updates) << method.entry_name << "(" << x << ")";
      ASSERT_LE(w.updates(), limit) << method.entry_name << "(" << x << ")";
      most = std::max(most, w.updates());
    }
    RecordProperty(std::string(method.entry_name) + "_most_updates", static_cast<int>(most));
  }
}

TEST(Sweep, TwoStartFinders) {
  const std::vector<double> ends = Starts(-5.0, 5.0, 0.37);
  for (const MethodInfo& method : METHODS) {
    const literal::Transcription* t = literal::transcription_of(method.method);
    if (t == nullptr || method.starts != StartValues::Interval) continue;
    for (std::int32_t maxits : {1000, 3, 0}) {
      for (double x0 : ends) {
        for (double x1 : ends) {
          const literal::Outcome o = t->from_interval(maxits, x0, x1);
          const Watched w = watched([&] { return method.from_interval(maxits, x0, x1); });
          ASSERT_TRUE(SameBits(w.result, o.root)) << method.entry_name << "(" << maxits << ", " << x0
                                                  << ", " << x1 << ") = " << w.result
                                                  << ", literally " << o.root;
          ASSERT_TRUE(SameBits(method.from_interval(maxits, x0, x1), o.root))
              << method.entry_name << "(" << maxits << ", " << x0 << ", " << x1 << ") unwatched";
          ASSERT_EQ(w.updates(), o.updates)
              << method.entry_name << "(" << maxits << ", " << x0 << ", " << x1 << ")";
          ASSERT_LE(w.updates(), std::max(maxits, 0) + 1)
              << method.entry_name << "(" << maxits << ", " << x0 << ", " << x1 << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace valkaron
