// The integer re-expressions of the extended arithmetic (decimal_scaling.h) against
// the extended type itself: the table of powers of ten against the
// repeated squaring, and each scaling function against its extended
// expression on millions of operands, bit for bit. On the hardware build
// the extended type is the x87's, on the software build the software one.
#include "textio/numbers/decimal_scaling.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/textio/random_values.h"
#include "tests/textio/reference.h"
#include "textio/numbers/numbers.h"

namespace valkaron::edit {
namespace {

using testing_values::bits_of;
using testing_values::from_bits;
using testing_values::Random;
using reference::power_of_ten;

// The significand of the extended result's rounding to a double falls on
// a tie: its 11 lowest bits are 10000000000.
bool tie_for_double(ext r) {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
  ext_to_bits(r, &sign_exponent, &significand);
  return (significand & 0x7FF) == 0x400;
}

TEST(PowerTable, HoldsWhatRepeatedSquaringGives) {
  for (std::int32_t n = 0; n <= 9000; ++n) {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    ext_to_bits(power_of_ten(n), &sign_exponent, &significand);
    const exact::Power p = exact::power(n);
    if (!p.finite) {
      ASSERT_EQ(sign_exponent, 0x7FFF) << n;  // an infinity
      ASSERT_EQ(significand, exact::TOP_BIT) << n;
      continue;
    }
    ASSERT_EQ(significand, p.value.significand) << n;
    ASSERT_EQ(sign_exponent, p.value.exponent + 63 + 16383) << n;
    if (n < exact::POWER_TABLE_SIZE) {
      ASSERT_EQ(exact::POWERS.value[n].significand, significand) << n;
      ASSERT_EQ(exact::POWERS.value[n].exponent, p.value.exponent) << n;
    }
  }
  // The last finite power is 10^4932.
  EXPECT_TRUE(exact::power(4932).finite);
  EXPECT_FALSE(exact::power(4933).finite);
}

void expect_same(double got, double want, const char* what, double x, std::int32_t n) {
  ASSERT_EQ(bits_of(got), bits_of(want))
      << what << " of " << std::hexfloat << x << " and " << std::dec << n << ": " << std::hexfloat
      << got << " instead of " << want;
}

// Operands of every kind: random bits anywhere in the range, subnormals,
// short decimals, the largest doubles; powers inside and beyond the table.
double operand(Random* r) {
  switch (r->below(8)) {
    case 0:
      return r->subnormal();
    case 1:
      return r->short_decimal();
    case 2:
      return r->signed_unit() * DBL_MAX;
    default:
      return r->finite();
  }
}

std::int32_t power(Random* r) {
  const std::uint64_t kind = r->below(16);
  if (kind == 0) return static_cast<std::int32_t>(r->below(9000));
  if (kind == 1) return 390 + static_cast<std::int32_t>(r->below(20));  // the table's edge
  return static_cast<std::int32_t>(r->below(700));
}

TEST(Scaling, ProductByAPowerOfTenMatchesTheExtendedProduct) {
  Random r(1);
  int ties = 0;
  for (int i = 0; i < 2000000; ++i) {
    const double x = operand(&r);
    const std::int32_t n = power(&r);
    if (x == 0.0) continue;
    const ext exact_product = ext(x) * power_of_ten(n);
    ties += tie_for_double(exact_product);
    expect_same(times_power_of_ten(x, n), static_cast<double>(exact_product), "product", x, n);
  }
  EXPECT_GT(ties, 200);  // the double roundings that decide on a tie were met
}

TEST(Scaling, QuotientByAPowerOfTenMatchesTheExtendedQuotient) {
  Random r(2);
  int ties = 0;
  for (int i = 0; i < 2000000; ++i) {
    const double x = operand(&r);
    const std::int32_t n = power(&r);
    if (x == 0.0) continue;
    const ext exact_quotient = ext(x) / power_of_ten(n);
    ties += tie_for_double(exact_quotient);
    expect_same(over_power_of_ten(x, n), static_cast<double>(exact_quotient), "quotient", x, n);
  }
  EXPECT_GT(ties, 200);
}

// Quotients whose results round to subnormal doubles and to zero, and
// products that overflow: the conversion's edges.
TEST(Scaling, ResultsAtTheEndsOfTheDoubleRange) {
  Random r(3);
  for (int i = 0; i < 500000; ++i) {
    const double x = r.finite_between(-30, 30);
    const std::int32_t n = 280 + static_cast<std::int32_t>(r.below(80));
    expect_same(over_power_of_ten(x, n), reference::over_power_of_ten(x, n), "quotient", x, n);
    expect_same(times_power_of_ten(x, n), reference::times_power_of_ten(x, n), "product", x, n);
  }
}

TEST(Scaling, ProductOfTwoDoublesMatchesTheExtendedProduct) {
  Random r(4);
  for (int i = 0; i < 1000000; ++i) {
    const double x = operand(&r);
    const double y = i % 2 == 0 ? 1.0e307 : operand(&r);
    if (x == 0.0 || y == 0.0) continue;
    expect_same(times_double(x, y), reference::times_double(x, y), "product", x, 0);
  }
}

// The digit step past 2^53: v = m 2^t with a 53-bit m; every pattern of the
// bits that the two roundings drop comes up.
TEST(Scaling, DigitStepMatchesTheExtendedSum) {
  Random r(5);
  int ties = 0;
  for (int i = 0; i < 4000000; ++i) {
    const std::uint64_t m = (1ULL << 52) | (r.next() >> 12);
    const int t = 1 + static_cast<int>(r.below(60));
    const double v = std::ldexp(static_cast<double>(m), t);
    const std::uint32_t d = static_cast<std::uint32_t>(r.below(10));
    const ext sum = ext(10.0) * ext(v) + ext(static_cast<std::int32_t>(d));
    ties += tie_for_double(sum);
    expect_same(ten_times_plus(v, d), static_cast<double>(sum), "digit step", v,
                static_cast<std::int32_t>(d));
  }
  EXPECT_GT(ties, 1000);
}

}  // namespace
}  // namespace valkaron::edit
