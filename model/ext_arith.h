// Exact building blocks over the extended type for the exp and pow of xmath:
// error-free sums and products (Dekker's split with 2^32+1), arithmetic on
// unevaluated pairs hi + lo (about 128 significant bits), and exact powers
// of two. Only + - * / are used, so every system with the x87 extended
// format and round-to-nearest gives the same bits.
#pragma once

#include <cstdint>
#include <cstring>

#include "model/xmath.h"

namespace valkaron::xmath {

// hi + lo, with |lo| at most half an extended ulp of hi.
struct pair {
  ext hi, lo;
};

// a + b exactly as s + err.
inline pair two_sum(ext a, ext b) {
  const ext s = a + b;
  const ext bb = s - a;
  const ext err = (a - (s - bb)) + (b - bb);
  return {s, err};
}

// a + b exactly as s + err when |a| >= |b| or a is zero.
inline pair fast_two_sum(ext a, ext b) {
  const ext s = a + b;
  return {s, b - (s - a)};
}

// a split into two halves of 32 significant bits each, a = hi + lo.
inline pair split(ext a) {
  constexpr double splitter = 4294967297.0;  // 2^32 + 1
  const ext c = splitter * a;
  const ext hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly as p + err (no overflow or underflow in the products).
inline pair two_prod(ext a, ext b) {
  const ext p = a * b;
  const pair as = split(a);
  const pair bs = split(b);
  const ext err = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, err};
}

inline pair add(pair a, pair b) {
  const pair s = two_sum(a.hi, b.hi);
  const pair t = two_sum(a.lo, b.lo);
  pair r = fast_two_sum(s.hi, s.lo + t.hi);
  return fast_two_sum(r.hi, r.lo + t.lo);
}

inline pair mul(pair a, pair b) {
  const pair p = two_prod(a.hi, b.hi);
  return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline pair mul(pair a, ext b) {
  const pair p = two_prod(a.hi, b);
  return fast_two_sum(p.hi, p.lo + a.lo * b);
}

// a / b for a nonzero ext b.
inline pair div(pair a, ext b) {
  const ext q1 = a.hi / b;
  const pair p = two_prod(q1, b);
  const ext rest = ((a.hi - p.hi) - p.lo) + a.lo;
  return fast_two_sum(q1, rest / b);
}

// a / b for a nonzero pair b.
inline pair div(pair a, pair b) {
  const ext q1 = a.hi / b.hi;
  const pair r = add(a, mul(b, -q1));
  const ext q2 = r.hi / b.hi;
  const pair r2 = add(r, mul(b, -q2));
  return add(fast_two_sum(q1, q2), pair{r2.hi / b.hi, 0});
}

// 2^e as a double, for -1022 <= e <= 1023.
inline double pow2d(int e) {
  const std::uint64_t bits = static_cast<std::uint64_t>(e + 1023) << 52;
  double r;
  std::memcpy(&r, &bits, 8);
  return r;
}

// The binary exponent and significand of a positive finite double:
// x = m * 2^e with 1 <= m < 2 (subnormals included).
inline double frexp1(double x, int* e) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, 8);
  int be = static_cast<int>((bits >> 52) & 0x7ff);
  int shift = 0;
  if (be == 0) {  // subnormal: scale into the normal range exactly
    x *= 0x1p64;
    std::memcpy(&bits, &x, 8);
    be = static_cast<int>((bits >> 52) & 0x7ff);
    shift = 64;
  }
  *e = be - 1023 - shift;
  bits = (bits & 0x000fffffffffffffu) | 0x3ff0000000000000u;
  double m;
  std::memcpy(&m, &bits, 8);
  return m;
}

}  // namespace valkaron::xmath
