// The fast path of the sextics' quotients, in double arithmetic.
//
// In the extended evaluation, term k carries r_k roundings (p-1 in x^p for
// p >= 2, one more for a product with c != 1), every sum one more, the
// quotient one more; with u = 2^-64 its result lies within
//   (sum_k r_k |T_k| + sum_j |S_j| + |S|) (u + O(u^2)) / |divisor|
// of S / divisor, where T_k are the exact terms, S_j the exact partial sums
// and S the numerator. The fast path forms x^p, the terms and the partial
// sums as pairs (within 2^-98 of that sum of magnitudes), divides with one
// correction step (within 2^-101), and when both ends of its result -+
// (2^-64 + 2^-90) (...) / |divisor| round to the same double, that double
// is the answer: the 2^-90 covers the pairs' error, the higher powers of
// u, and the roundings of the bound and of the ends. With |X| in
// [2^-60, 2^60] nothing underflows or overflows, and the margin is never
// so small that both ends of an interval around zero round to zero: a
// decided result is never zero.
#include "model/poly_quotient.h"

#include <cmath>

#include "model/dd_arith.h"

namespace valkaron::poly {

bool quotient_fast(double X, const Quotient& q, double* out) {
  using xmath::dd::dpair;
  const double ax = std::fabs(X);
  if (!(ax >= 0x1p-60 && ax <= 0x1p60)) return false;
  // x^p = ph[p] + pl[p] within p^2 2^-106 |x|^p.
  double ph[7], pl[7];
  ph[0] = 1;
  pl[0] = 0;
  ph[1] = X;
  pl[1] = 0;
  for (int p = 2; p <= 6; ++p) {
    const dpair r = xmath::dd::two_prod(ph[p - 1], X);
    ph[p] = r.hi;
    pl[p] = r.lo + pl[p - 1] * X;
  }
  // The numerator as sh + sl, and the sum of magnitudes in `bound`.
  double sh = 0, sl = 0, bound = 0;
  bool first = true;
  for (const Term& t : q.terms) {
    const int p = t.power;
    double th, tl;
    int roundings = p >= 2 ? p - 1 : 0;
    if (p == 0) {
      th = t.coef;
      tl = 0;
    } else if (t.coef == 1) {
      th = ph[p];
      tl = pl[p];
    } else {
      const dpair r = xmath::dd::two_prod(t.coef, ph[p]);
      th = r.hi;
      tl = r.lo + t.coef * pl[p];
      ++roundings;
    }
    bound += roundings * std::fabs(th);
    if (first) {
      sh = th;
      sl = tl;
      first = false;
    } else {
      const dpair s = xmath::dd::two_sum(sh, th);
      sh = s.hi;
      sl = sl + (tl + s.lo);
      bound += std::fabs(sh);
    }
  }
  const dpair S = xmath::dd::two_sum(sh, sl);
  // S / divisor = q1 + q2: q1 * divisor is exact as a pair and within a
  // factor 2 of S.hi, so S.hi - p.hi is exact.
  const double inv = q.inverse;
  const double q1 = S.hi * inv;
  const dpair p = xmath::dd::two_prod(q1, q.divisor);
  const double q2 = (((S.hi - p.hi) - p.lo) + S.lo) * inv;
  const double margin = (bound + std::fabs(S.hi)) * ((0x1p-64 + 0x1p-90) * std::fabs(inv));
  return xmath::dd::decided(q1, q2, margin, out);
}

}  // namespace valkaron::poly
