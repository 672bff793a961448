// The exact end of the roots' slow path: the candidate double moved to the
// double rounding (to 64 bits, then to 53) of the root r, decided by
// comparing r^N = z F with the N-th powers of the bounds of the candidate's
// rounding interval in integer arithmetic.
#pragma once

#include "model/pair_arith.h"
#include "model/wide_uint.h"

namespace valkaron::xmath {

// A factor F enclosed as lo 2^-k <= F <= hi 2^-k.
struct RootFactor {
  WideUint lo, hi;
  int k;
};

// F = 1 exactly: the fourth root of z.
RootFactor exact_factor();

// F = exp(eps) for eps = ln(base) 2^-54 given as a pair that the slow path
// computes within 2^-115 of it (|eps| < 2^-44).
RootFactor power_factor(pair<ext> eps);

// The double rounding of r, r^n = z F, z = zint 2^-52 in [1, 2^n) (zint an
// integer below 2^57), from a candidate within a few doubles of it. A
// comparison that the factor's enclosure leaves open keeps the candidate.
double check_root(double candidate, int n, double zint, const RootFactor& factor);

// How many comparisons check_root has left open since the start (for the
// tests).
long open_root_checks();

}  // namespace valkaron::xmath
