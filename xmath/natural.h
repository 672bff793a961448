// Natural numbers of any size, for the exact checks of the roots and the
// exact fallbacks of exp and the fifth power, which compute at a precision
// that doubles until it decides: built from 64-bit values by shifts, sums,
// differences, products and quotients, compared exactly. Limbs of 32 bits
// with 64-bit products, so no wider integer type is needed.
#pragma once

#include <cstdint>
#include <vector>

namespace valkaron::xmath {

// Least significant limb first, no zero limb at the top; zero has none.
struct Nat {
  std::vector<std::uint32_t> limb;
};

Nat nat(std::uint64_t v);
bool is_zero(const Nat& a);
// The number of bits up to the highest one; 0 for zero.
int bit_length(const Nat& a);
// The lowest 64 bits.
std::uint64_t low64(const Nat& a);
// Whether a is a multiple of 2^n (n >= 0).
bool divisible_pow2(const Nat& a, int n);

// a * 2^n and floor(a / 2^n), n >= 0.
Nat shl(const Nat& a, int n);
Nat shr(const Nat& a, int n);

Nat operator+(const Nat& a, const Nat& b);
// a - b for a >= b.
Nat operator-(const Nat& a, const Nat& b);
Nat operator*(const Nat& a, const Nat& b);
// floor(a / d) for 0 < d.
Nat div_small(const Nat& a, std::uint32_t d);
// floor(a / b) for nonzero b.
Nat div_floor(const Nat& a, const Nat& b);

// -1, 0 or 1 as a < b, a == b, a > b.
int compare(const Nat& a, const Nat& b);

}  // namespace valkaron::xmath
