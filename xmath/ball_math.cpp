// The series and their remainders:
//
// atanh(s) = s + s^3/3 + s^5/5 + ...: with p_i = s^(2i+1), the terms after
// p_i/(2i+1) sum to at most |p_i| s^2 / (1 - s^2), which is at most |p_i|
// for s^2 <= 1/2. Every argument here has |s| <= 1/3.
//
// exp(r) = 1 + r + r^2/2 + ...: with t_n = r^n/n!, the terms after t_n
// sum to at most |t_n| (|r|/(n+1) + (|r|/(n+1))^2 + ...), which is at most
// |t_n| once n + 1 >= 2|r|.
//
// Both stop when the middle of the last power or term has fallen to zero,
// and add the bound of that ball (its radius) to the sum's radius.
#include "xmath/ball_math.h"

#include <cmath>
#include <cstdint>

#include "xmath/pair_arith.h"

namespace valkaron::xmath {

namespace {

constexpr int GUARD = 32;

// atanh(s) for |s| <= 1/sqrt(2).
Ball atanh_ball(const Ball& s, int f) {
  const Ball s2 = mul(s, s, f);
  Ball sum = s, power = s;
  for (std::uint32_t i = 1;; ++i) {
    power = mul(power, s2, f);
    sum = add(sum, div_int(power, 2 * i + 1));
    if (is_zero(power.mid)) break;
  }
  sum.rad = sum.rad + power.rad;
  return sum;
}

Ball ln2_at(int g) {
  return mul_int(atanh_ball(quotient_ball(nat(1), nat(3), false, g), g), 2);
}

// x = M 2^(e-52) with M an integer, 2^52 <= M < 2^53.
std::uint64_t significand_of(double x, int* e) {
  const double m = frexp1(x, e);
  return static_cast<std::uint64_t>(m * 0x1p52);
}

}  // namespace

Ball ln2_ball(int f) { return drop_bits(ln2_at(f + GUARD), GUARD); }

// x = z 2^e with z = M/2^52 in [1, 2), or z = M/2^53 in [sqrt(1/2), 1)
// when M/2^52 is above sqrt(2); ln x = e ln 2 + 2 atanh(s) with
// s = (z - 1)/(z + 1) = (M - D)/(M + D), D = 2^52 or 2^53, |s| < 0.172.
Ball ln_ball(double x, int f) {
  const int g = f + GUARD;
  int e;
  const std::uint64_t M = significand_of(x, &e);
  std::uint64_t D = std::uint64_t{1} << 52;
  if (M > 6369051672525772u) {  // floor(sqrt(2) 2^52)
    D <<= 1;
    e += 1;
  }
  const Ball s = quotient_ball(nat(M >= D ? M - D : D - M), nat(M + D), M < D, g);
  const Ball lnz = mul_int(atanh_ball(s, g), 2);
  return drop_bits(add(lnz, mul_int(ln2_at(g), e)), GUARD);
}

Ball exp_ball(const Ball& r, int f) {
  // A whole number at least |r|, and the first n with n + 1 >= 2|r|.
  const std::uint64_t whole = low64(shr(magnitude_bound(r), f)) + 1;
  Ball sum = exact_ball(shl(nat(1), f), false), term = sum;
  for (std::uint32_t n = 1;; ++n) {
    term = div_int(mul(term, r, f), n);
    sum = add(sum, term);
    if (is_zero(term.mid) && n + 1 >= 2 * whole) break;
  }
  sum.rad = sum.rad + term.rad;
  return sum;
}

// exp(x) = 2^k exp(x - k ln 2), k the integer nearest x / ln 2, so that
// |x - k ln 2| <= ln2/2 and a little more.
Ball exp_ball_of(double x, int f, int* k) {
  const int g = f + GUARD;
  *k = static_cast<int>(std::round(x * 1.4426950408889634));
  Ball xb;
  if (x != 0) {
    int e;
    const Nat M = nat(significand_of(std::fabs(x), &e));
    // x = M 2^(e-52): g - (52 - e) more fraction bits than M has.
    const int more = g - (52 - e);
    xb = more >= 0 ? exact_ball(shl(M, more), x < 0) : drop_bits(exact_ball(M, x < 0), -more);
  }
  const Ball r = sub(xb, mul_int(ln2_at(g), *k));
  return drop_bits(exp_ball(r, g), GUARD);
}

}  // namespace valkaron::xmath
