// An arithmetic type that runs a fast path's own source and bounds what
// its roundings can do, for every argument in a box at once.
//
// A Tracked value stands for a double the code computes, as a function of
// one input x (the reduced argument) over a box [lo, hi]. It holds
//   - ideal: the exact real value of the same expression, a polynomial in x
//     (the code's constants are taken as the doubles they are);
//   - dev: computed - ideal, as sum_i q_i(x) e_i + rest, where each e_i is
//     the rounding of one operation divided by a bound of it (so it lies
//     in [-1, 1], one value per argument), q_i a polynomial in x and rest a
//     bound of what is not kept as such a term.
// Each rounding to double gets a new e_i with the half unit in the last
// place of the largest result the box allows (or of 2^-1074 below the
// normal range). The error-free transformations are exact where the type
// can show their conditions on the box (|a| >= |b| for fast_two_sum, no
// underflow or overflow in two_prod): their low part is then -h e_i of the
// same e_i, so that hi + lo cancels it exactly as the code intends;
// otherwise they are run operation by operation, with every rounding
// counted. Because the coefficients are polynomials, a term survives only
// where the code really leaves it, wherever x lies in the box.
//
// The polynomials are carried in binary128: their roundings, below 2^-110
// of the operands (all below 4 here), are covered by the caller's slack.
// Host-only (GCC's __float128).
#pragma once

#include <algorithm>
#include <quadmath.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/pair_arith.h"

namespace valkaron::xmath {

using quad = __float128;

// The box of the input and the numbering of roundings for one evaluation.
struct TrackedBox {
  quad lo = 0, hi = 0;
  int next_symbol = 0;
  // Why an error-free transformation fell back to its operations, for the
  // report; empty when none did.
  std::vector<std::string> notes;
};
inline TrackedBox tracked_box;

inline quad qabs(quad v) { return v < 0 ? -v : v; }

// A polynomial in x; terms beyond degree MAX go into the holder's rest.
struct Poly {
  static constexpr int MAX = 12;
  quad c[MAX + 1] = {};
  int deg = -1;  // -1: zero

