// Exact identity of two iterates, bit for bit. The target function and its
// derivatives are pure, so a value computed at a point serves every later
// visit of the same point; iterations that end up alternating between
// neighbouring doubles, or a bisection whose ends can no longer be halved,
// then cost no further evaluations.
#pragma once

#include <bit>
#include <cstdint>

namespace valkaron::rules {

inline bool same_point(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace valkaron::rules
