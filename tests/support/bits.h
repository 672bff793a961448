// The bits of a double, for the tests that compare results bit for bit (so
// that NaNs, their signs and payloads, and a negative zero compare too).
#pragma once

#include <bit>
#include <cstdint>

namespace valkaron::testing {

inline std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

inline bool SameBits(double a, double b) { return bits(a) == bits(b); }

}  // namespace valkaron::testing
