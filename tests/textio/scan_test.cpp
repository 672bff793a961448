// Free-format real input fields, characters to value: the scanner's steps,
// its failure statuses, repeat counts and the digit by digit conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "textio/edit.h"

namespace valkaron::edit {
namespace {

struct Outcome {
  ScanStep step;
  int status;
  double value;
  std::int32_t repeat;
  std::size_t used;  // characters consumed before the step ended
};

// Feeds text to a fresh scanner until it stops asking for more; a field
// that runs off the end of the text is ended with a blank.
Outcome scan(const std::string& text, bool allow_repeat) {
  RealScan s;
  scan_start(&s, allow_repeat);
  std::size_t i = 0;
  for (;;) {
    const char c = i < text.size() ? text[i] : ' ';
    const ScanStep step = scan_step(&s, c);
    if (step == ScanStep::More) {
      ++i;
      continue;
    }
    Outcome o{step, s.status, 0.0, s.repeat, i};
    if (step == ScanStep::Done) o.value = scan_value(&s);
    return o;
  }
}

struct ValueCase {
  const char* text;
  double value;
  std::size_t used;
};

class ScanValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ScanValue, ReadsTheValueAndStopsAtTheSeparator) {
  const ValueCase& c = GetParam();
  const Outcome o = scan(c.text, true);
  ASSERT_EQ(o.step, ScanStep::Done) << c.text << " status " << o.status;
  EXPECT_EQ(o.used, c.used) << c.text;
  if (std::isinf(c.value)) {
    EXPECT_EQ(o.value, c.value) << c.text;
  } else {
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(std::signbit(o.value), std::signbit(c.value)) << c.text;
  }
}

const ValueCase kValues[] = {
    {"-3.5 ", -3.5, 4},
    {"-2.5,", -2.5, 4},
    {"1.5e1 ", 15.0, 5},
    {"-1.5D1 ", -15.0, 6},
    {"1.5d+1/", 15.0, 6},
    {"150E-1\t", 15.0, 6},
    {"1.5+1 ", 15.0, 5},
    {"150-1 ", 15.0, 5},
    {"15. ", 15.0, 3},
    {".5 ", 0.5, 2},
    {"1.5e ", 1.5, 4},
    {"1.5e- ", 1.5, 5},
    {"+7", 7.0, 2},
    {"-0", -0.0, 2},
    {"0e99999", 0.0, 7},
    {"-0.0e-99999", -0.0, 11},
    {"1e400", INFINITY, 5},
    {"-1e400", -INFINITY, 6},
    {"1e-400", 0.0, 6},
    {"1e99999999999999", INFINITY, 16},
    {"0.1", 0.1, 3},
    {"2.98386049047618", 2.98386049047618, 16},
    {"000000000000000000000000000015", 15.0, 30},
    {"+00000000000000000000000000015", 15.0, 30},
    {"000000000000000000000000000001e-2", 0.01, 33},
};

INSTANTIATE_TEST_SUITE_P(Table, ScanValue, testing::ValuesIn(kValues));

struct FailCase {
  const char* text;
  int status;
};

TEST(ScanFailure, BadFieldsGiveTheirStatus) {
  const FailCase cases[] = {
      {"abc", 22640},
      {"x1", 22640},
      {"- ", 22640},
      {"+,", 22640},
      {". ", 22640},
      {"-.e5", 22640},
      {"e5", 22640},
      {"D1", 22640},
      {"1234567890123456789012345678901", 22640},  // 31 digits
      {"-123456789012345678901234567890", 22640},  // sign and 30 digits
      {"1234567890123456789012345678901234 ", 22640},
      {"1.5x", 22639},
      {"1.5.3", 22639},
      {"1e5e", 22639},
      {"1.5e1x", 22639},
      {"12a", 22639},
      {"1.5*2", 22639},
      {"-2*3", 22639},
      {"1..", 22639},
  };
  for (const auto& c : cases) {
    const Outcome o = scan(c.text, true);
    EXPECT_EQ(o.step, ScanStep::Failed) << c.text;
    EXPECT_EQ(o.status, c.status) << c.text;
  }
}

TEST(ScanRepeat, DigitsBeforeAStarAreACount) {
  const struct {
    const char* text;
    std::int32_t repeat;
  } cases[] = {
      {"2*", 2},
      {"0*", 0},
      {"00*1.5", 0},
      {"17*", 17},
      {"99999999999999999999*", 2147483647},
      {"1234567890123456789012345678901234567*", 2147483647},
      {"0000000000000000000000000000000002*", 2},
  };
  for (const auto& c : cases) {
    const Outcome o = scan(c.text, true);
    EXPECT_EQ(o.step, ScanStep::Repeat) << c.text;
    EXPECT_EQ(o.repeat, c.repeat) << c.text;
    EXPECT_EQ(o.used, std::strchr(c.text, '*') - c.text) << c.text;
  }
  // The value after a count is scanned without counts: a star is then bad.
  const Outcome o = scan("3*", false);
  EXPECT_EQ(o.step, ScanStep::Failed);
  EXPECT_EQ(o.status, 22639);
}

TEST(ScanSeparators, AreBlankTabCommaAndSlash) {
  for (char c = 1; c < 127; ++c) {
    const bool expected = c == ' ' || c == '\t' || c == ',' || c == '/';
    EXPECT_EQ(is_separator(c), expected) << static_cast<int>(c);
    const Outcome o = scan(std::string("5") + c, false);
    if (expected) {
      EXPECT_EQ(o.step, ScanStep::Done) << static_cast<int>(c);
    } else if (o.step == ScanStep::Failed) {
      EXPECT_EQ(o.status, 22639) << static_cast<int>(c);
    } else {
      // Only exponent letters and signs continue a number.
      EXPECT_NE(std::strchr("EDed+-.0123456789", c), nullptr) << static_cast<int>(c);
    }
  }
}

// The scanner's integer shortcut must give exactly what the digit by digit
// extended conversion gives, for short and long mantissas alike.
TEST(ScanConversion, MatchesDigitByDigitConversion) {
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 30);
    std::string mantissa;
    for (int k = 0; k < digits; ++k) mantissa += static_cast<char>('0' + rng() % 10);
    const int point = static_cast<int>(rng() % static_cast<std::uint64_t>(digits + 1));
    const int exponent = static_cast<int>(rng() % 700) - 350;
    const bool negative = (rng() & 1) != 0;
    std::string text = negative ? "-" : "";
    text += mantissa.substr(0, static_cast<std::size_t>(point)) + "." +
            mantissa.substr(static_cast<std::size_t>(point)) + "e" + std::to_string(exponent);
    if (negative && digits == 30) text.erase(0, 1);
    const bool shown_negative = text[0] == '-';
    const Outcome o = scan(text, false);
    ASSERT_EQ(o.step, ScanStep::Done) << text;
    const double expected =
        convert_real(mantissa.c_str(), digits, shown_negative, (digits - point) - exponent);
    EXPECT_EQ(std::memcmp(&o.value, &expected, sizeof expected), 0) << text;
  }
}

TEST(ScanConversion, ExactForValuesThatAreExactInBothSteps) {
  // Integers below 2^53 and powers of ten up to 10^22 are exact, so these
  // need no rounding at all.
  EXPECT_EQ(convert_real("9007199254740991", 16, false, 0), 9007199254740991.0);
  EXPECT_EQ(convert_real("15", 2, true, 1), -1.5);
  EXPECT_EQ(convert_real("1", 1, false, -22), 1.0e22);
  EXPECT_EQ(convert_real("5", 1, false, 1), 0.5);
  // Past 2^53 each digit rounds: 2^53 + 1 rounds to even.
  EXPECT_EQ(convert_real("9007199254740993", 16, false, 0), 9007199254740992.0);
}

}  // namespace
}  // namespace valkaron::edit
