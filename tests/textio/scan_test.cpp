// Free-format real input fields, characters to value: the scanner's steps,
// its failure statuses, repeat counts and the digit by digit conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "tests/textio/random_values.h"
#include "tests/textio/reference.h"
#include "textio/numbers/numbers.h"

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
    {"1e400", HUGE_VAL, 5},
    {"-1e400", -HUGE_VAL, 6},
    {"1e-400", 0.0, 6},
    {"1e99999999999999", HUGE_VAL, 16},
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

std::string random_digits(testing_values::Random* r, int count) {
  std::string s;
  for (int k = 0; k < count; ++k) s += static_cast<char>('0' + r->below(10));
  return s;
}

// Feeding a run of characters at once must take the same steps as feeding
// them one by one, leaving the scanner in the same state, wherever the
// runs are cut.
bool same_scanner(const RealScan& a, const RealScan& b) {
  return a.state == b.state && a.allow_repeat == b.allow_repeat && a.digit_run == b.digit_run &&
         a.long_run == b.long_run && a.negative == b.negative && a.any_digit == b.any_digit &&
         a.exponent_negative == b.exponent_negative && a.mantissa.big == b.mantissa.big &&
         a.chars == b.chars && a.fraction_digits == b.fraction_digits && a.exponent == b.exponent &&
         a.repeat == b.repeat && a.mantissa.exact == b.mantissa.exact &&
         testing_values::bits_of(a.mantissa.rounded) ==
             testing_values::bits_of(b.mantissa.rounded) &&
         a.status == b.status;
}

std::string describe(const RealScan& s) {
  return "state " + std::to_string(s.state) + " chars " + std::to_string(s.chars) + " fraction " +
         std::to_string(s.fraction_digits) + " exponent " + std::to_string(s.exponent) + " exact " +
         std::to_string(s.mantissa.exact) + " big " + std::to_string(s.mantissa.big) + " status " +
         std::to_string(s.status) + " repeat " + std::to_string(s.repeat);
}

void expect_same_steps(const std::string& text, bool allow_repeat, testing_values::Random* r) {
  const std::int32_t length = static_cast<std::int32_t>(text.size());
  RealScan one;
  scan_start(&one, allow_repeat);
  ScanStep step_one = ScanStep::More;
  std::int32_t fed_one = 0;
  while (fed_one < length && step_one == ScanStep::More)
    step_one = scan_step(&one, text.data()[fed_one++]);

  // The same text in runs of random lengths, the first few characters
  // sometimes one by one.
  RealScan runs;
  scan_start(&runs, allow_repeat);
  ScanStep step_runs = ScanStep::More;
  std::int32_t fed_runs = 0;
  const std::int32_t singles = r->coin() ? 0 : static_cast<std::int32_t>(r->below(4));
  while (fed_runs < length && fed_runs < singles && step_runs == ScanStep::More) {
    step_runs = scan_step(&runs, text.data()[fed_runs++]);
  }
  while (fed_runs < length && step_runs == ScanStep::More) {
    const std::int32_t left = length - fed_runs;
    const std::int32_t run =
        r->coin() ? left
                  : 1 + static_cast<std::int32_t>(r->below(static_cast<std::uint64_t>(left)));
    std::int32_t fed = -1;
    step_runs = scan_chars(&runs, text.data() + fed_runs, run, &fed);
    ASSERT_GE(fed, step_runs == ScanStep::More ? run : 1) << text;
    ASSERT_LE(fed, run) << text;
    fed_runs += fed;
  }
  ASSERT_EQ(step_runs, step_one) << '"' << text << '"';
  ASSERT_EQ(fed_runs, fed_one) << '"' << text << '"';
  ASSERT_TRUE(same_scanner(runs, one))
      << '"' << text << "\": " << describe(runs) << " instead of " << describe(one);
  if (step_one == ScanStep::Done) {
    ASSERT_EQ(testing_values::bits_of(scan_value(&runs)), testing_values::bits_of(scan_value(&one)))
        << text;
  }
}

