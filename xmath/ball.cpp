// The operations on balls (xmath/ball.h): a ball, as in ball arithmetic, is
// a middle and a radius that together enclose a real number.
#include "xmath/ball.h"

#include <utility>

namespace valkaron::xmath {

namespace {

// ceil(a / 2^n).
Nat shr_up(const Nat& a, int n) { return divisible_pow2(a, n) ? shr(a, n) : shr(a, n) + nat(1); }

Ball make(Nat mid, Nat rad, bool neg) {
  const bool sign = neg && !is_zero(mid);
  return {std::move(mid), std::move(rad), sign};
}

}  // namespace

Ball exact_ball(const Nat& n, bool neg) { return make(n, Nat{}, neg); }

Ball quotient_ball(const Nat& num, const Nat& den, bool neg, int f) {
  const Nat scaled = shl(num, f);
  Nat q = div_floor(scaled, den);
  const bool exact = compare(q * den, scaled) == 0;
  return make(std::move(q), exact ? Nat{} : nat(1), neg);
}

Nat magnitude_bound(const Ball& a) { return a.mid + a.rad; }

Ball negate(Ball a) { return make(std::move(a.mid), std::move(a.rad), !a.neg); }

Ball add(const Ball& a, const Ball& b) {
  Nat rad = a.rad + b.rad;
  if (a.neg == b.neg) return make(a.mid + b.mid, std::move(rad), a.neg);
  if (compare(a.mid, b.mid) >= 0) return make(a.mid - b.mid, std::move(rad), a.neg);
  return make(b.mid - a.mid, std::move(rad), b.neg);
}

Ball sub(const Ball& a, const Ball& b) { return add(a, negate(b)); }

// (a + da)(b + db) = ab + (a db + b da + da db): the middle is the product
// truncated (off by less than a unit), the radius bounds the rest.
Ball mul(const Ball& a, const Ball& b, int f) {
  const Nat product = a.mid * b.mid;
  const Nat spread = a.mid * b.rad + b.mid * a.rad + a.rad * b.rad;
  Nat rad = shr_up(spread, f);
  if (!divisible_pow2(product, f)) rad = rad + nat(1);
  return make(shr(product, f), std::move(rad), a.neg != b.neg);
}

Ball mul_int(const Ball& a, std::int64_t k) {
  const std::uint64_t magnitude =
      k < 0 ? ~static_cast<std::uint64_t>(k) + 1 : static_cast<std::uint64_t>(k);
  const Nat m = nat(magnitude);
  return make(a.mid * m, a.rad * m, a.neg != (k < 0));
}

Ball div_int(const Ball& a, std::uint32_t d) {
  Nat mid = div_small(a.mid, d);
  Nat rad = div_small(a.rad + nat(d - 1), d);
  if (compare(mid * nat(d), a.mid) != 0) rad = rad + nat(1);
  return make(std::move(mid), std::move(rad), a.neg);
}

Ball drop_bits(const Ball& a, int drop) {
  Nat rad = shr_up(a.rad, drop);
  if (!divisible_pow2(a.mid, drop)) rad = rad + nat(1);
  return make(shr(a.mid, drop), std::move(rad), a.neg);
}

}  // namespace valkaron::xmath
