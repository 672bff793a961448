// The partial terms of the two derivatives, as the extended type evaluates
// them, by a fast path in double arithmetic where its error bound decides
// the rounding and by the extended evaluation elsewhere.
//
// The extended evaluation of term n rounds to 64 bits n-1 times in x^n
// (none for n <= 1, where 1*x is exact), once in each product with U or V,
// once in each product with x^n (none for n = 0) and once in the sum: with
// r = 1 for n = 0 and r = n+1 otherwise, and u = 2^-64, the extended sum
// lies within ((1+u)^r - 1) K + u |S| of S = (U c + V d) x^n, where
// K = (|U c| + |V d|) |x|^n >= |S|. The fast path computes S as a pair
// within 2^-98 K, and when both ends of that pair -+ K ((r+1) 2^-64 +
// 2^-90) round to the same double, that double is the term: the 2^-90
// covers the error of the pair, the higher powers of u, the roundings of K
// and of the ends, and the few units of 2^-1074 that underflow can cost
// (K is at least 2^-900). Decided terms are never zero, so the sign of a
// zero never arises.
//
// With the hardware extended type the evaluation costs less than the pair
// arithmetic; with the software type it costs about five times more.
#include "model/partial_terms.h"

#include <cmath>

#include "model/dd_arith.h"
#include "model/xmath.h"

namespace valkaron::partial {

namespace {

// (r+1) 2^-64 + 2^-90 for term n.
constexpr double reach[max_terms] = {
    2 * 0x1p-64 + 0x1p-90, 3 * 0x1p-64 + 0x1p-90, 4 * 0x1p-64 + 0x1p-90,
    5 * 0x1p-64 + 0x1p-90, 6 * 0x1p-64 + 0x1p-90, 7 * 0x1p-64 + 0x1p-90,
    8 * 0x1p-64 + 0x1p-90, 9 * 0x1p-64 + 0x1p-90, 10 * 0x1p-64 + 0x1p-90};

}  // namespace

unsigned terms_fast(double x, double U, double V, const double* c, const double* d, int count,
                    double* term) {
  using xmath::dd::dpair;
  // Bounds that keep every product finite; the coefficients are below 2^7.
  const double ax = std::fabs(x);
  if (!(ax >= 0x1p-100 && ax <= 0x1p10 && std::fabs(U) <= 2 && std::fabs(V) <= 2)) return 0;
  unsigned known = 0;
  // x^n = ph + pl within n^2 2^-106 |x|^n: the products ph * x exact as
  // pairs, the low parts carried along in one double.
  double ph = 1, pl = 0;
  for (int n = 0; n < count; ++n) {
    if (n == 1) {
      ph = x;
    } else if (n >= 2) {
      const dpair q = xmath::dd::two_prod(ph, x);
      pl = q.lo + pl * x;
      ph = q.hi;
    }
    // U c + V d = t.hi + tl within 2^-104 (|U c| + |V d|).
    const dpair p1 = xmath::dd::two_prod(U, c[n]);
    const dpair p2 = xmath::dd::two_prod(V, d[n]);
    const dpair t = xmath::dd::two_sum(p1.hi, p2.hi);
    const double tl = t.lo + (p1.lo + p2.lo);
    // S = (t.hi + tl)(ph + pl) = s.hi + sl within 2^-98 K.
    const dpair s = xmath::dd::two_prod(t.hi, ph);
    const double sl = s.lo + (t.hi * pl + tl * ph);
    const double K = (std::fabs(p1.hi) + std::fabs(p2.hi)) * std::fabs(ph);
    if (!(K >= 0x1p-900)) continue;
    if (xmath::dd::decided(s.hi, sl, K * reach[n], &term[n])) known |= 1u << n;
  }
  return known;
}

void terms_ext(double x, double U, double V, const double* c, const double* d, int count,
               unsigned known, double* term) {
  const ext X = x;
  ext xn = 1;
  for (int n = 0; n < count; ++n) {
    if (n > 0) xn = xn * X;
    if (known & (1u << n)) continue;
    term[n] =
        static_cast<double>((static_cast<ext>(U) * c[n]) * xn + (static_cast<ext>(V) * d[n]) * xn);
  }
}

void terms(double x, double U, double V, const double* c, const double* d, int count,
           double* term) {
#if VALKARON_EXT_HARDWARE
  terms_ext(x, U, V, c, d, count, 0, term);
#else
  const unsigned known = terms_fast(x, U, V, c, d, count, term);
  if (known != (1u << count) - 1) terms_ext(x, U, V, c, d, count, known, term);
#endif
}

}  // namespace valkaron::partial
