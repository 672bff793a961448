// The extended type as the rest of the program uses it: the software type
// in ordinary mixed expressions with doubles and integers, and the
// functions of xfloat/xfloat.h on whichever type this build chose.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "xfloat/soft.h"
#include "xfloat/xfloat.h"

namespace valkaron {
namespace {

using xfloat::soft_ext;

static_assert(std::is_trivially_copyable_v<soft_ext>);
static_assert(!std::is_convertible_v<soft_ext, double>, "to double only by an explicit cast");

double d(soft_ext x) {
  return static_cast<double>(x);
}

TEST(SoftDropIn, MixedExpressions) {
  soft_ext x = 3;
  const soft_ext half = 0.5;
  EXPECT_EQ(d(x * 0.5), 1.5);
  EXPECT_EQ(d(0.5 * x), 1.5);
  EXPECT_EQ(d(x + 1), 4.0);
  EXPECT_EQ(d(1 - x), -2.0);
  EXPECT_EQ(d(-x / 2), -1.5);
  x += half;
  x -= 1;
  x *= 4;
  x /= 5;
  EXPECT_EQ(d(x), 2.0);
  EXPECT_TRUE(x == 2 && 2.0 == x && x != 2.5);
  EXPECT_TRUE(x < 2.5 && 1 <= x && x > -1 && x >= 2.0);
  EXPECT_FALSE(x < 2 || x > 2);
}

TEST(SoftDropIn, HoldsMoreThanADouble) {
  // A 64-bit integer and a sum below double's last place are exact.
  const soft_ext big = std::uint64_t{0xFFFFFFFFFFFFFFFFu};
  EXPECT_EQ(big.significand, 0xFFFFFFFFFFFFFFFFu);
  EXPECT_EQ(big - 0xFFFFFFFFFFFFF800u, 0x7FF);
  const soft_ext tiny = 0x1p-60;
  EXPECT_TRUE((1 + tiny) - 1 == tiny);
  // The double rounding of the sum gives 1 again.
  EXPECT_EQ(d(1 + tiny), 1.0);
}

TEST(ExtInterface, BitsPowersOfTwoAndHelpers) {
  std::uint16_t se = 0;
  std::uint64_t sig = 0;
  ext_to_bits(ext_pow2(-16382), &se, &sig);
  EXPECT_EQ(se, 0x0001);
  EXPECT_EQ(sig, 0x8000000000000000u);
  ext_to_bits(ext_pow2(16383) * 2, &se, &sig);  // overflow to +inf
  EXPECT_EQ(se, 0x7FFF);
  EXPECT_EQ(sig, 0x8000000000000000u);
  EXPECT_TRUE(ext_pow2(0) == 1);
  EXPECT_TRUE(ext_from_bits(0xC000, 0xC000000000000000u) == -3);
  ext_to_bits(ext_sqrt(ext(2)), &se, &sig);
  EXPECT_EQ(sig, 0xB504F333F9DE6484u);
  EXPECT_EQ(ext_trunc_i32(ext(-2.75)), -2);
  EXPECT_TRUE(ext_fabs(ext(-2)) == 2);
}

}  // namespace
}  // namespace valkaron
