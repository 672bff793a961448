// Exact identity of two iterates, bit for bit. The target function and its
// derivatives are pure, so a value computed at a point serves every later
// visit of the same point; iterations that end up alternating between
// neighbouring doubles, or a bisection whose ends can no longer be halved,
// then cost no further evaluations.
#pragma once

#include <cstdint>
#include <cstring>

namespace valkaron::rules {

// (memcpy rather than std::bit_cast, which older standard libraries lack.)
inline bool same_point(double a, double b) {
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

}  // namespace valkaron::rules