TEST(ScanRuns, TakeTheSameStepsAsSingleCharacters) {
  testing_values::Random r(31);
  // Characters of every kind a field can meet, digits the most.
  const std::string alphabet = "0123456789012345678901234567890123456789.+-eEdD*, /\tx";
  for (int i = 0; i < 300000; ++i) {
    std::string text;
    const int length = static_cast<int>(r.below(40));
    for (int k = 0; k < length; ++k) text += alphabet[r.below(alphabet.size())];
    expect_same_steps(text, r.coin(), &r);
  }
  // Fields of the common form, whole or cut short, with an odd character
  // put in somewhere now and then; long digit runs near the mantissa's
  // limit, with and without a repeat star.
  for (int i = 0; i < 300000; ++i) {
    std::string text = r.coin() ? "-" : "";
    text += random_digits(&r, 1 + static_cast<int>(r.below(20)));
    if (r.coin()) text += "." + random_digits(&r, static_cast<int>(r.below(20)));
    if (r.coin()) {
      text += "eEdD+-"[r.below(6)];
      if (r.coin()) text += "+-"[r.below(2)];
      text += random_digits(&r, static_cast<int>(r.below(9)));
    }
    text += " ,/\t*"[r.below(5)];
    if (r.below(4) == 0)
      text.insert(r.below(text.size() + 1), 1, alphabet[r.below(alphabet.size())]);
    if (r.below(4) == 0) text.resize(r.below(text.size() + 1));
    expect_same_steps(text, r.coin(), &r);
  }
  for (int i = 0; i < 50000; ++i) {
    std::string text = random_digits(&r, 25 + static_cast<int>(r.below(15)));
    if (r.below(4) == 0) std::fill_n(text.begin(), r.below(text.size()), '0');
    text += "* ."[r.below(3)];
    text += random_digits(&r, static_cast<int>(r.below(5)));
    text += ' ';
    expect_same_steps(text, r.coin(), &r);
  }
}

// A field built from its parts, for the conversion tests.
struct Field {
  bool negative;
  std::string digits;  // of the mantissa: at most 30 with the sign
  int point;           // digits before the point; -1 for none
  int exponent;
  char letter;  // 'e', 'E', 'd', 'D', or 0 for a bare sign (1.5+3)
};

std::string text_of(const Field& f) {
  std::string t = f.negative ? "-" : "";
  if (f.point < 0) {
    t += f.digits;
  } else {
    t += f.digits.substr(0, static_cast<std::size_t>(f.point)) + "." +
         f.digits.substr(static_cast<std::size_t>(f.point));
  }
  if (f.letter != 0) {
    t += f.letter + std::to_string(f.exponent);
  } else if (f.exponent != 0) {
    t += (f.exponent > 0 ? "+" : "") + std::to_string(f.exponent);
  }
  return t;
}

// The value through the scanner against the extended-precision conversion
// it replaces, bit for bit. The reference takes the exponent as written;
// the scanner holds exponents beyond 100000 at that, which must not matter.
void expect_reference_value(const Field& f) {
  const std::string text = text_of(f);
  const Outcome o = scan(text, false);
  ASSERT_EQ(o.step, ScanStep::Done) << text;
  const int count = static_cast<int>(f.digits.size());
  const int fraction = f.point < 0 ? 0 : count - f.point;
  const double expected =
      reference::convert_real(f.digits.c_str(), count, f.negative, fraction - f.exponent);
  ASSERT_EQ(testing_values::bits_of(o.value), testing_values::bits_of(expected))
      << text << ": " << std::hexfloat << o.value << " instead of " << expected;
}

// A field with the given digits, a random sign (none with 30 digits), point
// and exponent letter.
Field random_layout(testing_values::Random* r, std::string digits, int exponent) {
  Field f;
  f.negative = digits.size() < 30 && r->coin();
  f.point = r->below(4) == 0 ? -1 : static_cast<int>(r->below(digits.size() + 1));
  f.digits = std::move(digits);
  f.exponent = exponent;
  f.letter = "eEdD\0"[r->below(5)];
  return f;
}

// Random fields: 1 to 30 digits, any point, exponents over the whole range.
TEST(ScanConversion, MatchesTheExtendedConversionOnRandomFields) {
  testing_values::Random r(21);
  for (int i = 0; i < 1000000; ++i) {
    const int count = 1 + static_cast<int>(r.below(30));
    const int exponent = static_cast<int>(r.below(701)) - 350;
    expect_reference_value(random_layout(&r, random_digits(&r, count), exponent));
  }
}

// Mantissas of the full 30 characters (29 digits and a sign, or 30 digits,
// leading zeros among them), and integers that pass 2^53 digit by digit.
TEST(ScanConversion, MatchesOnFullLengthMantissas) {
  testing_values::Random r(22);
  for (int i = 0; i < 300000; ++i) {
    std::string digits = random_digits(&r, 30);
    if (r.below(8) == 0) std::fill_n(digits.begin(), r.below(20), '0');
    if (r.coin()) digits.pop_back();
    const int exponent = static_cast<int>(r.below(801)) - 400;
    expect_reference_value(random_layout(&r, digits, exponent));
    expect_reference_value({digits.size() < 30 && r.coin(), digits, -1, 0, 0});
  }
}

