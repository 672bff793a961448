// POLY1: one evaluation of g1(x) = (x^6 - x^5*A - x^4*B + x^3*C + x^2*D - G) / E,
// which is x + Q(x)/E.
#include "model/model.h"
#include "model/poly.h"
#include "watcher/watcher.h"

namespace valkaron {

double POLY1(double X) {
  const double F = poly::rearranged<1>(X);
  if (watch::active()) {
    watch::before_update(0, 0, 0);
    watch::iterate(F);
    watch::stop(stop_test::ONCE, 1, 0, 0);
  }
  return F;
}

}  // namespace valkaron
