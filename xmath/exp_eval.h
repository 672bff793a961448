// exp's fast path after the reduction, written once over the arithmetic
// type: the program runs it in double, and tests/xmath/tracked_bound_test
// runs the same source with a type that bounds each rounding, to show that
// the pair is within EXP_PAIR_ERROR of its target for every reduced
// argument.
#pragma once

#include "xmath/pair_arith.h"

namespace valkaron::xmath {

template <class T>
struct ExpEval {
  T hi, tail;
};

// 2^(j/256) exp(rh + rl) as hi + tail, for the reduced argument rh + rl
// (|rl| far below |rh|'s range) and the table's pair t0 + t1 of 2^(j/256).
//
// exp(r) - 1 = s + lo, with s = rh + rh^2/2 exact as a pair, the tail
// rh^3 (1/6 + rh/24 + rh^2/120 + rh^3/720) and rl (1 + rh + rh^2/2); then
// (t0 + t1)(1 + s.hi + lo) = h.hi + tail: t0 + t0*s.hi exactly, the rest in
// one value, t1*lo left out.
template <class T>
[[gnu::always_inline]] inline ExpEval<T> exp_eval(T rh, T rl, T t0, T t1) {
  const pair<T> sq = two_square(rh);
  const pair<T> s = fast_two_sum(rh, sq.hi * 0.5);
  const T c = 1.0 / 6 + rh * (1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720)));
  const T lo = (sq.hi * rh) * c + (rl + (s.lo + (sq.lo * 0.5 + rl * s.hi)));
  const pair<T> p = two_prod(t0, s.hi);
  const pair<T> h = fast_two_sum(t0, p.hi);
  return {h.hi, h.lo + (t0 * lo + (p.lo + (t1 + t1 * s.hi)))};
}

}  // namespace valkaron::xmath
