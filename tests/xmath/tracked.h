// An arithmetic type that runs a fast path's own source and bounds what
// its roundings can do, for every argument in a box at once.
//
// A Tracked value stands for a double the code computes, as a function of
// two parameters over a box: x in [x_lo, x_hi] (the reduced argument, or
// the root's estimate) and w in [-w_max, w_max] (the estimate's relative
// residual; 0 where there is none). It holds
//   - ideal: a polynomial in x (negative powers allowed) and w; the
//     code's constants are taken as the doubles they are;
//   - dev: computed - ideal, as sum_i q_i(x, w) e_i + rest, where each e_i
//     lies in [-1, 1] (one value per argument: the rounding of one
//     operation divided by a bound of it, or an input known only within
//     bounds), q_i a polynomial and rest a bound of everything not kept
//     as such a term (products of two e_i, terms beyond the degrees kept,
//     the remainder of a series).
// Each rounding to double gets a new e_i with the half unit in the last
// place of the largest result the box allows (2^-1075 below the normal
// range), unless the type shows the operation exact: a product by a power
// of two that stays normal, a difference of two values within a factor 2
// (Sterbenz). The error-free transformations are exact where the type can
// show their conditions on the box (|a| >= |b| for fast_two_sum, no
// underflow or overflow in two_prod): their low part is then -h e_i of the
// same e_i, so that hi + lo cancels it exactly as the code intends;
// otherwise they run the code's own operations, every rounding counted.
// Because the coefficients are polynomials, a term survives only where
// the code really leaves it, wherever the argument lies in the box.
//
// The polynomials are carried in binary128: their roundings, below 2^-110
// of the operands, are covered by the caller's slack.
// Host-only (GCC's __float128 and libquadmath).
#pragma once

#include <quadmath.h>

#include <algorithm>
#include <string>
#include <vector>

#include "xmath/pair_arith.h"

namespace valkaron::xmath {

using quad = __float128;

inline quad qabs(quad v) { return v < 0 ? -v : v; }

// x^i for an integer i (|i| small), by repeated products.
inline quad ipow(quad v, int i) {
  quad r = 1;
  for (int n = 0; n < (i < 0 ? -i : i); ++n) r *= v;
  return i < 0 ? 1 / r : r;
}

// A polynomial in x and w: x^-LOW .. x^HIGH, w^0 .. w^WDEG.
struct Poly {
  static constexpr int LOW = 6, HIGH = 10, WDEG = 2;
  quad c[LOW + HIGH + 1][WDEG + 1] = {};
  int lo = 1, hi = 0;  // the powers of x present (none when lo > hi)

  quad& at(int i, int k) { return c[i + LOW][k]; }
  quad at(int i, int k) const { return c[i + LOW][k]; }
  bool zero() const { return lo > hi; }

  static Poly monomial(quad v, int i, int k = 0) {
    Poly p;
    if (v != 0) {
      p.at(i, k) = v;
      p.lo = p.hi = i;
    }
    return p;
  }
  // Narrows [lo, hi] to the powers with a nonzero coefficient.
  void trim() {
    auto empty = [this](int i) {
      for (int k = 0; k <= WDEG; ++k) {
        if (at(i, k) != 0) return false;
      }
      return true;
    };
    while (lo <= hi && empty(lo)) ++lo;
    while (lo <= hi && empty(hi)) --hi;
    if (lo > hi) {
      lo = 1;
      hi = 0;
    }
  }
};

// The box of the parameters and the numbering of the e_i for one
// evaluation, with the ranges of the powers of x and w over the box.
struct TrackedBox {
  quad x_lo = 0, x_hi = 0, w_max = 0;
  int next_symbol = 0;
  // Why an error-free transformation ran operation by operation.
  std::vector<std::string> notes;
  quad xp_lo[Poly::LOW + Poly::HIGH + 1], xp_hi[Poly::LOW + Poly::HIGH + 1];
  quad wp[Poly::WDEG + 1];

