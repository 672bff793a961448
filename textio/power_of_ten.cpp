// Powers of ten in extended precision, by repeated squaring. Output scales
// a real into its digits with them, input scales the digits into a real.
#include "textio/edit.h"

namespace valkaron::edit {

long double power_of_ten(std::int32_t n) {
  long double result = (n & 1) != 0 ? 10.0L : 1.0L;
  long double square = 10.0L;
  for (n >>= 1; n > 0; n >>= 1) {
    square *= square;
    if ((n & 1) != 0) result *= square;
  }
  return result;
}

}  // namespace valkaron::edit
