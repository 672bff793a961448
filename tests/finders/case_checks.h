// The checks of one row of the finders' case tables: the finder's result
// matches its expectation, agrees bit for bit with the literal
// transcription, comes out the same when watched, and the watched run makes
// the transcription's number of updates (and the row's, where it pins one).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/finders/expect.h"
#include "tests/finders/literal.h"
#include "tests/finders/watched.h"

namespace valkaron::testing {

// `run` calls the finder, `transcribed` is the transcription's outcome from
// the same starting values; `updates` is -1 where the row pins no count.
inline void ExpectCase(const std::function<double()>& run, const literal::Outcome& transcribed,
                       const std::string& expected, long updates) {
  const double r = run();
  EXPECT_TRUE(Matches(r, expected));
  EXPECT_TRUE(SameBits(r, transcribed.root)) << r << " vs " << transcribed.root;
  const Watched w = watched(run);
  EXPECT_TRUE(SameBits(w.result, r));
  EXPECT_EQ(w.updates(), transcribed.updates);
  if (updates >= 0) {
    EXPECT_EQ(w.updates(), updates);
  }
}

}  // namespace valkaron::testing