  TrackedBox() = default;
  TrackedBox(quad lo, quad hi, quad w) : x_lo(lo), x_hi(hi), w_max(w) {
    for (int i = -Poly::LOW; i <= Poly::HIGH; ++i) {
      power_range(i, &xp_lo[i + Poly::LOW], &xp_hi[i + Poly::LOW]);
    }
    for (int k = 0; k <= Poly::WDEG; ++k) wp[k] = ipow(w, k);
  }
  // The range of x^i over the box (x^i with i < 0 only where 0 is not in it).
  void power_range(int i, quad* lo, quad* hi) const {
    const quad a = ipow(x_lo, i), b = ipow(x_hi, i);
    if (i == 0) {
      *lo = *hi = 1;
    } else if (x_lo > 0 || x_hi < 0 || i % 2 != 0) {
      if (i < 0 && !(x_lo > 0 || x_hi < 0)) {
        *lo = -1 / static_cast<quad>(0);
        *hi = 1 / static_cast<quad>(0);
      } else {
        *lo = std::min(a, b);
        *hi = std::max(a, b);
      }
    } else {
      *lo = 0;
      *hi = std::max(a, b);
    }
  }
  // The largest |x^i w^k| over the box.
  quad term_sup(int i, int k) const {
    quad lo, hi;
    if (i >= -Poly::LOW && i <= Poly::HIGH) {
      lo = xp_lo[i + Poly::LOW];
      hi = xp_hi[i + Poly::LOW];
    } else {
      power_range(i, &lo, &hi);
    }
    return std::max(qabs(lo), qabs(hi)) * ipow(w_max, k);
  }
};
inline TrackedBox tracked_box;

// [lo, hi] enclosing p over the box, term by term.
inline void range(const Poly& p, quad* lo, quad* hi) {
  quad rl = 0, rh = 0, size = 0;
  for (int i = p.lo; i <= p.hi; ++i) {
    const quad xl = tracked_box.xp_lo[i + Poly::LOW], xh = tracked_box.xp_hi[i + Poly::LOW];
    for (int k = 0; k <= Poly::WDEG; ++k) {
      const quad c = p.at(i, k);
      if (c == 0) continue;
      const quad wk = tracked_box.wp[k];
      quad wl = -wk, wh = wk;
      if (k == 0) wl = wh = 1;
      if (k > 0 && k % 2 == 0) wl = 0;
      const quad a = c * xl * wl, b = c * xl * wh, d = c * xh * wl, e = c * xh * wh;
      rl += std::min({a, b, d, e});
      rh += std::max({a, b, d, e});
      size += qabs(c) * std::max(qabs(xl), qabs(xh)) * wk;
    }
  }
  // Widened for the roundings of the binary128 arithmetic above.
  const quad widen = size * ldexpq(1, -100);
  *lo = rl - widen;
  *hi = rh + widen;
}

// The largest and the least |p| over the box (the least is 0 when p may
// vanish).
inline quad sup(const Poly& p) {
  quad lo, hi;
  range(p, &lo, &hi);
  return std::max(qabs(lo), qabs(hi));
}
inline quad inf(const Poly& p) {
  quad lo, hi;
  range(p, &lo, &hi);
  if (lo <= 0 && hi >= 0) return 0;
  return std::min(qabs(lo), qabs(hi));
}

inline Poly operator+(const Poly& a, const Poly& b) {
  if (a.zero()) return b;
  if (b.zero()) return a;
  Poly r;
  r.lo = std::min(a.lo, b.lo);
  r.hi = std::max(a.hi, b.hi);
  for (int i = r.lo; i <= r.hi; ++i) {
    for (int k = 0; k <= Poly::WDEG; ++k) r.at(i, k) = a.at(i, k) + b.at(i, k);
  }
  r.trim();
  return r;
}

inline Poly operator-(const Poly& a) {
  Poly r = a;
  for (int i = r.lo; i <= r.hi; ++i) {
    for (int k = 0; k <= Poly::WDEG; ++k) r.at(i, k) = -r.at(i, k);
  }
  return r;
}

// a * b; the terms beyond the powers kept, bounded over the box, are added
// to *dropped.
inline Poly product(const Poly& a, const Poly& b, quad* dropped) {
  Poly r;
  if (a.zero() || b.zero()) return r;
  r.lo = std::max(a.lo + b.lo, -Poly::LOW);
  r.hi = std::min(a.hi + b.hi, Poly::HIGH);
  for (int i = a.lo; i <= a.hi; ++i) {
    for (int k = 0; k <= Poly::WDEG; ++k) {
      const quad ca = a.at(i, k);
      if (ca == 0) continue;
      for (int j = b.lo; j <= b.hi; ++j) {
        for (int l = 0; l <= Poly::WDEG; ++l) {
          const quad cb = b.at(j, l);
          if (cb == 0) continue;
          if (i + j < -Poly::LOW || i + j > Poly::HIGH || k + l > Poly::WDEG) {
            *dropped += qabs(ca * cb) * tracked_box.term_sup(i + j, k + l);
          } else {
            r.at(i + j, k + l) += ca * cb;
          }
        }
      }
    }
  }
  if (r.lo > r.hi) return Poly{};
  r.trim();
  return r;
}

struct TrackedTerm {
  int symbol;
  Poly q;
};

struct Tracked {
  Poly ideal;
  std::vector<TrackedTerm> dev;  // sorted by symbol
  quad rest = 0;

