// The software extended value: the ten bytes of an x87 extended number
// held as its two fields. Its operators and conversions are defined in
// xfloat/soft.h, which is the header to include.
#pragma once

#include <concepts>
#include <cstdint>

namespace valkaron::xfloat {

struct soft_ext {
  // Explicit integer bit in bit 63, fraction in bits 0-62.
  std::uint64_t significand;
  // Sign in bit 15, exponent biased by 16383 in bits 0-14.
  std::uint16_t sign_exponent;

  // Like a built-in floating type: left uninitialised unless value- or
  // zero-initialised (then +0).
  soft_ext() = default;
  // Exact: every double, integer and special value has its extended twin.
  constexpr soft_ext(double d);
  template <std::integral I>
  requires(sizeof(I) <= 8) constexpr soft_ext(I i);

  // One rounding to nearest, ties to even.
  constexpr explicit operator double() const;

  constexpr soft_ext& operator+=(soft_ext b);
  constexpr soft_ext& operator-=(soft_ext b);
  constexpr soft_ext& operator*=(soft_ext b);
  constexpr soft_ext& operator/=(soft_ext b);
};

}  // namespace valkaron::xfloat
