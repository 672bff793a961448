// The exponent estimate of the real field comes from the table of the
// doubles where it steps (written by tools/gen_estimate_table.py, which a
// test of its own keeps equal to its rule). These tests check the lookup
// against the steps themselves, and the fields printed next to the steps
// that show what the rule decides. No C library logarithm takes part: the
// x87's last bit differs between processors, and a verdict must not.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "textio/numbers/numbers.h"
#include "textio/numbers/estimate_table.h"

namespace valkaron::edit {
namespace {

double from_bits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

constexpr std::uint64_t LARGEST = 0x7FEFFFFFFFFFFFFFULL;

// Every double within 1e-12 (relative) of every step, and at least the
// 3000 doubles on either side (as far as the neighbouring steps),
// subnormals included: the estimate is one less below the step and the
// step's own at and above it, on both signs.
TEST(ExponentEstimate, StepsAtEveryTableDouble) {
  constexpr std::size_t COUNT = sizeof ESTIMATE_STEPS / sizeof ESTIMATE_STEPS[0];
  std::int64_t checked = 0;
  int mismatches = 0;
  std::int32_t e = LOWEST_ESTIMATE + 1;
  for (std::size_t i = 0; i < COUNT; ++i) {
    const std::uint64_t step = ESTIMATE_STEPS[i];
    const std::uint64_t below = i > 0 ? ESTIMATE_STEPS[i - 1] : 1;
    const std::uint64_t above = i + 1 < COUNT ? ESTIMATE_STEPS[i + 1] - 1 : LARGEST;
    const double x = from_bits(step);
    const std::uint64_t relative =
        static_cast<std::uint64_t>((x * 1.0e-12) / (std::nextafter(x, INFINITY) - x));
    const std::uint64_t window = relative > 3000 ? relative : 3000;
    const std::uint64_t first = step - below > window ? step - window : below;
    const std::uint64_t last = above - step > window ? step + window : above;
    for (std::uint64_t b = first; b <= last; ++b) {
      const std::int32_t want = b < step ? e - 1 : e;
      const double v = from_bits(b);
      if (exponent_estimate(v) != want || exponent_estimate(-v) != want) {
        if (++mismatches <= 10) {
          ADD_FAILURE() << std::hexfloat << v << " (bits " << std::hex << b << std::dec
                        << "): estimate " << exponent_estimate(v) << " and "
                        << exponent_estimate(-v) << ", the table says " << want;
        }
      }
      ++checked;
    }
    ++e;
  }
  EXPECT_EQ(e, HIGHEST_ESTIMATE + 1);
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(checked, 5000000);
}

// The ends of the range and the fixed points of the rule.
TEST(ExponentEstimate, EndsAndTheUnitDecade) {
  struct Case {
    double x;
    std::int32_t want;
  };
  const Case cases[] = {
      {0.0, 1},
      {1.0, 1},
      {9.999999999999998, 1},
      {10.0, 2},
      {from_bits(1), LOWEST_ESTIMATE},
      {DBL_TRUE_MIN * 2, LOWEST_ESTIMATE},
      {DBL_MAX, HIGHEST_ESTIMATE},
      {0.5, 0},
      {0.1000024, 0},
      {0.1000023, -1},
      {0.1, -1},
      {std::nextafter(0.1, 0.0), -1},
      {1.0e-5, -5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exponent_estimate(c.x), c.want) << std::hexfloat << c.x;
    EXPECT_EQ(exponent_estimate(-c.x), c.want) << std::hexfloat << -c.x;
  }
  EXPECT_EQ(exponent_estimate(-0.0), 1);
}

// Each step lies where the logarithm crosses its integer: at 10^(e-1) from
// 10 up, at 1 for the unit decade, at 10^(e-1 + 1e-5) below 1. Only the
// last bits near the crossing are the rule's to decide; a step anywhere
// else is a broken table.
TEST(ExponentEstimate, StepsLieAtTheirDecades) {
  std::int32_t e = LOWEST_ESTIMATE + 1;
  for (std::uint64_t step : ESTIMATE_STEPS) {
    const double x = from_bits(step);
    const double crossing = e >= 2   ? std::pow(10.0, e - 1)
                            : e == 1 ? 1.0
                                     : std::pow(10.0, e - 1 + 1.0e-5);
    const double slack = std::fmax(std::fabs(crossing) * 1.0e-12, 2 * DBL_TRUE_MIN);
    EXPECT_NEAR(x, crossing, slack) << "estimate " << e;
    ++e;
  }
}

std::string real_field(double x) {
  char out[REAL8_WIDTH];
  format_real8(x, out);
  return std::string(out, REAL8_WIDTH);
}

// Fields at steps where the rule decides which double steps: the three
// processors' logarithms put these steps a double apart. The field beside a
// step depends on the estimate (a value one decade too low gets 16 digits,
// of which the first 15 are shown), and these are the fields the program
// has always printed; the correctly rounded logarithm would print
// 0x013b6e66875c5ba1 as ...603D-301.
TEST(ExponentEstimate, FieldsNextToTheSteps) {
  struct Case {
    std::uint64_t bits;
    const char* field;
  };
  const Case cases[] = {
      {0x7f0d2a1be4048f8fULL, "   0.100000000000000D+305"},
      {0x7f0d2a1be4048f90ULL, "   0.100000000000000D+305"},
      {0x7f0d2a1be4048f91ULL, "   0.100000000000000D+305"},
      {0x013b6e66875c5ba1ULL, "   0.100002302611602D-301"},
      {0x013b6e66875c5ba2ULL, "   0.100002302611603D-301"},
      {0x0bd2544e5a052a72ULL, "   0.100002302611602D-250"},
      {0x0bd2544e5a052a73ULL, "   0.100002302611603D-250"},
      {0x6974e718d7d7625aULL, "   0.100000000000000D+201"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(real_field(from_bits(c.bits)), c.field) << std::hex << c.bits;
    EXPECT_EQ(real_field(-from_bits(c.bits)), std::string("  -") + (c.field + 3))
        << std::hex << c.bits;
  }
}

}  // namespace
}  // namespace valkaron::edit
