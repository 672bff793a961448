// The digit step of the real input conversion: v = 10 v + d for each
// mantissa digit d in turn, in extended precision and rounded to a double
// after every digit. While v stays an integer below 2^53 the extended sum
// and its rounding are exact, so an integer holds it, and several digits
// may be taken at once; past that the sum is formed exactly in 128 bits and
// rounded twice (see ext_exact.h), which gives the extended steps' bits on
// every build.
#pragma once

#include <cstdint>

#include "textio/numbers/ext_exact.h"

namespace valkaron::edit {

inline constexpr std::uint64_t EXACT_LIMIT = 1ULL << 53;

// The mantissa while its digits are taken.
struct Mantissa {
  std::uint64_t exact;  // v while it is an exact integer below 2^53
  double rounded;       // v once it is not
  bool big;             // v has passed the exact integer range
};

// 10 v + d in extended precision, rounded to a double: the step once v has
// left the exact integer range, for an integer v with 2^53 <= v < 2^120
// and a digit d. The sum is exact in 128 bits.
inline double ten_times_plus(double v, std::uint32_t d) {
  const exact::Ext a = exact::from_double(v);
  // v = m 2^t with a 53-bit m and t >= 1.
  const std::uint64_t m = a.significand >> 11;
  const std::int32_t t = a.exponent + 11;
  const exact::u128 w = ((static_cast<exact::u128>(m * 10)) << t) + d;
  return exact::to_double(false, exact::round_to_ext(w, 0));
}

// k digits of value w at once onto a mantissa that is still exact, with
// scale = 10^k: v = scale v + w, the same as k single steps as long as
// only the last of them may leave the exact integer range (one digit
// always may).
[[gnu::always_inline]] inline void add_exact_digits(Mantissa* m, std::uint64_t scale,
                                                    std::uint64_t w) {
  m->exact = m->exact * scale + w;
  if (m->exact >= EXACT_LIMIT) {
    m->big = true;
    m->rounded = static_cast<double>(m->exact);
  }
}

// One digit d onto the mantissa.
[[gnu::always_inline]] inline void add_digit(Mantissa* m, std::uint32_t d) {
  if (m->big) {
    m->rounded = ten_times_plus(m->rounded, d);
  } else {
    add_exact_digits(m, 10, d);
  }
}

}  // namespace valkaron::edit
