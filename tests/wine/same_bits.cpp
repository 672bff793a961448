// Prints the bits of every computed value over fixed grids of arguments, one
// line per value: "<section> <name> <argument bits> <result bits>". The
// Linux and the Windows build must print the same lines; .ci/windows runs
// both and compares them section by section:
//   exact  exp and pow of xmath_exact (the same code on both systems: the
//          x87 arithmetic itself must agree)
//   field  the 25-character real field of the text output
//   model  the target function, its derivatives, the polynomial procedures
//   finder the six root finders from starts across the roots' range
//   libm   the C library's expl, powl and log10l themselves
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "finders/finders.h"
#include "model/model.h"
#include "tests/wine/xmath_exact.h"
#include "textio/edit.h"
#include "textio/textio.h"

namespace {

using valkaron::edit::format_real8;

std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

void line(const char* section, const char* name, double argument, double result) {
  std::printf("%s %s %016llx %016llx\n", section, name, static_cast<unsigned long long>(bits(argument)),
              static_cast<unsigned long long>(bits(result)));
}

void extended_line(const char* name, double argument, long double result) {
  unsigned char b[sizeof(long double)] = {};
  std::memcpy(b, &result, sizeof result);
  std::printf("libm %s %016llx ", name, static_cast<unsigned long long>(bits(argument)));
  for (int i = 9; i >= 0; --i) std::printf("%02x", b[i]);
  std::printf("\n");
}

// n + 1 points from low to high.
double grid(double low, double high, int i, int n) { return low + (high - low) * i / n; }

}  // namespace

int main() {
  valkaron::set_fp_environment();
  using namespace valkaron;

  for (int i = 0; i <= 20000; ++i) {
    const double a = grid(-40.0, 0.0, i, 20000);
    line("exact", "exp", a, xm::exp_rounded(a));
    const double b = std::ldexp(1.0 + i / 20000.0, i % 80 - 40);
    line("exact", "pow0.25", b, xm::pow_rounded(b, 0.25));
    line("exact", "pow0.2", b, xm::pow_rounded(b, 0.2));
  }

  for (int i = 0; i <= 20000; ++i) {
    const double x = grid(-4.0, 5.0, i, 20000);
    line("model", "LEXF", x, LEXF(x));
    line("model", "LEXFPRIME", x, LEXFPRIME(x));
    line("model", "LEXFDOUBLEPRIME", x, LEXFDOUBLEPRIME(x));
    line("model", "POLY1", x, POLY1(x));
    line("model", "POLY4", x, POLY4(x));
    line("model", "POLY5", x, POLY5(x));
  }

  for (int i = 0; i <= 900; ++i) {
    const double x = grid(-4.0, 5.0, i, 900);
    line("finder", "NEWTONSMETHOD", x, NEWTONSMETHOD(x));
    line("finder", "HOUSEHOLDERS", x, HOUSEHOLDERS(x));
    line("finder", "SCHRODERS", x, SCHRODERS(x));
    line("finder", "HALLEYSMETHOD", x, HALLEYSMETHOD(x));
    line("finder", "SECANTMETHOD", x, SECANTMETHOD(3, x, x + 0.25));
    line("finder", "BISECTIONMETHOD", x, BISECTIONMETHOD(1000, x, x + 0.5));
  }

  // The field of every decade and of values between, as text.
  for (int e = -320; e <= 308; ++e) {
    for (double m : {1.0, 1.0000000000000002, 0.9999999999999999, 1.00002302, 3.14159265358979, 9.9999999999999995}) {
      const double x = m * std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
      char field[edit::REAL8_WIDTH + 1] = {};
      format_real8(x, field);
      std::printf("field %016llx [%s]\n", static_cast<unsigned long long>(bits(x)), field);
    }
  }

  for (int i = 0; i <= 20000; ++i) {
    const double a = grid(-40.0, 0.0, i, 20000);
    extended_line("expl", a, std::exp(static_cast<long double>(a)));
    const double b = std::ldexp(1.0 + i / 20000.0, i % 80 - 40);
    extended_line("powl0.25", b, std::pow(static_cast<long double>(b), 0.25L));
    extended_line("powl0.2", b, std::pow(static_cast<long double>(b), static_cast<long double>(0.2)));
    extended_line("log10l", b, std::log10(static_cast<long double>(b)));
  }
  return 0;
}
