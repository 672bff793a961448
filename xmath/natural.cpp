// The operations on natural numbers of any size (xmath/natural.h).
#include "xmath/natural.h"

#include <algorithm>
#include <cstddef>

namespace valkaron::xmath {

namespace {

// Restores the rule that the top limb is nonzero. Every operation that sizes its result generously
// calls it last, and compare depends on it because it orders by limb count first.
void trim(Nat* a) {
  while (!a->limb.empty() && a->limb.back() == 0) a->limb.pop_back();
}

// Reads past the top as zero, so operands of unequal length can be walked to the longer one's end.
std::uint32_t limb_at(const Nat& a, std::size_t i) { return i < a.limb.size() ? a.limb[i] : 0; }

}  // namespace

Nat nat(std::uint64_t v) {
  Nat r;
  // Splits v into its low and high 32 bits. v = 5 gives {5, 0}, trimmed to {5}, and v = 0 gives no
  // limbs.
  r.limb = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
  trim(&r);
  return r;
}

bool is_zero(const Nat& a) { return a.limb.empty(); }

int bit_length(const Nat& a) {
  if (a.limb.empty()) return 0;
  int top = 0;
  // Counts the bits of the top limb. Limbs {7, 1} give top = 1 and a length of 1*32 + 1 = 33.
  for (std::uint32_t v = a.limb.back(); v != 0; v >>= 1) ++top;
  return static_cast<int>(a.limb.size() - 1) * 32 + top;
}

std::uint64_t low64(const Nat& a) {
  return limb_at(a, 0) | static_cast<std::uint64_t>(limb_at(a, 1)) << 32;
}

bool divisible_pow2(const Nat& a, int n) {
  const std::size_t whole = static_cast<std::size_t>(n / 32);
  // Checks the n/32 whole limbs, then the low n%32 bits of the next one. Missing limbs count as
  // zero, so zero is a multiple of every power.
  for (std::size_t i = 0; i < whole && i < a.limb.size(); ++i) {
    if (a.limb[i] != 0) return false;
  }
  const int part = n % 32;
  return part == 0 || (limb_at(a, whole) & ((std::uint32_t{1} << part) - 1)) == 0;
}

Nat shl(const Nat& a, int n) {
  if (is_zero(a)) return a;
  const std::size_t whole = static_cast<std::size_t>(n / 32);
  const int part = n % 32;
  Nat r;
  // The extra limb takes the bits pushed out of the top limb. part is below 32, so the 64-bit
  // shift loses nothing.
  r.limb.assign(a.limb.size() + whole + 1, 0);
  for (std::size_t i = 0; i < a.limb.size(); ++i) {
    const std::uint64_t v = static_cast<std::uint64_t>(a.limb[i]) << part;
    r.limb[i + whole] |= static_cast<std::uint32_t>(v);
    r.limb[i + whole + 1] |= static_cast<std::uint32_t>(v >> 32);
  }
  trim(&r);
  return r;
}

Nat shr(const Nat& a, int n) {
  const std::size_t whole = static_cast<std::size_t>(n / 32);
  if (whole >= a.limb.size()) return Nat{};
  const int part = n % 32;
  Nat r;
  r.limb.resize(a.limb.size() - whole);
  for (std::size_t i = 0; i < r.limb.size(); ++i) {
    // Joins each limb with the one above it, so the bits moving down come along.
    const std::uint64_t v =
        a.limb[i + whole] | static_cast<std::uint64_t>(limb_at(a, i + whole + 1)) << 32;
    r.limb[i] = static_cast<std::uint32_t>(v >> part);
  }
  trim(&r);
  return r;
}

Nat operator+(const Nat& a, const Nat& b) {
  Nat r;
  const std::size_t n = std::max(a.limb.size(), b.limb.size());
  // The extra limb holds the final carry, which is at most 1.
  r.limb.resize(n + 1);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    carry += static_cast<std::uint64_t>(limb_at(a, i)) + limb_at(b, i);
    r.limb[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  r.limb[n] = static_cast<std::uint32_t>(carry);
  trim(&r);
  return r;
}

Nat operator-(const Nat& a, const Nat& b) {
  Nat r;
  r.limb.resize(a.limb.size());
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < a.limb.size(); ++i) {
    // If b's limb plus the borrow exceeds a's limb, v wraps modulo 2^64 and bit 32 is set. For
    // example, 0 - 1 leaves 0xffffffff in the limb and a borrow of 1.
    const std::uint64_t v = static_cast<std::uint64_t>(a.limb[i]) - limb_at(b, i) - borrow;
    r.limb[i] = static_cast<std::uint32_t>(v);
    borrow = (v >> 32) & 1;
  }
  trim(&r);
  return r;
}

Nat operator*(const Nat& a, const Nat& b) {
  if (is_zero(a) || is_zero(b)) return Nat{};
  Nat r;
  r.limb.assign(a.limb.size() + b.limb.size(), 0);
  for (std::size_t i = 0; i < a.limb.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limb.size(); ++j) {
      // Stays below 2^64: (2^32-1)^2 + 2(2^32-1) = 2^64 - 1.
      carry += static_cast<std::uint64_t>(a.limb[i]) * b.limb[j] + r.limb[i + j];
      r.limb[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    // Row i - 1 wrote only up to index i - 1 + b's size, so this slot is still zero and plain
    // assignment is enough.
    r.limb[i + b.limb.size()] = static_cast<std::uint32_t>(carry);
  }
  trim(&r);
  return r;
}

Nat div_small(const Nat& a, std::uint32_t d) {
  Nat r;
  r.limb.resize(a.limb.size());
  std::uint64_t rest = 0;  // below d, so rest * 2^32 + limb fits
  // Works from the top limb down.
  for (std::size_t i = a.limb.size(); i-- > 0;) {
    const std::uint64_t v = rest << 32 | a.limb[i];
    r.limb[i] = static_cast<std::uint32_t>(v / d);
    rest = v % d;
  }
  trim(&r);
  return r;
}

// Long division one bit at a time: slow beside the other operations, but
// the callers divide once per evaluation.
Nat div_floor(const Nat& a, const Nat& b) {
  Nat q, rest;
  q.limb.assign(a.limb.size(), 0);
  // Brings in one bit of a per step, from the top, keeping rest below b. The quotient bit goes at
  // the same position, so q never needs more limbs than a.
  for (int i = bit_length(a) - 1; i >= 0; --i) {
    rest = shl(rest, 1);
    const std::size_t at = static_cast<std::size_t>(i / 32);
    const std::uint32_t mask = std::uint32_t{1} << (i % 32);
    if ((a.limb[at] & mask) != 0) rest = rest + nat(1);
    if (compare(rest, b) >= 0) {
      rest = rest - b;
      q.limb[at] |= mask;
    }
  }
  trim(&q);
  return q;
}

int compare(const Nat& a, const Nat& b) {
  // Holds only for trimmed numbers: more limbs means a larger value.
  if (a.limb.size() != b.limb.size()) return a.limb.size() < b.limb.size() ? -1 : 1;
  for (std::size_t i = a.limb.size(); i-- > 0;) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace valkaron::xmath
