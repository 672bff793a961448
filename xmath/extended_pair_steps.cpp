// The error-free steps of pair arithmetic in the extended type, out of line.
#include "xmath/pair_arith.h"

namespace valkaron::xmath {

pair<ext> two_sum(ext a, ext b) { return two_sum<ext>(a, b); }
pair<ext> fast_two_sum(ext a, ext b) { return fast_two_sum<ext>(a, b); }
pair<ext> two_prod(ext a, ext b) { return two_prod<ext>(a, b); }
pair<ext> two_square(ext a) { return two_square<ext>(a); }

}  // namespace valkaron::xmath
