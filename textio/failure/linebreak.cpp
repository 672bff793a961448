// The message buffer of the failure report and its line breaking.
#include <cstring>

#include "textio/failure/failure.h"

namespace valkaron::report {

void append(Text* out, const char* bytes, std::int32_t length) {
  if (length <= 0 || out->length >= MESSAGE_CAPACITY) return;
  const std::int32_t room = MESSAGE_CAPACITY - out->length;
  const std::int32_t n = length < room ? length : room;
  std::memcpy(out->bytes + out->length, bytes, static_cast<std::size_t>(n));
  out->length += n;
}

void append(Text* out, const char* text) {
  // Only what can still fit is looked at, so an unterminated text is not
  // read beyond the room left.
  const std::int32_t room = MESSAGE_CAPACITY - out->length;
  if (room <= 0) return;
  std::int32_t n = 0;
  while (n < room && text[n] != '\0') ++n;
  append(out, text, n);
}

void append_number(Text* out, std::int32_t value) {
  char digits[12];
  std::int32_t n = 0;
  // The magnitude as unsigned, so the most negative value has its digits.
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0u);
  if (value < 0) digits[n++] = '-';
  char text[12];
  for (std::int32_t i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  append(out, text, n);
}

void break_lines(const char* segment, std::int32_t length, Text* out) {
  std::int32_t start = 0;
  while (length - start > LINE_LIMIT && out->length < MESSAGE_CAPACITY) {
    // The last blank at or before column LINE_LIMIT + 1; a blank in column
    // 1 is the one that began this line and cannot end it.
    std::int32_t end = start + LINE_LIMIT;
    while (end > start && segment[end] != ' ') --end;
    if (end == start) end = start + LINE_LIMIT;
    append(out, segment + start, end - start);
    append(out, "\r\n", 2);
    start = end;
  }
  append(out, segment + start, length - start);
}

}  // namespace valkaron::report
