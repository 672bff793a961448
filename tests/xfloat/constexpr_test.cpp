// The software type in constant expressions: constants built from doubles
// and integers, arithmetic, conversion and square root all evaluate at
// compile time, and give the bits the same operations give at run time
// (the square root takes a path of its own at compile time).
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "xfloat/soft.h"

namespace valkaron::xfloat {
namespace {

constexpr soft_ext SPLITTER = 4294967297.0;  // 2^32 + 1
static_assert(SPLITTER.sign_exponent == 0x401F && SPLITTER.significand == 0x8000000080000000u);

constexpr soft_ext THIRD = soft_ext(1) / 3;
static_assert(THIRD.sign_exponent == 0x3FFD && THIRD.significand == 0xAAAAAAAAAAAAAAABu);
static_assert(static_cast<double>(THIRD) == 1.0 / 3.0);

// The double 0.1 times 10 is exact in the extended type: 1 + 2^-54.
static_assert(soft_ext(0.1) * 10 - 1 == 0x1p-54);
static_assert(soft_sqrt(soft_ext(2)).significand == 0xB504F333F9DE6484u);
static_assert(soft_trunc_i32(soft_ext(-7.9)) == -7);

// Radicands across the whole range: a few edges, then a reproducible
// sequence of significands and exponents.
constexpr std::size_t COUNT = 96;
constexpr std::array<soft_ext, COUNT> RADICANDS = [] {
  std::array<soft_ext, COUNT> r{};
  r[0] = soft_from_bits(0x0000, 1);
  r[1] = soft_from_bits(0x7FFE, ~std::uint64_t{0});
  r[2] = soft_from_bits(0x3FFF, ~std::uint64_t{0});
  r[3] = soft_from_bits(0x4000, 0x8000000000000001u);
  r[4] = soft_from_bits(0x0000, 0x7FFFFFFFFFFFFFFFu);
  std::uint64_t state = 12345;
  for (std::size_t i = 5; i < COUNT; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const std::uint64_t sig = state | 0x8000000000000000u;
    const auto exponent = static_cast<std::uint16_t>(1 + (state >> 49) % 0x7FFE);
    r[i] = soft_from_bits(exponent, sig);
  }
  return r;
}();

constexpr std::array<soft_ext, COUNT> ROOTS = [] {
  std::array<soft_ext, COUNT> r{};
  for (std::size_t i = 0; i < COUNT; ++i) r[i] = soft_sqrt(RADICANDS[i]);
  return r;
}();

TEST(Constexpr, SquareRootsAgreeWithRunTime) {
  for (std::size_t i = 0; i < COUNT; ++i) {
    const soft_ext x = RADICANDS[i];  // a run-time value from here on
    const soft_ext root = soft_sqrt(x);
    EXPECT_EQ(root.sign_exponent, ROOTS[i].sign_exponent) << i;
    EXPECT_EQ(root.significand, ROOTS[i].significand) << i;
  }
}

}  // namespace
}  // namespace valkaron::xfloat
