// The shortest round-trip decimal of the trace file: a table of values whose
// text matters (forms, the boundaries between them, the extremes), and
// sweeps against the C++ library's std::to_chars where the library has it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "tests/textio/random_values.h"
#include "textio/textio.h"

namespace valkaron {
namespace {

using testing_values::from_bits;

std::string shortest(double x) {
  char out[SHORTEST_LIMIT];
  const std::int32_t n = format_shortest(x, out);
  return std::string(out, static_cast<std::size_t>(n));
}

struct Case {
  std::uint64_t bits;
  const char* text;
};

TEST(Shortest, KnownValues) {
  const Case cases[] = {
      {0x0000000000000000, "0"},
      {0x8000000000000000, "-0"},
      {0x3FF0000000000000, "1"},
      {0x3FB999999999999A, "0.1"},
      {0x4059000000000000, "100"},
      {0x3E7AD7F29ABCAF48, "1e-07"},
      {0x3F1A36E2EB1C432D, "1e-04"},
      {0x3F50624DD2F1A9FC, "0.001"},
      {0x3F201F31F46ED246, "0.000123"},
      {0x4480F0CF064DD592, "1e+22"},
      {0x4350000000000000, "18014398509481984"},
      {0x4440000000000000, "590295810358705651712"},
      {0x0000000000000001, "5e-324"},
      {0x000FFFFFFFFFFFFF, "2.225073858507201e-308"},
      {0x0010000000000000, "2.2250738585072014e-308"},
      {0x7FEFFFFFFFFFFFFF, "1.7976931348623157e+308"},
      {0x7FF0000000000000, "inf"},
      {0xFFF0000000000000, "-inf"},
      {0x7FF8000000000000, "nan"},
      {0xFFF8000000000000, "nan"},
      {0x7FF0000000000001, "nan"},
      {0xC008000000000000, "-3"},
      {0xC007FFFFFFFFFFFF, "-2.9999999999999996"},
      {0x3CB0000000000000, "2.220446049250313e-16"},
  };
  for (const Case& c : cases) EXPECT_EQ(shortest(from_bits(c.bits)), c.text) << std::hex << c.bits;
}

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GLIBCXX__ >= 20210427)
std::string library(double x) {
  char out[64];
  const auto r = std::to_chars(out, out + sizeof out, x);
  return std::string(out, r.ptr);
}

// Every kind of double: random bit patterns (all exponents, subnormals
// included), and the values a trace meets most, near the roots and small
// function values.
TEST(Shortest, AgreesWithTheLibraryOverRandomDoubles) {
  testing_values::Random random(20261213);
  int differences = 0;
  for (int i = 0; i < 1000000 && differences < 10; ++i) {
    double x = from_bits(random.next());
    if (i % 2 == 1) x = (static_cast<double>(random.below(1u << 30)) - (1 << 29)) * 1e-8;
    if (i % 4 == 3) x = std::ldexp(x, -static_cast<int>(random.below(60)));
    if (std::isnan(x)) continue;
    const std::string expected = library(x);
    const std::string got = shortest(x);
    if (got != expected) {
      ++differences;
      ADD_FAILURE() << "bits " << std::hex << testing_values::bits_of(x) << ": " << got
                    << " instead of " << expected;
    }
  }
}

// Powers of two and their neighbours, where the gap below is narrower, and
// integers around 2^53, where the last digits are zeros.
TEST(Shortest, AgreesWithTheLibraryAtBoundaries) {
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    for (const double x : {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)}) {
      if (std::isinf(x)) continue;
      EXPECT_EQ(shortest(x), library(x)) << std::hex << testing_values::bits_of(x);
    }
  }
  for (double x = 9007199254740992.0 - 100; x < 9007199254740992.0 * 4 + 100; x = std::nextafter(x, INFINITY)) {
    if (x > 9007199254740992.0 + 100 && x < 9007199254740992.0 * 4 - 100) x = 9007199254740992.0 * 4 - 100;
    ASSERT_EQ(shortest(x), library(x)) << std::hex << testing_values::bits_of(x);
  }
  for (int k = -323; k <= 308; ++k) {
    const double p = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    for (const double x : {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)})
      EXPECT_EQ(shortest(x), library(x)) << std::hex << testing_values::bits_of(x);
  }
}
#endif

}  // namespace
}  // namespace valkaron