std::string decimal(testing_values::Random::u128 v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

// Halfway cases: the midpoints between neighbouring doubles whose decimal
// expansion has at most 30 digits (those of magnitude 2^34 to 2^99), with
// trailing zeros, and the decimals just below and above them.
TEST(ScanConversion, MatchesOnHalfwayCases) {
  using u128 = testing_values::Random::u128;
  testing_values::Random r(23);
  int tested = 0;
  for (int i = 0; i < 100000; ++i) {
    const int e = 34 + static_cast<int>(r.below(65));  // the double lies in [2^e, 2^(e+1))
    const u128 odd = ((static_cast<u128>(1ULL << 52 | (r.next() >> 12))) << 1) | 1;
    // midpoint = odd 2^(e-53) = digits / 10^fraction
    u128 m;
    int fraction = 0;
    if (e >= 53) {
      m = odd << (e - 53);
    } else {
      m = odd;
      for (int k = 0; k < 53 - e; ++k) m *= 5;
      fraction = 53 - e;
    }
    // The midpoint, with a trailing zero, and the decimals one unit of a
    // further digit below and above it.
    const struct {
      u128 value;
      int fraction;
    } forms[] = {{m, fraction},
                 {m * 10, fraction + 1},
                 {m * 10 - 1, fraction + 1},
                 {m * 10 + 1, fraction + 1}};
    for (const auto& form : forms) {
      const std::string d = decimal(form.value);
      const int count = static_cast<int>(d.size());
      if (count > 30) continue;
      // The point where it belongs, or moved and made up for by the
      // exponent; or no point and the exponent alone.
      const int shift = static_cast<int>(r.below(7)) - 3;
      const int point = count - form.fraction + shift;
      if (point >= 0 && point <= count) {
        expect_reference_value({count < 30 && r.coin(), d, point, -shift, 'e'});
      }
      expect_reference_value({false, d, -1, -form.fraction, 'D'});
      ++tested;
    }
  }
  EXPECT_GT(tested, 100000);
}

// Exponents at the ends of the range: results near the largest double and
// among the subnormals, powers at the table's edge and past the extended
// range, exponents held at the limit; and the decimals next to every power
// of ten.
TEST(ScanConversion, MatchesAtTheEndsOfTheRangeAndNextToPowersOfTen) {
  testing_values::Random r(24);
  for (int i = 0; i < 300000; ++i) {
    const int count = 1 + static_cast<int>(r.below(30));
    std::string digits = random_digits(&r, count);
    digits[0] = static_cast<char>('1' + r.below(9));
    int exponent;
    switch (r.below(6)) {
      case 0:  // near the largest double
        exponent = 300 + static_cast<int>(r.below(12)) - count;
        break;
      case 1:  // subnormal results and their underflow to zero
        exponent = -300 - static_cast<int>(r.below(30)) - count;
        break;
      case 2:  // powers beyond the table of the scaling
        exponent = (r.coin() ? 1 : -1) * (390 + static_cast<int>(r.below(20)));
        break;
      case 3:  // powers beyond the extended range
        exponent = (r.coin() ? 1 : -1) * (4925 + static_cast<int>(r.below(16)));
        break;
      case 4:  // exponents the scanner holds at its limit
        exponent = (r.coin() ? 1 : -1) * (99990 + static_cast<int>(r.below(30)));
        break;
      default:
        exponent = (r.coin() ? 1 : -1) * static_cast<int>(r.below(1000000));
        break;
    }
    expect_reference_value(random_layout(&r, digits, exponent));
  }
  const char* const edges[] = {"17976931348623157", "17976931348623158", "17976931348623159",
                               "49406564584124654", "24703282292062327", "24703282292062328",
                               "22250738585072011", "22250738585072014", "22250738585072009"};
  for (const char* edge : edges) {
    for (int extra = 0; extra <= 13; ++extra) {
      std::string digits = edge + std::string(static_cast<std::size_t>(extra), '0');
      for (int last = 0; last <= 9; ++last) {
        digits.back() = static_cast<char>('0' + last);
        const int magnitude = edge[0] == '1' ? 308 : edge[0] == '2' && edge[1] == '2' ? -308 : -324;
        const int exponent = magnitude - (static_cast<int>(digits.size()) - 1);
        expect_reference_value({false, digits, -1, exponent, 'e'});
        expect_reference_value({digits.size() < 30, digits, 1, magnitude, 'd'});
      }
    }
  }
  for (int n = -340; n <= 320; ++n) {
    for (const char* digits :
         {"1", "9999999999999999", "99999999999999999", "999999999999999999999999999999",
          "10000000000000001", "100000000000000000000000000001", "999999999999999949"}) {
      const int count = static_cast<int>(std::strlen(digits));
      expect_reference_value({false, digits, 1, n, 'E'});
      expect_reference_value({count < 30, digits, -1, n - count, 'e'});
    }
  }
}

TEST(ScanConversion, ExactForValuesThatAreExactInBothSteps) {
  // Integers below 2^53 and powers of ten up to 10^22 are exact, so these
  // need no rounding at all; past 2^53 each digit rounds: 2^53 + 1 rounds
  // to even.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"9007199254740991", 9007199254740991.0}, {"-1.5", -1.5}, {"1e22", 1.0e22}, {"0.5", 0.5},
      {"9007199254740993", 9007199254740992.0},
  };
  for (const auto& c : cases) {
    const Outcome o = scan(c.text, false);
    ASSERT_EQ(o.step, ScanStep::Done) << c.text;
    EXPECT_EQ(o.value, c.value) << c.text;
  }
}

}  // namespace
}  // namespace valkaron::edit
