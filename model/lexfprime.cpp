// LEXFPRIME: the program's own name for f'.
// f'(x) = FP0 + FP1 + ... + FP7, added from the left, with
//   FPn = (U*an)*x^n + (V*bn)*x^n,  U = exp(-(x*x)*1.004), V = exp(-(x*x)*0.004),
// each FPn rounded to double once. U and V are computed once per call.
#include "model/derivative_constants.h"
#include "model/model.h"
#include "model/partial_terms.h"

namespace valkaron {

double LEXFPRIME(double x) {
  using namespace fprime;
  static_assert(terms <= partial::max_terms);
  return partial::sum(x, k1, k, a, b, terms);
}

}  // namespace valkaron