  Tracked() = default;
  // A constant of the code: exact.
  Tracked(double v) : ideal(Poly::monomial(v, 0)) {}  // NOLINT: stands for a double

  // A value given by its ideal, exact.
  static Tracked of(const Poly& p) {
    Tracked t;
    t.ideal = p;
    return t;
  }
  // An input known only to lie within [-bound, bound]: ideal 0 and one
  // e_i of its own, whose number *symbol receives.
  static Tracked within(quad bound, int* symbol) {
    Tracked t;
    *symbol = tracked_box.next_symbol++;
    t.dev.push_back({*symbol, Poly::monomial(bound, 0)});
    return t;
  }
};

// A bound of |computed - ideal| over the box.
inline quad dev_bound(const Tracked& t) {
  quad s = t.rest;
  for (const TrackedTerm& term : t.dev) s += sup(term.q);
  return s;
}

// The range of the computed value over the box.
inline void computed_range(const Tracked& t, quad* lo, quad* hi) {
  range(t.ideal, lo, hi);
  const quad d = dev_bound(t);
  *lo -= d;
  *hi += d;
}
inline quad upper(const Tracked& t) { return sup(t.ideal) + dev_bound(t); }
inline quad lower(const Tracked& t) { return std::max<quad>(0, inf(t.ideal) - dev_bound(t)); }

inline bool is_zero(const Tracked& t) { return t.ideal.zero() && t.dev.empty() && t.rest == 0; }

// Half a unit in the last place of a double of magnitude at most m.
inline quad half_ulp(quad m) {
  if (m == 0) return 0;
  int e;
  frexpq(m, &e);  // 2^(e-1) <= m < 2^e
  return ldexpq(1, std::max(e - 54, -1075));
}

inline std::vector<TrackedTerm> merged(const std::vector<TrackedTerm>& a,
                                       const std::vector<TrackedTerm>& b) {
  std::vector<TrackedTerm> r;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i].symbol < b[j].symbol)) {
      r.push_back(a[i++]);
    } else if (i == a.size() || b[j].symbol < a[i].symbol) {
      r.push_back(b[j++]);
    } else {
      TrackedTerm t{a[i].symbol, a[i].q + b[j].q};
      if (!t.q.zero()) r.push_back(t);  // a rounding that cancels is gone
      ++i;
      ++j;
    }
  }
  return r;
}

// The exact sum and product of two values: no rounding added.
inline Tracked exact_sum(const Tracked& a, const Tracked& b) {
  Tracked r;
  r.ideal = a.ideal + b.ideal;
  r.dev = merged(a.dev, b.dev);
  r.rest = a.rest + b.rest;
  return r;
}

inline Tracked operator-(const Tracked& a) {
  Tracked r = a;
  r.ideal = -a.ideal;
  for (TrackedTerm& t : r.dev) t.q = -t.q;
  return r;
}

inline Tracked exact_product(const Tracked& a, const Tracked& b) {
  Tracked r;
  quad dropped = 0;
  r.ideal = product(a.ideal, b.ideal, &dropped);
  // computed a * computed b - ideal a * ideal b
  //   = ideal a * dev b + ideal b * dev a + dev a * dev b.
  std::vector<TrackedTerm> from_a, from_b;
  for (const TrackedTerm& t : b.dev) from_a.push_back({t.symbol, product(a.ideal, t.q, &dropped)});
  for (const TrackedTerm& t : a.dev) from_b.push_back({t.symbol, product(b.ideal, t.q, &dropped)});
  r.dev = merged(from_a, from_b);
  r.rest = dropped + sup(a.ideal) * b.rest + sup(b.ideal) * a.rest + dev_bound(a) * dev_bound(b);
  return r;
}

// The rounding of an exact result to double: a new e_i, and its number.
inline int add_rounding(Tracked* r) {
  const quad h = half_ulp(upper(*r));
  const int symbol = tracked_box.next_symbol++;
  if (h != 0) r->dev.push_back({symbol, Poly::monomial(h, 0)});
  return symbol;
}

inline Tracked rounded(Tracked r) {
  add_rounding(&r);
  return r;
}

inline Tracked operator+(const Tracked& a, const Tracked& b) { return rounded(exact_sum(a, b)); }

inline Tracked operator-(const Tracked& a, const Tracked& b) {
  Tracked r = exact_sum(a, -b);
  // Two values of one sign within a factor 2 of each other: exact.
  quad al, ah, bl, bh;
  computed_range(a, &al, &ah);
  computed_range(b, &bl, &bh);
  if (al > 0 && bl > 0 && ah <= 2 * bl && bh <= 2 * al) return r;
  return rounded(r);
}

