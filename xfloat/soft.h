// The software extended type: the x87 extended format (64-bit significand
// with explicit integer bit, 15-bit exponent) computed with integers only,
// giving the bits the x87 gives with 64-bit precision control, rounding to
// nearest with ties to even and every exception masked.
//
// - + - * / and sqrt are correctly rounded, with gradual underflow through
//   the denormals and overflow to infinity; x - x is +0.
// - Invalid operations (inf - inf, 0 x inf, 0 / 0, inf / inf, sqrt of a
//   negative number) give the default NaN, the negative quiet NaN with an
//   empty payload; x / 0 gives an infinity.
// - A NaN operand comes out quiet. Of two NaNs a quiet one beats a
//   signalling one, then the larger significand wins, then the positive
//   sign.
// - Unnormals, pseudo-infinities and pseudo-NaNs (which arithmetic never
//   produces) give the default NaN as operands and compare unordered;
//   pseudo-denormals are read as the normal numbers they stand for.
//
// Everything is constexpr and inline; nothing here uses long double.
#pragma once

#include <concepts>
#include <cstdint>

#include "xfloat/soft_add.h"
#include "xfloat/soft_compare.h"
#include "xfloat/soft_convert.h"
#include "xfloat/soft_div.h"
#include "xfloat/soft_fields.h"
#include "xfloat/soft_mul.h"
#include "xfloat/soft_sqrt.h"
#include "xfloat/soft_type.h"

namespace valkaron::xfloat {

[[gnu::always_inline]] constexpr soft_ext::soft_ext(double d) : soft_ext(detail::from_double(d)) {}

template <std::integral I>
requires(sizeof(I) <= 8) constexpr soft_ext::soft_ext(I i) : soft_ext() {
  const bool negative = i < 0;
  const std::uint64_t u = static_cast<std::uint64_t>(i);
  *this = detail::from_magnitude(negative, negative ? 0 - u : u);
}

[[gnu::always_inline]] constexpr soft_ext::operator double() const {
  return detail::to_double(*this);
}

[[gnu::always_inline]] constexpr soft_ext operator+(soft_ext a, soft_ext b) {
  return detail::add(a, b, false);
}
[[gnu::always_inline]] constexpr soft_ext operator-(soft_ext a, soft_ext b) {
  return detail::add(a, b, true);
}
[[gnu::always_inline]] constexpr soft_ext operator*(soft_ext a, soft_ext b) {
  return detail::mul(a, b);
}
[[gnu::always_inline]] constexpr soft_ext operator/(soft_ext a, soft_ext b) {
  return detail::div(a, b);
}

// Flips the sign of any encoding, NaNs included.
[[gnu::always_inline]] constexpr soft_ext operator-(soft_ext a) {
  a.sign_exponent = static_cast<std::uint16_t>(a.sign_exponent ^ 0x8000);
  return a;
}

[[gnu::always_inline]] constexpr soft_ext& soft_ext::operator+=(soft_ext b) {
  return *this = *this + b;
}
[[gnu::always_inline]] constexpr soft_ext& soft_ext::operator-=(soft_ext b) {
  return *this = *this - b;
}
[[gnu::always_inline]] constexpr soft_ext& soft_ext::operator*=(soft_ext b) {
  return *this = *this * b;
}
[[gnu::always_inline]] constexpr soft_ext& soft_ext::operator/=(soft_ext b) {
  return *this = *this / b;
}

[[gnu::always_inline]] constexpr bool operator==(soft_ext a, soft_ext b) {
  return detail::equal(a, b);
}
[[gnu::always_inline]] constexpr bool operator!=(soft_ext a, soft_ext b) {
  return !detail::equal(a, b);
}
[[gnu::always_inline]] constexpr bool operator<(soft_ext a, soft_ext b) {
  return detail::less(a, b, false);
}
[[gnu::always_inline]] constexpr bool operator<=(soft_ext a, soft_ext b) {
  return detail::less(a, b, true);
}
[[gnu::always_inline]] constexpr bool operator>(soft_ext a, soft_ext b) {
  return detail::less(b, a, false);
}
[[gnu::always_inline]] constexpr bool operator>=(soft_ext a, soft_ext b) {
  return detail::less(b, a, true);
}

// |a|: clears the sign of any encoding, NaNs included.
[[gnu::always_inline]] constexpr soft_ext soft_fabs(soft_ext a) {
  a.sign_exponent = static_cast<std::uint16_t>(a.sign_exponent & 0x7FFF);
  return a;
}

[[gnu::always_inline]] constexpr soft_ext soft_sqrt(soft_ext a) {
  return detail::sqrt(a);
}

// Truncation toward zero; INT32_MIN (the x87's "integer indefinite") for a
// value outside the range of a 32-bit integer, an infinity or a NaN.
constexpr std::int32_t soft_trunc_i32(soft_ext a) {
  return detail::trunc_i32(a);
}

// The value with the given fields, taken as they are.
constexpr soft_ext soft_from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  soft_ext r{};
  r.significand = significand;
  r.sign_exponent = sign_exponent;
  return r;
}

}  // namespace valkaron::xfloat
