// Operands for comparing the software extended type with the x87: every
// class of encoding, and pairs shaped for each operation's hard cases
// (halfway points, cancellation, exponent gaps, results at the denormal
// boundary and at overflow, conversions at double's limits).
#pragma once

#include <cstdint>

#include "tests/xfloat/ops.h"

namespace valkaron::xfloat_test {

// splitmix64: fast, and every seed gives a full-period sequence.
struct SplitMix64 {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // 0 <= r < n, n > 0: the high half of next() x n (no division; the
  // tiny bias does not matter here).
  std::uint64_t below(std::uint64_t n) {
    __extension__ typedef unsigned __int128 u128;
    return static_cast<std::uint64_t>((static_cast<u128>(next()) * n) >> 64);
  }
  // lo <= r <= hi.
  std::int32_t between(std::int32_t lo, std::int32_t hi) {
    return lo + static_cast<std::int32_t>(below(static_cast<std::uint64_t>(hi - lo) + 1));
  }
};

struct Operands {
  Bits a, b;
};

// A pair for op; unary operations use a alone.
Operands operands_for(Op op, SplitMix64& rng);

// A single operand of any class: zeros, denormals, normals across the whole
// range, infinities, quiet and signalling NaNs, and now and then an
// encoding the x87 rejects (unnormal, pseudo-infinity, pseudo-NaN) or a
// pseudo-denormal.
Bits any_operand(SplitMix64& rng);

}  // namespace valkaron::xfloat_test
