// Pair arithmetic for exp and pow: error-free sums and products (Dekker's
// split, no fused multiply-add) and arithmetic on unevaluated pairs hi + lo,
// over either double (about 106 significant bits) or the extended type
// (about 128), and the test that decides a double rounding from a pair of
// doubles and a bound of its error. Only + - * / are used, each rounded to
// nearest in its own format, so every system gives the same bits: doubles
// are evaluated in double precision (no excess precision, and the build
// passes -ffp-contract=off), and the extended type is the x87 format or its
// software twin. The error-free steps in double are always inlined: the
// fast paths are short chains of them.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "xmath/xmath.h"

namespace valkaron::xmath {

static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in double precision");

// hi + lo, with |lo| at most about half a unit in the last place of hi.
template <class T>
struct pair {
  T hi, lo;
};

// a + b exactly as s + err.
template <class T>
[[gnu::always_inline]] inline pair<T> two_sum(T a, T b) {
  const T s = a + b;
  const T bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly as s + err when |a| >= |b| or a is zero.
template <class T>
[[gnu::always_inline]] inline pair<T> fast_two_sum(T a, T b) {
  const T s = a + b;
  return {s, b - (s - a)};
}

// a split into two halves of at most half the significand each, a = hi + lo:
// 32 bits for the extended type, 26 for double and for the types that stand
// for a double (|a| below 2^995, so that the scaled value stays finite).
template <class T>
[[gnu::always_inline]] inline pair<T> split(T a) {
  constexpr double splitter = std::is_same_v<T, ext> ? 4294967297.0    // 2^32 + 1
                                                     : 134217729.0;  // 2^27 + 1
  const T c = splitter * a;
  const T hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly as p + err, when neither the product nor the partial
// products underflow (otherwise err is off by a few units of the smallest
// subnormal) or overflow.
template <class T>
[[gnu::always_inline]] inline pair<T> two_prod(T a, T b) {
  const T p = a * b;
  const pair<T> as = split(a);
  const pair<T> bs = split(b);
  return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

// a * a exactly as p + err, with the same condition.
template <class T>
[[gnu::always_inline]] inline pair<T> two_square(T a) {
  const T p = a * a;
  const pair<T> as = split(a);
  return {p, ((as.hi * as.hi - p) + (as.hi + as.hi) * as.lo) + as.lo * as.lo};
}

// The extended type's steps, out of line (xmath/extended_pair_steps.cpp): only the
// slow paths use them, and inlined there the software type's operations
// made those rarely run paths several times larger than the rest of the
// model together. Being exact matches, they are chosen over the templates
// above for arguments of the extended type.
pair<ext> two_sum(ext a, ext b);
pair<ext> fast_two_sum(ext a, ext b);
pair<ext> two_prod(ext a, ext b);
pair<ext> two_square(ext a);

template <class T>
pair<T> add(pair<T> a, pair<T> b) {
  const pair<T> s = two_sum(a.hi, b.hi);
  const pair<T> t = two_sum(a.lo, b.lo);
  const pair<T> r = fast_two_sum(s.hi, s.lo + t.hi);
  return fast_two_sum(r.hi, r.lo + t.lo);
}

template <class T>
pair<T> mul(pair<T> a, pair<T> b) {
  const pair<T> p = two_prod(a.hi, b.hi);
  return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

template <class T>
pair<T> mul(pair<T> a, T b) {
  const pair<T> p = two_prod(a.hi, b);
  return fast_two_sum(p.hi, p.lo + a.lo * b);
}

// a / b for a nonzero b.
template <class T>
pair<T> div(pair<T> a, T b) {
  const T q1 = a.hi / b;
  const pair<T> p = two_prod(q1, b);
  const T rest = ((a.hi - p.hi) - p.lo) + a.lo;
  return fast_two_sum(q1, rest / b);
}

// a / b for a nonzero pair b.
template <class T>
pair<T> div(pair<T> a, pair<T> b) {
  const T q1 = a.hi / b.hi;
  const pair<T> r = add(a, mul(b, -q1));
  const T q2 = r.hi / b.hi;
  const pair<T> r2 = add(r, mul(b, -q2));
  return add(fast_two_sum(q1, q2), pair<T>{r2.hi / b.hi, 0});
}

// The double rounding of a value v known to lie within `margin` of
// hi + lo: when both ends of [hi + lo - margin, hi + lo + margin] round to
// the same double, so does every value in between (rounding is monotone),
// and that double is the answer. `margin` must also cover the rounding of
// lo -+ margin, and be small beside hi. Returns false when the ends round
// apart.
inline bool decided(double hi, double lo, double margin, double* out) {
  const double low = hi + (lo - margin);
  const double high = hi + (lo + margin);
  if (low != high) return false;
  *out = low;
  return true;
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
