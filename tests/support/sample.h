// Shared by the tests that compare a fast path with the extended evaluation
// over many arguments: a deterministic sample, the same on every system,
// the bits of a double, and how many arguments a sweep takes (the software
// extended type makes the reference evaluations dearer, so its build checks
// a tenth of them).
#pragma once

#include <cmath>
#include <cstdint>

#include "tests/support/bits.h"
#include "xfloat/xfloat.h"

namespace valkaron::testing {

#if VALKARON_EXT_HARDWARE
inline constexpr int scale = 10;
#else
inline constexpr int scale = 1;
#endif

// splitmix64 from a seed.
struct Sample {
  std::uint64_t state;
  double uniform(double lo, double hi) {
    state += 0x9e3779b97f4a7c15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    z ^= z >> 31;
    return lo + (hi - lo) * static_cast<double>(z >> 11) * 0x1p-53;
  }
  // 10^u for u uniform in [lo, hi].
  double log_uniform(double lo, double hi) { return std::pow(10.0, uniform(lo, hi)); }
  // 10^u, u uniform in [lo, hi], with a random sign.
  double magnitude(double lo, double hi) {
    const double m = log_uniform(lo, hi);
    return uniform(-1.0, 1.0) < 0 ? -m : m;
  }
};

}  // namespace valkaron::testing
