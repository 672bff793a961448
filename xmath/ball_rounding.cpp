/*
 * Rounds exact values twice, first to a 64-bit significand with ties to even, then to double
 * through the extended type's conversion. rounds_alike applies this to both ends of a positive
 * ball and accepts only when they agree.
 */
#include "xmath/ball_rounding.h"

#include <cstdint>

#include "xfloat/xfloat.h"

namespace valkaron::xmath {

double round_twice(const Nat& n, int e) {
  int length = bit_length(n);
  std::uint64_t sig;
  if (length <= 64) {
    sig = low64(n) << (64 - length);
  } else {
    const int cut = length - 64;
    const Nat top = shr(n, cut);
    sig = low64(top);
    // The discarded low bits are compared with 2^(cut-1). For example, with cut 3 and low bits
    // 100, the result is 0: a tie, which rounds up only an odd sig.
    const int beyond_half = compare(n - shl(top, cut), shl(nat(1), cut - 1));
    if (beyond_half > 0 || (beyond_half == 0 && (sig & 1) != 0)) {
      if (++sig == 0) {  // rounded up to 2^64
        sig = std::uint64_t{1} << 63;
        ++length;
      }
    }
  }
  // n 2^e = sig 2^(e + length - 64) = (sig / 2^63) 2^(e + length - 1).
  const int biased = e + length - 1 + 16383;
  return static_cast<double>(ext_from_bits(static_cast<std::uint16_t>(biased), sig));
}

bool rounds_alike(const Ball& v, int e, double* out) {
  // A ball that reaches zero has a lower end that round_twice cannot take, since it needs n > 0.
  if (v.neg || compare(v.mid, v.rad) <= 0) return false;
  const double low = round_twice(v.mid - v.rad, e);
  const double high = round_twice(v.mid + v.rad, e);
  if (low != high) return false;
  *out = low;
  return true;
}

}  // namespace valkaron::xmath
