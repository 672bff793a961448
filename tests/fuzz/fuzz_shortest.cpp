// Fuzzing the shortest decimal of the trace file.
//
// Promise checked: for every double (the input's first 8 bytes), the text
// fits its limit, reads back to the same double (every NaN reads "nan"),
// and is the text that the C++ library's std::to_chars writes: the shortest
// digits, the nearest of them, in the shorter of the fixed and scientific
// forms.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textio/textio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  char text[valkaron::SHORTEST_LIMIT + 1] = {};
  const std::int32_t n = valkaron::format_shortest(x, text);
  if (n <= 0 || n > valkaron::SHORTEST_LIMIT) std::abort();
  if (x != x) {
    if (std::string(text, static_cast<std::size_t>(n)) != "nan") std::abort();
    return 0;
  }
  const double back = std::strtod(text, nullptr);
  if (std::memcmp(&back, &x, sizeof x) != 0) std::abort();
  char library[64];
  const auto r = std::to_chars(library, library + sizeof library, x);
  if (std::string(library, r.ptr) != std::string(text, static_cast<std::size_t>(n))) std::abort();
  return 0;
}