// Whether t is a constant power of two.
inline bool power_of_two(const Tracked& t) {
  if (!(t.ideal.lo == 0 && t.ideal.hi == 0) || !t.dev.empty() || t.rest != 0) return false;
  for (int k = 1; k <= Poly::WDEG; ++k) {
    if (t.ideal.at(0, k) != 0) return false;
  }
  int e;
  return qabs(frexpq(t.ideal.at(0, 0), &e)) == static_cast<quad>(0.5);
}

inline Tracked operator*(const Tracked& a, const Tracked& b) {
  Tracked r = exact_product(a, b);
  // A power of two times a value that stays normal is exact.
  if ((power_of_two(a) || power_of_two(b)) && lower(r) >= ldexpq(1, -1022)) return r;
  return rounded(r);
}

// a / b, for b whose ideal is c x^m (1 + u) with c a power of two and u
// small: 1/b = x^-m/c (1 - v + v^2 - ...), v = b x^-m/c - 1 with its
// deviation, to v^(WDEG+1) and the remainder of the series.
inline Tracked operator/(const Tracked& a, const Tracked& b) {
  int m = b.ideal.lo;
  const quad c = b.ideal.at(m, 0);
  int e;
  if (b.ideal.zero() || c == 0 || qabs(frexpq(c, &e)) != static_cast<quad>(0.5)) {
    tracked_box.notes.push_back("division: divisor without a leading power of x");
    Tracked r;
    r.rest = 1 / static_cast<quad>(0);
    return r;
  }
  const Tracked lead = Tracked::of(Poly::monomial(c, m));
  const Tracked inv_lead = Tracked::of(Poly::monomial(1 / c, -m));
  const Tracked v = exact_product(exact_sum(b, -lead), inv_lead);
  const quad vmax = upper(v);
  Tracked series = Tracked(1.0), power = Tracked(1.0);
  for (int n = 1; n <= Poly::WDEG + 1; ++n) {
    power = exact_product(power, -v);
    series = exact_sum(series, power);
  }
  series.rest += ipow(vmax, Poly::WDEG + 2) / (1 - vmax);
  if (!(vmax < static_cast<quad>(0.5))) series.rest = 1 / static_cast<quad>(0);
  return rounded(exact_product(a, exact_product(series, inv_lead)));
}

inline Tracked operator*(const Tracked& a, double b) { return a * Tracked(b); }
inline Tracked operator*(double a, const Tracked& b) { return Tracked(a) * b; }
inline Tracked operator+(const Tracked& a, double b) { return a + Tracked(b); }
inline Tracked operator+(double a, const Tracked& b) { return Tracked(a) + b; }
inline Tracked operator-(const Tracked& a, double b) { return a - Tracked(b); }
inline Tracked operator-(double a, const Tracked& b) { return Tracked(a) - b; }
inline Tracked operator/(double a, const Tracked& b) { return Tracked(a) / b; }

// The error-free transformations, exact where the box shows their
// conditions; otherwise the code's own operations, each rounding counted.
inline pair<Tracked> exact_pair(Tracked s) {
  const int symbol = add_rounding(&s);
  Tracked err;
  if (!s.dev.empty() && s.dev.back().symbol == symbol) {
    err.dev.push_back({symbol, -s.dev.back().q});
  }
  return {s, err};
}

inline pair<Tracked> two_sum(Tracked a, Tracked b) { return exact_pair(exact_sum(a, b)); }

inline pair<Tracked> fast_two_sum(Tracked a, Tracked b) {
  if (is_zero(a) || lower(a) >= upper(b)) return exact_pair(exact_sum(a, b));
  tracked_box.notes.push_back("fast_two_sum: |a| >= |b| not shown");
  return xmath::fast_two_sum<Tracked>(a, b);
}

// Dekker's product is exact when the factors stay below 2^995 and the
// product above 2^-960 (so that no partial product loses a bit).
inline bool product_exact(const Tracked& a, const Tracked& b, const Tracked& p) {
  const quad top = ldexpq(1, 995);
  return upper(a) < top && upper(b) < top && lower(p) >= ldexpq(1, -960);
}

inline pair<Tracked> two_prod(Tracked a, Tracked b) {
  Tracked p = exact_product(a, b);
  if (product_exact(a, b, p)) return exact_pair(p);
  tracked_box.notes.push_back("two_prod: underflow not excluded");
  return xmath::two_prod<Tracked>(a, b);
}

inline pair<Tracked> two_square(Tracked a) {
  Tracked p = exact_product(a, a);
  if (product_exact(a, a, p)) return exact_pair(p);
  tracked_box.notes.push_back("two_square: underflow not excluded");
  return xmath::two_square<Tracked>(a);
}

}  // namespace valkaron::xmath
