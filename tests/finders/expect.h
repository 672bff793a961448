// Test helper: checks a finder's result against an expectation written as
// text:
//   "nan", "inf", "-inf"       the special value;
//   "=-1.28125"                exactly this double;
//   "~1.2686362411795197:4"    within 4 spacings of doubles of this value;
//   "-1.26863624117952"        rounds to these digits;
//   "-2.99999998395..."        begins with these digits.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "tests/support/decimal.h"
#include "tests/support/bits.h"
#include "xfloat/xfloat.h"

namespace valkaron::testing {

// The number of doubles between a and b (0 when equal).
inline double SpacingsBetween(double a, double b) {
  return static_cast<double>(ext_fabs(static_cast<ext>(a) - b) / (std::nextafter(b, INFINITY) - b));
}

inline ::testing::AssertionResult Matches(double actual, const std::string& expected) {
  auto fail = [&] {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", actual);
    return ::testing::AssertionFailure() << buf << " is not " << expected;
  };
  if (expected == "nan") return std::isnan(actual) ? ::testing::AssertionSuccess() : fail();
  if (expected == "inf" || expected == "-inf") {
    const double inf = std::numeric_limits<double>::infinity();
    return actual == (expected == "inf" ? inf : -inf) ? ::testing::AssertionSuccess() : fail();
  }
  if (expected[0] == '=') {
    return actual == std::strtod(expected.c_str() + 1, nullptr) ? ::testing::AssertionSuccess() : fail();
  }
  if (expected[0] == '~') {
    char* end = nullptr;
    const double value = std::strtod(expected.c_str() + 1, &end);
    const long spacings = std::strtol(end + 1, nullptr, 10);
    return SpacingsBetween(actual, value) <= static_cast<double>(spacings) ? ::testing::AssertionSuccess() : fail();
  }
  return MatchesDecimal(actual, expected);
}

}  // namespace valkaron::testing
