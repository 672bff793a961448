// Prints the constants that the fast paths of exp and pow compile, one
// name a line followed by its doubles in hexadecimal (a value of the
// extended type as the two doubles that sum to it exactly), for
// tools/xmath_bounds.py to bound the paths with:
//   tests/xmath/xmath_constants > constants.txt
//   python3 tools/xmath_bounds.py --constants constants.txt > xmath/xmath_bounds.h
#include <cstdio>
#include <initializer_list>

#include "xmath/exp_table.h"
#include "xmath/fast_path_constants.h"

namespace {

using namespace valkaron;
using namespace valkaron::xmath;

void line(const char* name, std::initializer_list<double> values) {
  std::printf("%s", name);
  for (const double v : values) std::printf(" %a", v);
  std::printf("\n");
}

void line(const char* name, const double* values, int count) {
  std::printf("%s", name);
  for (int i = 0; i < count; ++i) std::printf(" %a", values[i]);
  std::printf("\n");
}

// hi and lo with hi + lo = x exactly (x has a 64-bit significand).
void ext_line(const char* name, ext x) {
  const double hi = static_cast<double>(x);
  line(name, {hi, static_cast<double>(x - hi)});
}

}  // namespace

int main() {
  line("EXP_INV_STEP", {EXP_INV_STEP});
  line("EXP_D1", {EXP_D1});
  line("EXP_D2", {EXP_D2});
  line("EXP_D3", {EXP_D3});
  line("EXP_TABLE_D", &EXP_TABLE_D[0][0], 512);
  ext_line("LN2_HI", LN2_HI);
  ext_line("LN2_LO", LN2_LO);
  line("FIFTH_CUBIC", FIFTH_CUBIC, 4);
  line("FIFTH_ROOT2", FIFTH_ROOT2, 5);
  return 0;
}
