// Free-format output fields: reals, integers and the fixed-layout integer
// field, character for character.
#include "textio/numbers/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/textio/random_values.h"
#include "tests/textio/reference.h"
#include "textio/numbers/estimate_table.h"

namespace valkaron::edit {
namespace {

using reference::power_of_ten;

// The table rows need exact bit patterns for negative zero, infinities and NaN payloads.
double from_bits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::string real_field(double x) {
  char out[REAL8_WIDTH];
  // The '?' fill makes any position that format_real8 leaves unwritten show up in the comparison.
  std::memset(out, '?', sizeof out);
  format_real8(x, out);
  return std::string(out, REAL8_WIDTH);
}

// (3, "-2.98386049047618", 5) gives 3 + 17 + 5 = 25 characters.
std::string shown(int before, const char* characters, int after) {
  return std::string(static_cast<std::size_t>(before), ' ') + characters +
         std::string(static_cast<std::size_t>(after), ' ');
}

struct RealCase {
  const char* label;
  double value;
  int before;
  const char* characters;
  int after;
};

class RealField : public testing::TestWithParam<RealCase> {};

TEST_P(RealField, ShowsTheDocumentedCharacters) {
  const RealCase& c = GetParam();
  const std::string expected = shown(c.before, c.characters, c.after);
  // Checks the table row itself before the formatter, so a miscounted row fails with its label.
  ASSERT_EQ(expected.size(), 25u) << "bad table row " << c.label;
  EXPECT_EQ(real_field(c.value), expected) << c.label;
}

// Fixed-form rows total 4 blanks for a positive value, the digits, then 5 blanks. Values below 1
// gain a leading "0." and use one blank fewer. The exponent form "0.dddD±eee" fills the field with
// 3 leading blanks. A minus sign takes one leading blank, and non-finite values fill the field
// with stars. The form follows the value rounded to 15 digits: 999999999999999.9 rounds to 1e15
// and takes the exponent form, while the double just below 10 shows as 10.
const RealCase kRealCases[] = {
    {"-2.98386049047618", -2.98386049047618, 3, "-2.98386049047618", 5},
    {"1.004", 1.004, 4, "1.00400000000000", 5},
    {"zero", 0.0, 4, "0.00000000000000", 5},
    {"negative zero", from_bits(0x8000000000000000ULL), 4, "0.00000000000000", 5},
    {"0.5", 0.5, 3, "0.500000000000000", 5},
    {"-0.5", -0.5, 2, "-0.500000000000000", 5},
    {"0.1", 0.1, 3, "0.100000000000000", 5},
    {"2/3", 2.0 / 3.0, 3, "0.666666666666667", 5},
    {"10", 10.0, 4, "10.0000000000000", 5},
    {"just below 10", from_bits(0x4023FFFFFFFFFFFFULL), 4, "10.0000000000000", 5},
    {"123456789", 123456789.0, 4, "123456789.000000", 5},
    {"123456789012345.6", 123456789012345.6, 4, "123456789012346.", 5},
    {"0.05", 0.05, 3, "0.500000000000000D-001", 0},
    {"1e-20", 1.0e-20, 3, "0.100000000000000D-019", 0},
    {"1e15", 1.0e15, 3, "0.100000000000000D+016", 0},
    {"999999999999999.9", 999999999999999.9, 3, "0.100000000000000D+016", 0},
    {"largest negated", -DBL_MAX, 2, "-0.179769313486232D+309", 0},
    {"smallest denormal", from_bits(1), 3, "0.494065645841247D-323", 0},
    {"0.1000000000000009", 0.1000000000000009, 3, "0.100000000000000", 5},
    {"infinity", from_bits(0x7FF0000000000000ULL), 0, "*************************", 0},
    {"minus infinity", from_bits(0xFFF0000000000000ULL), 0, "*************************", 0},
    {"quiet nan", from_bits(0x7FF8000000000000ULL), 0, "*************************", 0},
    {"negative signalling nan", from_bits(0xFFF0000000000001ULL), 0, "*************************",
     0},
    // Further values around the form and sign boundaries.
    {"1", 1.0, 4, "1.00000000000000", 5},
    {"-1", -1.0, 3, "-1.00000000000000", 5},
    {"1e14", 1.0e14, 4, "100000000000000.", 5},
    {"999999999999999", 999999999999999.0, 4, "999999999999999.", 5},
    {"-1e15", -1.0e15, 2, "-0.100000000000000D+016", 0},
    {"0.099999999999999999", 0.099999999999999999, 3, "0.100000000000000", 5},
    {"0.0999999999999", 0.0999999999999, 3, "0.999999999999000D-001", 0},
    {"-1e-300", -1.0e-300, 2, "-0.100000000000000D-299", 0},
    {"smallest normal", DBL_MIN, 3, "0.222507385850720D-307", 0},
    {"1.5e300", 1.5e300, 3, "0.150000000000000D+301", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, RealField, testing::ValuesIn(kRealCases));

// Reads a field back: the D exponent becomes E for strtod.
double read_back(std::string field) {
  // strtod reads E exponents, not D.
  for (char& c : field)
    if (c == 'D') c = 'E';
  return std::strtod(field.c_str(), nullptr);
}

// Across the whole range, around every power of ten: the field is 25
// characters, it reads back to the value within the 15th digit, and the
// fixed form is used exactly for rounded magnitudes in [0.1, 1e15).
TEST(RealField, EveryDecadeReadsBackAndChoosesItsForm) {
  for (int n = -323; n <= 308; ++n) {
    // The double nearest 10^n: the library's pow is not that exact everywhere.
    const double p = std::strtod(("1e" + std::to_string(n)).c_str(), nullptr);
    const double candidates[] = {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY),
                                 p * 3.14159, -p * 7.77};
    for (double x : candidates) {
      if (!std::isfinite(x) || x == 0.0) continue;
      const std::string field = real_field(x);
      ASSERT_EQ(field.size(), 25u);
      const double back = read_back(field);
      const double tolerance =
          std::fabs(x) < 1e-307 ? 5e-324 * 2 + std::fabs(x) * 1e-14 : std::fabs(x) * 5.1e-15;
      EXPECT_NEAR(back, x, tolerance) << field << " from " << x;
      const bool fixed = field.find('D') == std::string::npos;
      // The form depends on the rounded magnitude, so the read-back value is used:
      // 999999999999999.9 reads back as 1e15 and needs the exponent form.
      const double rounded = std::fabs(back);
      EXPECT_EQ(fixed, rounded >= 0.1 && rounded < 1.0e15) << field;
      EXPECT_EQ(field[field.find_first_not_of(' ')] == '-', x < 0) << field;
      if (fixed) {
        // Fixed-form fields always end in the five trailing blanks.
        EXPECT_EQ(field.substr(20), "     ") << field;
      }
    }
  }
}

TEST(RealDigits, SixteenDigitCaseRaisesTheExponent) {
  // Just above a power of ten the estimate is one too low: 16 digits.
  const RealDigits d = real_digits(0.1000000000000009);
  EXPECT_EQ(d.count, 16);
  EXPECT_EQ(d.exponent, 0);
  EXPECT_EQ(std::string(d.digits, 16), "1000000000000009");
  // 0.5, in the same decade, keeps the usual 15 digits and the same exponent.
  const RealDigits e = real_digits(0.5);
  EXPECT_EQ(e.count, 15);
  EXPECT_EQ(e.exponent, 0);
  EXPECT_FALSE(e.zero);
}

TEST(PowerOfTen, ExactWhereExtendedHoldsItAndMonotoneBeyond) {
  ext expected = ext(1.0);
  for (int n = 0; n <= 27; ++n) {
    // 10^27 = 2^27 × 5^27, and 5^27 ≈ 7.45e18 fits the 64-bit significand, while 5^28 ≈ 3.7e19
    // does not, so exactness stops at 27.
    EXPECT_TRUE(power_of_ten(n) == expected) << n;
    expected *= ext(10.0);
  }
  // Beyond 27 only strict ordering is checked, up to the largest finite power, 10^4932.
  for (int n = 28; n < 4932; ++n) EXPECT_TRUE(power_of_ten(n) < power_of_ten(n + 1)) << n;
  std::uint16_t sign_exponent;
  std::uint64_t significand;
  // An infinity has the full exponent field and only the explicit top significand bit.
  ext_to_bits(power_of_ten(5000), &sign_exponent, &significand);
  EXPECT_EQ(sign_exponent, 0x7FFF);  // an infinity
  EXPECT_EQ(significand, 1ULL << 63);
}

// The digits as one string: count, exponent, sign, zero and the digits.
std::string digits_text(const RealDigits& d) {
  // One string per result, so a mismatch prints both sides whole.
  return std::to_string(d.count) + " E" + std::to_string(d.exponent) + (d.negative ? " -" : " +") +
         (d.zero ? " zero " : " ") + std::string(d.digits, static_cast<std::size_t>(d.count));
}

void expect_reference_digits(double x) {
  ASSERT_EQ(digits_text(real_digits(x)), digits_text(reference::real_digits(x)))
      << std::hexfloat << x;
}

// The digits of the field, formed with integer arithmetic, against the
// extended-precision scaling they replace: random doubles over the whole
// range, subnormals, short decimals (whose scaled values sit on or next to
// integers and halves), the doubles around every step of the estimate and
// around every power of ten, values that carry into a new digit, and
// integers and halves where |s| + 0.5 is exact.
TEST(RealDigits, MatchTheExtendedScalingEverywhere) {
  // A fixed seed gives the same operands on every run.
  testing_values::Random r(11);
  for (int i = 0; i < 1000000; ++i) expect_reference_digits(r.finite());
  for (int i = 0; i < 200000; ++i) expect_reference_digits(r.subnormal());
  for (int i = 0; i < 300000; ++i) expect_reference_digits(r.short_decimal());
  for (std::uint64_t step : ESTIMATE_STEPS) {
    // The window stops at bit pattern 1, so it never starts at zero and never wraps below it.
    for (std::uint64_t b = step > 200 ? step - 200 : 1; b <= step + 200; ++b) {
      expect_reference_digits(testing_values::from_bits(b));
      expect_reference_digits(-testing_values::from_bits(b));
    }
  }
  for (int m = -323; m <= 308; ++m) {
    const std::string exponent = "e" + std::to_string(m);
    // Each mantissa sits at or beside a rounding boundary in its decade; 50 neighbours are tried
    // on each side.
    for (const char* mantissa : {"1", "9.999999999999995", "9.9999999999999949", "9.99999999999999",
                                 "1.00000000000001", "5", "2.5", "0.1"}) {
      const double v = std::strtod((mantissa + exponent).c_str(), nullptr);
      double down = v, up = v;
      for (int k = 0; k < 50; ++k) {
        // At the top decades the upward walk reaches infinity, which is skipped.
        if (std::isfinite(down)) expect_reference_digits(down);
        if (std::isfinite(up)) expect_reference_digits(up);
        down = std::nextafter(down, 0.0);
        up = std::nextafter(up, INFINITY);
      }
    }
  }
  for (int i = 0; i < 200000; ++i) {
    // n + 0.5 for n of 13 to 16 digits, and its neighbours.
    const double n =
        static_cast<double>(r.below(9999999999999999ULL - 999999999999ULL) + 999999999999ULL);
    const double half = n + 0.5;
    expect_reference_digits(half);
    expect_reference_digits(std::nextafter(half, 0.0));
    expect_reference_digits(std::nextafter(half, INFINITY));
  }
}

std::string int_text(std::int32_t v) {
  char out[INT4_WIDTH];
  // The '?' fill exposes unwritten positions, and the 12-character expectations below require
  // INT4_WIDTH to be 12.
  std::memset(out, '?', sizeof out);
  format_int4(v, out);
  return std::string(out, INT4_WIDTH);
}

TEST(IntField, FreeFormatIsRightAlignedInTwelve) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "           0"},          {1, "           1"},
      {-1, "          -1"},         {7, "           7"},
      {12345, "       12345"},      {-12345, "      -12345"},
      {2147483647, "  2147483647"}, {-2147483647 - 1, " -2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(int_text(c.value), c.text) << c.value;
}

// Rebuilds the field from its parts: blanks, sign, zeros, then digits. For 7 in width 4 with 3
// digits, that is one blank, two zeros and "7", giving " 007".
std::string field_text(std::int32_t v, std::int32_t width, std::int32_t min_digits) {
  const IntField f = int_field(v, width, min_digits);
  if (f.stars) return std::string(static_cast<std::size_t>(width), '*');
  std::string s(static_cast<std::size_t>(f.blanks), ' ');
  if (f.negative) s += '-';
  s += std::string(static_cast<std::size_t>(f.zeros), '0');
  s += std::string(f.digits, static_cast<std::size_t>(f.digit_count));
  return s;
}

TEST(IntField, FixedWidthWithMinimumDigits) {
  const struct {
    std::int32_t value, width, min_digits;
    const char* text;
  } cases[] = {
      {1, 2, 1, " 1"},
      {7, 2, 1, " 7"},
      {0, 2, 1, " 0"},
      {0, 2, 0, "  "},
      {-5, 2, 1, "-5"},
      {-10, 2, 1, "**"},
      {100, 2, 1, "**"},
      {7, 4, 3, " 007"},
      {-7, 4, 3, "-007"},
      {-7, 3, 3, "***"},
      {5, 1, 2, "*"},
      {0, 0, 0, ""},
      {-2147483647 - 1, 11, 1, "-2147483648"},
      {-2147483647 - 1, 10, 1, "**********"},
      {42, 20, 12, "        000000000042"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(field_text(c.value, c.width, c.min_digits), c.text)
        << c.value << " w" << c.width << " m" << c.min_digits;
}

}  // namespace
}  // namespace valkaron::edit
