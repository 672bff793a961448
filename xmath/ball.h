// Ball arithmetic: real numbers enclosed in balls of fixed-point numbers:
// v lies within rad 2^-f of (-1)^neg mid 2^-f, for a number of fraction
// bits f that the caller keeps (one f for every ball of a computation).
// Each operation returns a ball that encloses every result of its
// operands' balls: the truncation of an inexact middle adds one unit to the
// radius, and the radius of a product or a quotient is rounded up. The
// errors are thus carried exactly, however many operations follow one
// another.
#pragma once

#include <cstdint>

#include "xmath/natural.h"

namespace valkaron::xmath {

struct Ball {
  Nat mid, rad;
  bool neg = false;
};

// n 2^-f exactly, negated when neg.
Ball exact_ball(const Nat& n, bool neg);
// The quotient num / den (den nonzero), negated when neg.
Ball quotient_ball(const Nat& num, const Nat& den, bool neg, int f);

// A bound on |v| 2^f: mid + rad.
Nat magnitude_bound(const Ball& a);

Ball negate(Ball a);
Ball add(const Ball& a, const Ball& b);
Ball sub(const Ball& a, const Ball& b);
Ball mul(const Ball& a, const Ball& b, int f);
// a * k exactly.
Ball mul_int(const Ball& a, std::int64_t k);
// a / d for 0 < d.
Ball div_int(const Ball& a, std::uint32_t d);
// The same value with `drop` fewer fraction bits (drop >= 0).
Ball drop_bits(const Ball& a, int drop);

}  // namespace valkaron::xmath