  static Poly constant(quad v) {
    Poly p;
    if (v != 0) {
      p.c[0] = v;
      p.deg = 0;
    }
    return p;
  }
  void trim() {
    while (deg >= 0 && c[deg] == 0) --deg;
  }
};

// [lo, hi] enclosing p over the box (interval Horner).
inline void range(const Poly& p, quad* lo, quad* hi) {
  quad rl = 0, rh = 0;
  for (int n = p.deg; n >= 0; --n) {
    const quad a = rl * tracked_box.lo, b = rl * tracked_box.hi;
    const quad c = rh * tracked_box.lo, d = rh * tracked_box.hi;
    rl = std::min({a, b, c, d}) + p.c[n];
    rh = std::max({a, b, c, d}) + p.c[n];
  }
  // Widened for the roundings of the binary128 arithmetic above.
  const quad w = (qabs(rl) + qabs(rh)) * static_cast<quad>(0x1p-100);
  *lo = rl - w;
  *hi = rh + w;
}

// The largest |p| over the box.
inline quad sup(const Poly& p) {
  quad lo, hi;
  range(p, &lo, &hi);
  return std::max(qabs(lo), qabs(hi));
}

// The least |p| over the box (0 when p may vanish).
inline quad inf(const Poly& p) {
  quad lo, hi;
  range(p, &lo, &hi);
  if (lo <= 0 && hi >= 0) return 0;
  return std::min(qabs(lo), qabs(hi));
}

inline Poly operator+(const Poly& a, const Poly& b) {
  Poly r;
  r.deg = std::max(a.deg, b.deg);
  for (int n = 0; n <= r.deg; ++n) r.c[n] = a.c[n] + b.c[n];
  r.trim();
  return r;
}

inline Poly operator-(const Poly& a) {
  Poly r = a;
  for (int n = 0; n <= r.deg; ++n) r.c[n] = -r.c[n];
  return r;
}

inline Poly scaled(const Poly& a, quad k) {
  Poly r = a;
  for (int n = 0; n <= r.deg; ++n) r.c[n] *= k;
  r.trim();
  return r;
}

// a * b; the terms above degree MAX, bounded over the box, are added to
// *dropped.
inline Poly product(const Poly& a, const Poly& b, quad* dropped) {
  quad wide[2 * Poly::MAX + 1] = {};
  for (int i = 0; i <= a.deg; ++i) {
    for (int j = 0; j <= b.deg; ++j) wide[i + j] += a.c[i] * b.c[j];
  }
  Poly r;
  const quad x = std::max(qabs(tracked_box.lo), qabs(tracked_box.hi));
  for (int n = 0; n <= a.deg + b.deg; ++n) {
    if (n <= Poly::MAX) {
      r.c[n] = wide[n];
    } else {
      quad xn = 1;
      for (int k = 0; k < n; ++k) xn *= x;
      *dropped += qabs(wide[n]) * xn;
    }
  }
  r.deg = std::min(a.deg + b.deg, Poly::MAX);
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
  Tracked(double v) : ideal(Poly::constant(v)) {}  // NOLINT: used as double is

  // The input x itself, exact.
  static Tracked input() {
    Tracked t;
    t.ideal.c[1] = 1;
    t.ideal.deg = 1;
    return t;
  }
  // An input of ideal 0 known only to lie within [-bound, bound]: one
  // symbol of its own (the caller finds it by number).
  static Tracked within(quad bound, int* symbol) {
    Tracked t;
    *symbol = tracked_box.next_symbol++;
    t.dev.push_back({*symbol, Poly::constant(bound)});
    return t;
  }
};

// A bound of |computed - ideal| over the box.
inline quad dev_bound(const Tracked& t) {
  quad s = t.rest;
  for (const TrackedTerm& term : t.dev) s += sup(term.q);
  return s;
}

// Bounds of |computed| over the box.
inline quad upper(const Tracked& t) { return sup(t.ideal) + dev_bound(t); }
inline quad lower(const Tracked& t) { return std::max<quad>(0, inf(t.ideal) - dev_bound(t)); }

inline bool is_zero(const Tracked& t) { return t.ideal.deg < 0 && t.dev.empty() && t.rest == 0; }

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
      if (t.q.deg >= 0) r.push_back(t);  // a rounding that cancels is gone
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

// The rounding of an exact result to double: a new symbol, and its number.
inline int add_rounding(Tracked* r) {
  const quad h = half_ulp(upper(*r));
  const int symbol = tracked_box.next_symbol++;
  if (h != 0) r->dev.push_back({symbol, Poly::constant(h)});
  return symbol;
}

inline Tracked rounded(Tracked r) {
  add_rounding(&r);
  return r;
}

inline Tracked operator-(const Tracked& a) {
  Tracked r = a;
  r.ideal = -a.ideal;
  for (TrackedTerm& t : r.dev) t.q = -t.q;
  return r;
}

inline Tracked operator+(const Tracked& a, const Tracked& b) { return rounded(exact_sum(a, b)); }
inline Tracked operator-(const Tracked& a, const Tracked& b) { return rounded(exact_sum(a, -b)); }

inline Tracked operator*(const Tracked& a, const Tracked& b) {
  Tracked r = exact_product(a, b);
  // A power of two times a value that stays normal is exact.
  for (const Tracked* k : {&a, &b}) {
    if (k->ideal.deg == 0 && k->dev.empty() && k->rest == 0) {
      int e;
      const quad m = frexpq(k->ideal.c[0], &e);
      if ((m == static_cast<quad>(0.5) || m == static_cast<quad>(-0.5)) && lower(r) >= static_cast<quad>(0x1p-1022)) return r;
    }
  }
  return rounded(r);
}

inline Tracked operator*(const Tracked& a, double b) { return a * Tracked(b); }
inline Tracked operator*(double a, const Tracked& b) { return Tracked(a) * b; }
inline Tracked operator+(const Tracked& a, double b) { return a + Tracked(b); }
inline Tracked operator+(double a, const Tracked& b) { return Tracked(a) + b; }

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
  const quad top = static_cast<quad>(0x1p995);
  return upper(a) < top && upper(b) < top && lower(p) >= static_cast<quad>(0x1p-960);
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
