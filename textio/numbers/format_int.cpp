// Integers as output shows them: the 12-character free-format field and the
// fixed-layout field of a given width and minimum digit count.
#include <cstdint>
#include <cstring>

#include "textio/numbers/numbers.h"

namespace valkaron::edit {

IntField int_field(std::int32_t v, std::int32_t width, std::int32_t min_digits) {
  IntField f{};
  if (width < 0) width = 0;
  if (min_digits < 0) min_digits = 0;
  f.negative = v < 0;
  // |v| in unsigned arithmetic, so that -2147483648 has its 10 digits.
  std::uint32_t magnitude =
      f.negative ? 0U - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  char reversed[10];
  std::int32_t n = 0;
  while (magnitude != 0) {
    reversed[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  for (std::int32_t i = 0; i < n; ++i) f.digits[i] = reversed[n - 1 - i];
  f.digit_count = n;
  f.zeros = min_digits > n ? min_digits - n : 0;
  const std::int64_t needed = static_cast<std::int64_t>(f.zeros) + n + (f.negative ? 1 : 0);
  if (needed > width) {
    f.stars = true;
    return f;
  }
  f.blanks = width - static_cast<std::int32_t>(needed);
  return f;
}

void format_int4(std::int32_t v, char* out) {
  const IntField f = int_field(v, INT4_WIDTH, 1);
  // At most a sign and 10 digits: the free field never overflows.
  std::int32_t pos = 0;
  std::memset(out, ' ', static_cast<std::size_t>(f.blanks));
  pos += f.blanks;
  if (f.negative) out[pos++] = '-';
  std::memset(out + pos, '0', static_cast<std::size_t>(f.zeros));
  pos += f.zeros;
  std::memcpy(out + pos, f.digits, static_cast<std::size_t>(f.digit_count));
}

}  // namespace valkaron::edit
