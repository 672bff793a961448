// The exact end of the roots' slow path: the candidate double moved to the
// double rounding (to 64 bits, then to 53) of the root r, decided by
// comparing r^N = z F with the N-th powers of the bounds of the candidate's
// rounding interval in integer arithmetic.
#pragma once

#include <cstdint>

#include "xmath/natural.h"
#include "xmath/pair_arith.h"

namespace valkaron::xmath {

// The factor F = exp(ln(base) 2^-54) enclosed as lo 2^-k <= F <= hi 2^-k.
// base is 1 for F = 1.
struct RootFactor {
  Nat lo, hi;
  int k;
  double base;
};

// F = 1 exactly: the fourth root of z.
RootFactor exact_factor();

// F = exp(eps) for eps = ln(base) 2^-54 given as a pair that the slow path
// computes within 2^-115 of it (|eps| < 2^-44).
RootFactor power_factor(pair<ext> eps, double base);

// The double rounding of r, r^n = z F, z = zint 2^-52 in [1, 2^n) (zint an
// integer below 2^57), from a candidate within a few doubles of it. A
// comparison that the factor's enclosure leaves open goes to root_side.
double check_root(double candidate, int n, double zint, const RootFactor& factor);

// Which side of t = T 2^texp the root r lies, r^n = z exp(ln(base) 2^-54)
// with z = zint 2^-52: 1 above, -1 below, 0 on it (only when F = 1 and r
// is t). Decided in ball arithmetic (xmath/ball_math.h) with start_bits
// fraction bits, and twice as many again while the ball of F leaves the
// comparison open; *bits_used, unless null, is the precision that decided.
int root_side(const Nat& T, int texp, int n, std::uint64_t zint, double base, int start_bits,
              int* bits_used);

// How many comparisons check_root has left to root_side since the start
// (for the tests: the enclosure of F is meant to decide nearly all).
long root_fallbacks();

}  // namespace valkaron::xmath
