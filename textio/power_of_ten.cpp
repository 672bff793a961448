// Powers of ten in extended precision, by repeated squaring. Output scales
// a real into its digits with them, input scales the digits into a real.
#include "textio/edit.h"

namespace valkaron::edit {

ext power_of_ten(std::int32_t n) {
  ext result = (n & 1) != 0 ? ext(10.0) : ext(1.0);
  ext square = ext(10.0);
  for (n >>= 1; n > 0; n >>= 1) {
    square *= square;
    if ((n & 1) != 0) result *= square;
  }
  return result;
}

}  // namespace valkaron::edit
