// The update steps' fast paths. With u = 2^-64 (one rounding of the
// extended type) the extended evaluation of x - step lies within
// E + u |x - step| of x - S, S the exact step and E the bound on the
// extended step's error worked out for each method below; the pair that
// approximates x - S is within 2^-99 |S| more (2^-99 (kappa + 1) |S| for
// Schroder's). When both ends of that pair -+ the sum of these round to the
// same double, that double is the update. The margin always exceeds 2^-500,
// so a decided update is never zero.
#include "finders/update_fast.h"

#include <cmath>

#include "model/dd_arith.h"

namespace valkaron::fast {

namespace {

using xmath::dd::dpair;

// Inside [2^-100, 2^100] in magnitude (false for 0, infinities and NaN).
bool moderate(double v) {
  const double a = std::fabs(v);
  return a >= 0x1p-100 && a <= 0x1p100;
}

// x - (sh + sl), rounded to 64 bits and then to double, where the step's
// extended value lies within step_error of sh + sl: the reach of the
// rounding of the difference is 2^-64 of it, 2^-80 of it covers the
// rounding of the pair and of the ends.
bool decided_difference(double x, double sh, double sl, double step_error, double* out) {
  const dpair y = xmath::dd::two_sum(x, -sh);
  const double lo = y.lo - sl;
  const double margin = step_error + std::fabs(y.hi) * (0x1p-64 + 0x1p-80);
  return xmath::dd::decided(y.hi, lo, margin, out);
}

}  // namespace

// q = f/f', w = (f f'')/2 f'^2, S = q (1 + w). The extended evaluation
// rounds q, f f'', f'^2, t s, t s + 1 and q u once each (the halving is
// exact): its step lies within 3u (|w| + |1 + w|) |q| of S, to first order.
// Here q, w and 1 + w are pairs within 2^-102 of their values, and the pair
// for S lies within 2^-100 (|w| + |1 + w|) |q| of S. The margin takes
// (3 2^-64 + 2^-90) (|w| + |1 + w|) |q| with the values as computed.
bool householder_update(double x, double FX, double FPRIMEX, double FDPRIMEX, double* out) {
  if (!(moderate(FX) && moderate(FPRIMEX) && moderate(FDPRIMEX) && std::fabs(x) <= 0x1p300)) {
    return false;
  }
  // f/f' = q1 + q2: q1 f' is exact as a pair and within a factor 2 of f.
  const double inv = 1 / FPRIMEX;
  const double q1 = FX * inv;
  const dpair p = xmath::dd::two_prod(q1, FPRIMEX);
  const double q2 = ((FX - p.hi) - p.lo) * inv;
  // w = (f f'') f'^2 / 2 from the exact products, and 1 + w.
  const dpair b = xmath::dd::two_prod(FX, FDPRIMEX);
  const dpair a = xmath::dd::two_square(FPRIMEX);
  const dpair w = xmath::dd::two_prod(b.hi * 0.5, a.hi);
  const double wl = w.lo + (b.hi * 0.5 * a.lo + b.lo * 0.5 * a.hi);
  const dpair u0 = xmath::dd::two_sum(1.0, w.hi);
  const dpair u = {u0.hi, u0.lo + wl};  // not normalised: u.lo may rival u.hi near w = -1
  const dpair s = xmath::dd::two_prod(q1, u.hi);
  const double sl = s.lo + (q1 * u.lo + q2 * u.hi);
  const double error =
      std::fabs(q1) * (std::fabs(w.hi) + std::fabs(u.hi)) * (3 * 0x1p-64 + 0x1p-90);
  return decided_difference(x, s.hi, sl, error, out);
}

// n = f f', d = f'^2 - f f'', S = n/d, kappa = (f'^2 + |f f''|) / |d|. The
// extended evaluation rounds n, f'^2, f f'', the difference and the
// quotient once each: d carries a relative error up to u (kappa + 1), and
// the step lies within u (kappa + 3) |S| of S (to first order; kappa is
// held below 2^20, so the rest is below 2^-39 of that). The pairs for n, d
// and S carry 2^-99 (kappa + 1) |S| at most. The margin takes
// (kappa (2^-64 + 2^-90) + 4 2^-64) |S| with kappa and S as computed.
bool schroder_update(double x, double FX, double FPRIMEX, double FDPRIMEX, double* out) {
  if (!(moderate(FX) && moderate(FPRIMEX) && moderate(FDPRIMEX) && std::fabs(x) <= 0x1p300)) {
    return false;
  }
  const dpair n = xmath::dd::two_prod(FX, FPRIMEX);
  const dpair a = xmath::dd::two_square(FPRIMEX);
  const dpair b = xmath::dd::two_prod(FX, FDPRIMEX);
  const dpair d0 = xmath::dd::two_sum(a.hi, -b.hi);
  const double magnitude = a.hi + std::fabs(b.hi);
  if (!(magnitude <= 0x1p20 * std::fabs(d0.hi))) return false;
  // d = d.hi + d.lo with d.lo within half an ulp of d.hi.
  const dpair d = xmath::dd::fast_two_sum(d0.hi, d0.lo + (a.lo - b.lo));
  const double inv = 1 / d.hi;
  const double kappa = magnitude * std::fabs(inv);
  // n/d = q1 + q2: q1 d.hi is exact as a pair and within a factor 2 of n.hi.
  const double q1 = n.hi * inv;
  const dpair p = xmath::dd::two_prod(q1, d.hi);
  const double q2 = (((n.hi - p.hi) - p.lo) + (n.lo - q1 * d.lo)) * inv;
  const double error = std::fabs(q1) * (kappa * (0x1p-64 + 0x1p-90) + 4 * 0x1p-64);
  return decided_difference(x, q1, q2, error, out);
}

}  // namespace valkaron::fast
