// Test helper: compares a double with a decimal written to a given number of
// significant digits. "-2.162559239" means the value rounds to those digits
// (within half a unit of the last digit); "-2.99999998395..." means the
// digits shown are the value cut short, either truncated or rounded at the
// last digit shown.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "xfloat/xfloat.h"

namespace valkaron::testing {

inline ::testing::AssertionResult MatchesDecimal(double actual, const std::string& text) {
  std::string digits = text;
  const bool truncated = digits.size() > 3 && digits.compare(digits.size() - 3, 3, "...") == 0;
  if (truncated) digits.resize(digits.size() - 3);

  // The unit of the last digit shown: 10^(exponent - digits after the point).
  long exponent = 0;
  std::string mantissa = digits;
  const auto e = digits.find_first_of("eE");
  if (e != std::string::npos) {
    exponent = std::strtol(digits.c_str() + e + 1, nullptr, 10);
    mantissa = digits.substr(0, e);
  }
  const auto point = mantissa.find('.');
  const long fraction = point == std::string::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
  // The decimal as the nearest double: its error, below 2^-53 relative, is
  // a small fraction of the unit of the last digit for up to 15 digits. The
  // comparisons are made in extended precision, where the differences of
  // two doubles are exact.
  const double unit = std::pow(10.0, static_cast<double>(exponent - fraction));
  const ext expected = std::strtod(digits.c_str(), nullptr);
  const ext a = actual;
  bool ok = false;
  if (truncated) {
    // Truncated: between the digits shown and the next value in the last
    // digit, away from zero; rounded: within half a unit of the digits.
    const ext lo = ext_fabs(expected);
    ok = (actual < 0) == (expected < 0) && ext_fabs(a) >= lo - unit / 2 && ext_fabs(a) < lo + unit;
  } else {
    ok = ext_fabs(a - expected) <= unit / 2;
  }
  if (ok) return ::testing::AssertionSuccess();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", actual);
  return ::testing::AssertionFailure() << buf << " does not match " << text;
}

}  // namespace valkaron::testing
