// The powers of x that the model's formulas use, formed one way: in the
// extended type, each by one more multiplication from the left,
// x^0 = 1, x^1 = x, x^n = x^(n-1) * x.
#pragma once

#include "xfloat/xfloat.h"

namespace valkaron {

template <int N>
struct Powers {
  ext of[N + 1];  // of[n] = x^n
};

template <int N>
Powers<N> powers_of(ext x) {
  Powers<N> p;
  p.of[0] = 1;
  p.of[1] = x;
  for (int n = 2; n <= N; ++n) p.of[n] = p.of[n - 1] * x;
  return p;
}

}  // namespace valkaron
