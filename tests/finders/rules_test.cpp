// The shared test predicates of the finders.
#include "finders/rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace valkaron {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// The smallest subnormal: not zero for is_zero, and its square would underflow in the sign test.
constexpr double tiny = std::numeric_limits<double>::denorm_min();

TEST(Rules, BelowCountsNaNAsTrue) {
  // `below` is strict less-than, true when either side is NaN; -inf is below 1, inf is not.
  struct {
    double a, b;
    bool expected;
  } const cases[] = {{1.0, 2.0, true}, {2.0, 1.0, false}, {1.0, 1.0, false}, {nan, 1.0, true},
                     {1.0, nan, true}, {nan, nan, true},  {inf, 1.0, false}, {-inf, 1.0, true}};
  for (const auto& c : cases) EXPECT_EQ(rules::below(c.a, c.b), c.expected) << c.a << " < " << c.b;
}

TEST(Rules, IsZeroCountsNaNAsZero) {
  // Both signed zeros and NaN count as zero; the smallest subnormal and infinity do not.
  struct {
    double v;
    bool expected;
  } const cases[] = {{0.0, true}, {-0.0, true}, {nan, true}, {tiny, false}, {-tiny, false}, {inf, false}};
  for (const auto& c : cases) EXPECT_EQ(rules::is_zero(c.v), c.expected) << c.v;
}

// The product of the sign test never underflows, and NaN counts as false.
TEST(Rules, OppositeSigns) {
  struct {
    // A zero of either sign against a nonzero is false; tiny against -tiny is true although their
    // product underflows.
    double a, b;
    bool expected;
  } const cases[] = {{1.0, -1.0, true},  {-2.0, 3.0, true}, {1.0, 1.0, false}, {-1.0, -1.0, false},
                     {0.0, -1.0, false}, {-0.0, 1.0, false}, {tiny, -tiny, true}, {-1e-300, 1e-300, true},
                     {1e300, -1e300, true}, {nan, -1.0, false}, {-1.0, nan, false}};
  for (const auto& c : cases) EXPECT_EQ(rules::opposite_signs(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

// The limit test also holds where a 4-byte counter cannot count further.
TEST(Rules, LimitReached) {
  // Cases (1,0) true and (1,1) false show a strict greater-than; (top, top) also holds, and (1,
  // bottom) holds with the lowest limit.
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
  struct {
    std::int32_t counter, maxits;
    bool expected;
  } const cases[] = {{1, 0, true},          {1, 1, false},       {2, 1, true},           {1001, 1000, true},
                     {1000, 1000, false},   {1, bottom, true},   {top - 1, top, false},  {top, top, true}};
  for (const auto& c : cases)
    EXPECT_EQ(rules::limit_reached(c.counter, c.maxits), c.expected) << c.counter << " > " << c.maxits;
}

}  // namespace
}  // namespace valkaron
