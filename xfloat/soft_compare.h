// Comparisons of software extended values. A NaN or an unsupported
// encoding on either side leaves the pair unordered (every comparison
// false but !=); -0 equals +0; a pseudo-denormal equals the normal number
// it stands for.
#pragma once

#include <cstdint>

#include "xfloat/soft_fields.h"
#include "xfloat/soft_type.h"

namespace valkaron::xfloat::detail {

// The magnitude as an integer that orders like the value (exponent field
// above significand); not ordered for a NaN or an unsupported encoding.
struct magnitude_key {
  bool ordered;
  u128 key;
};

constexpr magnitude_key key_of(soft_ext a) {
  std::int32_t e = exponent_of(a);
  const std::uint64_t s = a.significand;
  if (e == EXP_MAX) {
    if (s != INTEGER_BIT) return {false, 0};  // NaN or unsupported
  } else if (e == 0) {
    if ((s >> 63) != 0) e = 1;  // pseudo-denormal
  } else if ((s >> 63) == 0) {
    return {false, 0};  // unnormal
  }
  return {true, (static_cast<u128>(e) << 64) | s};
}

constexpr bool equal(soft_ext a, soft_ext b) {
  const magnitude_key ka = key_of(a);
  const magnitude_key kb = key_of(b);
  if (!ka.ordered || !kb.ordered || ka.key != kb.key) return false;
  return sign_of(a) == sign_of(b) || ka.key == 0;
}

// a < b, or a <= b when or_equal.
constexpr bool less(soft_ext a, soft_ext b, bool or_equal) {
  const magnitude_key ka = key_of(a);
  const magnitude_key kb = key_of(b);
  if (!ka.ordered || !kb.ordered) return false;
  const bool sa = sign_of(a);
  const bool sb = sign_of(b);
  if (ka.key == kb.key && (sa == sb || ka.key == 0)) return or_equal;
  if (sa != sb) return sa;
  return sa ? ka.key > kb.key : ka.key < kb.key;
}

}  // namespace valkaron::xfloat::detail
