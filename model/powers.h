// The powers of x that the model's formulas use, formed one way: in the
// extended type, one after another from x^0 = 1, each by one more
// multiplication from the left, x^n = x^(n-1) * x (so x^1 = 1*x = x).
#pragma once

#include "xfloat/xfloat.h"

namespace valkaron {

// The power after x^(n-1).
inline ext next_power(ext previous, ext x) { return previous * x; }

// x^0, x^1, x^2, ... in turn: `power` holds the current one, next() moves
// to the one after it.
struct PowerSteps {
  ext x;
  ext power = 1;
  void next() { power = next_power(power, x); }
};

template <int N>
struct Powers {
  ext of[N + 1];  // of[n] = x^n
};

template <int N>
Powers<N> powers_of(ext x) {
  Powers<N> p;
  p.of[0] = 1;
  for (int n = 1; n <= N; ++n) p.of[n] = next_power(p.of[n - 1], x);
  return p;
}

}  // namespace valkaron
