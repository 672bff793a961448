// Unsigned integers of a fixed width (640 bits) for the exact checks of
// the roots: built from 64-bit values by shifts, sums, differences and
// products, compared exactly. Limbs of 32 bits with 64-bit products, so
// no wider integer type is needed. A result that would not fit is cut to
// the width; the callers stay far below it.
#pragma once

#include <cstdint>

namespace valkaron::xmath {

struct WideUint {
  static constexpr int limbs = 20;
  std::uint32_t w[limbs];  // least significant first
};

inline WideUint wide(std::uint64_t v) {
  WideUint r{};
  r.w[0] = static_cast<std::uint32_t>(v);
  r.w[1] = static_cast<std::uint32_t>(v >> 32);
  return r;
}

// a * 2^n for n >= 0.
inline WideUint shl(const WideUint& a, int n) {
  WideUint r{};
  const int whole = n / 32, part = n % 32;
  for (int i = WideUint::limbs - 1; i >= whole; --i) {
    std::uint64_t v = static_cast<std::uint64_t>(a.w[i - whole]) << part;
    if (part != 0 && i - whole - 1 >= 0) v |= a.w[i - whole - 1] >> (32 - part);
    r.w[i] = static_cast<std::uint32_t>(v);
  }
  return r;
}

inline WideUint operator+(const WideUint& a, const WideUint& b) {
  WideUint r{};
  std::uint64_t carry = 0;
  for (int i = 0; i < WideUint::limbs; ++i) {
    carry += static_cast<std::uint64_t>(a.w[i]) + b.w[i];
    r.w[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  return r;
}

// a - b for a >= b.
inline WideUint operator-(const WideUint& a, const WideUint& b) {
  WideUint r{};
  std::uint64_t borrow = 0;
  for (int i = 0; i < WideUint::limbs; ++i) {
    const std::uint64_t v = static_cast<std::uint64_t>(a.w[i]) - b.w[i] - borrow;
    r.w[i] = static_cast<std::uint32_t>(v);
    borrow = (v >> 32) & 1;
  }
  return r;
}

inline WideUint operator*(const WideUint& a, const WideUint& b) {
  WideUint r{};
  for (int i = 0; i < WideUint::limbs; ++i) {
    if (a.w[i] == 0) continue;
    std::uint64_t carry = 0;
    for (int j = 0; i + j < WideUint::limbs; ++j) {
      carry += static_cast<std::uint64_t>(a.w[i]) * b.w[j] + r.w[i + j];
      r.w[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
  }
  return r;
}

// -1, 0 or 1 as a < b, a == b, a > b.
inline int compare(const WideUint& a, const WideUint& b) {
  for (int i = WideUint::limbs - 1; i >= 0; --i) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace valkaron::xmath
