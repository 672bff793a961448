// The two paths behind xexp, xpow_quarter and xpow_fifth, open to the
// tests: a fast path in double arithmetic that answers only when its error
// bound decides the rounding, and a slow path in pair arithmetic of the
// extended type for the cases it leaves open, which ends in an exact
// decision.
#pragma once

#include "xmath/pair_arith.h"
#include "xfloat/xfloat.h"

namespace valkaron::xmath {

// Finite arguments with -746 <= x <= 710. exp_fast returns false when the
// rounding is not decided.
bool exp_fast(double x, double* out);
// exp_fast's pair: hi + tail within EXP_PAIR_ERROR of exp(x) / 2^e,
// relative (xmath/xmath_bounds.h).
struct ExpPair {
  double hi, tail;
  int e;
};
ExpPair exp_pair(double x);
double exp_slow(double x);
// The double rounding of exp(x) decided in ball arithmetic
// (xmath/ball_math.h) with start_bits fraction bits, and twice as many
// again while the ball's ends round apart; *bits_used, unless null, is the
// precision that decided. exp_slow's fallback.
double exp_exact(double x, int start_bits, int* bits_used);
// How many results exp_slow has left to exp_exact since the start (none
// seen so far); for the tests.
long exp_fallbacks();

// Finite positive bases. The slow path of the roots ends with an exact
// check of the rounding (root_check.h).
bool pow_quarter_fast(double base, double* out);
bool pow_fifth_fast(double base, double* out);
// The pairs of the fast paths in double: (y + corr) * scale within
// QUARTER_PAIR_ERROR of base^0.25, relative to y; (y + lo) 2^q within
// FIFTH_PAIR_ERROR of base^0.2, relative to y, while |w| <= FIFTH_W_LIMIT.
struct QuarterPair {
  double y, corr, scale;
};
QuarterPair quarter_pair(double base);
struct FifthPair {
  double y, lo, w;
  int q;
};
FifthPair fifth_pair(double base);
// ln(m 2^e) as a pair of the extended type, its series to s^(2 terms - 1):
// the fifth power's slow path.
pair<ext> log_parts_slow(double m, int e, int terms);
template <int N>
double root_slow(double base);
extern template double root_slow<4>(double base);
extern template double root_slow<5>(double base);
inline double pow_quarter_slow(double base) { return root_slow<4>(base); }
inline double pow_fifth_slow(double base) { return root_slow<5>(base); }

}  // namespace valkaron::xmath
