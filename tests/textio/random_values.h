// Reproducible random operands for the edit functions' comparison tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace valkaron::testing_values {

inline std::uint64_t bits_of(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

inline double from_bits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// splitmix64.
struct Random {
  __extension__ typedef unsigned __int128 u128;

  std::uint64_t state;

  explicit Random(std::uint64_t seed) : state(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // 0 <= result < n.
  std::uint64_t below(std::uint64_t n) { return next() % n; }

  bool coin() { return (next() & 1) != 0; }

  // Any finite double of either sign, from its bits.
  double finite() { return from_bits(next() & 0xFFEFFFFFFFFFFFFFULL); }

  // A subnormal double (or zero) of either sign.
  double subnormal() { return from_bits(next() & 0x800FFFFFFFFFFFFFULL); }

  // A random significand in [0.5, 1), of either sign.
  double signed_unit() {
    const double u = 0.5 + static_cast<double>(next() >> 12) * 0x1p-53;
    return coin() ? -u : u;
  }

  // A random significand of either sign times 10^e, lo <= e <= hi.
  double finite_between(int lo, int hi) {
    const int e = lo + static_cast<int>(below(static_cast<std::uint64_t>(hi - lo + 1)));
    return signed_unit() * std::pow(10.0, e);
  }

  // A decimal of 1 to 17 digits times a power of ten anywhere in the finite
  // range, as the C library reads it (correctly rounded), of either sign.
  double short_decimal() {
    std::string text = coin() ? "-" : "";
    const int digits = 1 + static_cast<int>(below(17));
    for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + below(10));
    const int highest = 308 - digits;  // the decimal stays below 10^308
    text += "e" + std::to_string(
                      static_cast<int>(below(static_cast<std::uint64_t>(highest + 341))) - 340);
    return std::strtod(text.c_str(), nullptr);
  }
};

}  // namespace valkaron::testing_values
