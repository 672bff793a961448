// Prints the bits of every computed value over fixed grids of arguments, one
// line per value: "<section> <name> <argument bits> <result bits>". The
// x87 Linux build, the Windows build, the build with the software extended
// type and the aarch64 build must print the same lines; CI runs them and
// compares them section by section (compare-same-bits.sh):
//   exact  exp and pow of xmath_exact (the same code on both systems: the
//          x87 arithmetic itself must agree)
//   field  the 25-character real field of the text output
//   model  the target function, its derivatives, the polynomial procedures
//   finder the six root finders from starts across the roots' range
//   trace  every iterate the finders and the fixed-point procedures report
//          to an iterate watcher from starts across that range, with its shortest
//          decimal as the trace file writes it
//   libm   the C library's expl, powl and log10l themselves (only where
//          the extended type is the hardware's long double)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "finders/finders.h"
#include "model/model.h"
#include "tests/support/bits.h"
#include "tests/wine/xmath_exact.h"
#include "textio/numbers/numbers.h"
#include "textio/textio.h"
#include "watcher/watcher.h"
#include "xfloat/xfloat.h"

namespace {

using valkaron::edit::format_real8;
using valkaron::testing::bits;

void line(const char* section, const char* name, double argument, double result) {
  std::printf("%s %s %016llx %016llx\n", section, name, static_cast<unsigned long long>(bits(argument)),
              static_cast<unsigned long long>(bits(result)));
}

#if VALKARON_EXT_HARDWARE
void extended_line(const char* name, double argument, valkaron::ext result) {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
  valkaron::ext_to_bits(result, &sign_exponent, &significand);
  std::printf("libm %s %016llx %04x%016llx\n", name, static_cast<unsigned long long>(bits(argument)),
              static_cast<unsigned>(sign_exponent), static_cast<unsigned long long>(significand));
}
#endif

// Prints every iterate reported to the iterate watcher, numbered from 1, with the
// text the trace file shows for it.
struct Traced {
  const char* name;
  double start;
  int step;
};

void print_iterate(void* context, double x) {
  Traced* t = static_cast<Traced*>(context);
  char text[valkaron::SHORTEST_LIMIT + 1] = {};
  valkaron::format_shortest(x, text);
  std::printf("trace %s %016llx %d %016llx %s\n", t->name, static_cast<unsigned long long>(bits(t->start)),
              ++t->step, static_cast<unsigned long long>(bits(x)), text);
}

template <typename Call>
void trace(const char* name, double start, Call call) {
  Traced t{name, start, 0};
  const valkaron::IterateWatcher watcher{&t, print_iterate, [](void*, double, double) {},
                                         [](void*, const valkaron::StopReport&) {}, nullptr};
  valkaron::watch_iterates(&watcher);
  (void)call();
  valkaron::watch_iterates(nullptr);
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

  for (int i = 0; i <= 90; ++i) {
    const double x = grid(-4.0, 5.0, i, 90);
    trace("NEWTONSMETHOD", x, [x] { return NEWTONSMETHOD(x); });
    trace("HOUSEHOLDERS", x, [x] { return HOUSEHOLDERS(x); });
    trace("SCHRODERS", x, [x] { return SCHRODERS(x); });
    trace("HALLEYSMETHOD", x, [x] { return HALLEYSMETHOD(x); });
    trace("SECANTMETHOD", x, [x] { return SECANTMETHOD(1000, x, x + 0.25); });
    trace("BISECTIONMETHOD", x, [x] { return BISECTIONMETHOD(1000, x, x + 0.5); });
    trace("POLY1", x, [x] { return POLY1(x); });
    // Thousands of passes near the close pair of roots: a few starts.
    if (i % 9 != 0) continue;
    trace("POLY4", x, [x] { return POLY4(x); });
    trace("POLY5", x, [x] { return POLY5(x); });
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

#if VALKARON_EXT_HARDWARE
  for (int i = 0; i <= 20000; ++i) {
    const double a = grid(-40.0, 0.0, i, 20000);
    extended_line("expl", a, std::exp(static_cast<ext>(a)));
    const double b = std::ldexp(1.0 + i / 20000.0, i % 80 - 40);
    extended_line("powl0.25", b, std::pow(static_cast<ext>(b), static_cast<ext>(0.25)));
    extended_line("powl0.2", b, std::pow(static_cast<ext>(b), static_cast<ext>(0.2)));
    extended_line("log10l", b, std::log10(static_cast<ext>(b)));
  }
#endif
  return 0;
}
