// The free-format real scanner fed a run of characters at once: the same
// steps as feeding them one by one. A field of the common form is taken in
// one pass; otherwise the digit runs of the mantissa and the exponent are
// taken in registers and every other character by the general step. Digit
// runs go up to eight at a time, from one word of characters, while they
// keep the mantissa an exact integer (digit_step.h).
#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/numbers/numbers.h"

namespace valkaron::edit {

namespace {

using namespace scan_state;

constexpr std::uint64_t POWERS_OF_TEN[9] = {1,      10,      100,      1000,     10000,
                                            100000, 1000000, 10000000, 100000000};

// DIGIT_ROOM[k]: up to this, k more digits keep the mantissa below 2^53.
constexpr std::uint64_t digit_room(std::int32_t k) {
  return (EXACT_LIMIT - POWERS_OF_TEN[k]) / POWERS_OF_TEN[k];
}
constexpr std::uint64_t DIGIT_ROOM[9] = {digit_room(0), digit_room(1), digit_room(2),
                                         digit_room(3), digit_room(4), digit_room(5),
                                         digit_room(6), digit_room(7), digit_room(8)};

constexpr std::uint64_t ONES = 0x0101010101010101ULL;

// The eight characters from text[i] as one word, the first in the lowest
// byte, zeros past the end of the text (length >= 8, i < length). Near
// the end the word is loaded from the last eight characters and shifted.
std::uint64_t window(const char* text, std::int32_t i, std::int32_t length) {
  const std::int32_t left = length - i;
  std::uint64_t w;
  std::memcpy(&w, left >= 8 ? text + i : text + length - 8, sizeof w);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (std::int32_t k = 0; k < 8; ++k) swapped = (swapped << 8) | ((w >> (8 * k)) & 0xFF);
    w = swapped;
  }
  return left >= 8 ? w : w >> (8 * (8 - left));
}

// How many of the word's characters, from the first, are digits. The test
// flags the first byte that is not a digit whatever the bytes above it
// (carries and borrows only go upward).
std::int32_t leading_digits(std::uint64_t w) {
  const std::uint64_t other = ((w + 0x46 * ONES) | (w - 0x30 * ONES)) & (0x80 * ONES);
  return other == 0 ? 8 : std::countr_zero(other) >> 3;
}

// The value of the word's first k characters, all digits (1 <= k <= 8).
std::uint64_t leading_value(std::uint64_t w, std::int32_t k) {
  // The digits' values moved to the top, so that the bytes below them count
  // as leading zeros.
  std::uint64_t v = (w - 0x30 * ONES) << (8 * (8 - k));
  v = ((v & (0x0F * ONES)) * 2561) >> 8;
  v = ((v & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
  return ((v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
}

// The same for the word's first k <= 4 characters, in two steps of three.
std::uint64_t short_leading_value(std::uint64_t w, std::int32_t k) {
  std::uint32_t v = (static_cast<std::uint32_t>(w) - 0x30303030U) << (8 * (4 - k));
  v = ((v & 0x0F0F0F0FU) * 2561) >> 8;
  v = ((v & 0x00FF00FFU) * 6553601) >> 16;
  return v & 0xFFFF;
}

unsigned digit_value(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

// Digits from text[i] onto m, while *count, the digits taken, stays within
// room; the index after them. Runs of digits that keep the mantissa exact
// are taken up to eight at a time. Inlined into every caller, so that m
// lives in registers.
[[gnu::always_inline]] inline std::int32_t mantissa_digits(Mantissa* m, std::int32_t* count,
                                                           const char* text, std::int32_t i,
                                                           std::int32_t length, std::int32_t room) {
  std::int32_t digits = *count;
  if (length >= 8) {
    while (!m->big && i < length) {
      const std::uint64_t w = window(text, i, length);
      const std::int32_t k = leading_digits(w);
      if (k == 0 || k > room - digits || m->exact > DIGIT_ROOM[k]) break;
      add_exact_digits(m, POWERS_OF_TEN[k],
                       k <= 4 ? short_leading_value(w, k) : leading_value(w, k));
      digits += k;
      i += k;
      if (k < 8) {
        // A character that is not a digit follows, or the text ends.
        *count = digits;
        return i;
      }
    }
  }
  for (; i < length && digits < room; ++i) {
    const unsigned d = digit_value(text[i]);
    if (d > 9) break;
    add_digit(m, d);
    ++digits;
  }
  *count = digits;
  return i;
}

// Exponent digits from text[i] onto *e, held at the limit (after every
// digit or once at the end: the same); the index after them. Inlined like
// mantissa_digits.
[[gnu::always_inline]] inline std::int32_t exponent_digits(std::int32_t* e, const char* text,
                                                           std::int32_t i, std::int32_t length) {
  std::int64_t value = *e;
  if (length >= 8) {
    while (i < length) {
      const std::uint64_t w = window(text, i, length);
      const std::int32_t k = leading_digits(w);
      if (k == 0) break;
      // Exponents seldom have more than four digits.
      value = value * static_cast<std::int64_t>(POWERS_OF_TEN[k]) +
              static_cast<std::int64_t>(k <= 4 ? short_leading_value(w, k) : leading_value(w, k));
      if (value > EXPONENT_LIMIT) value = EXPONENT_LIMIT;
      i += k;
      if (k < 8) break;
    }
  } else {
    for (; i < length; ++i) {
      const unsigned d = digit_value(text[i]);
      if (d > 9) break;
      value = value * 10 + d;
      if (value > EXPONENT_LIMIT) value = EXPONENT_LIMIT;
    }
  }
  *e = static_cast<std::int32_t>(value);
  return i;
}

// A run of mantissa digits into the scanner, within the mantissa's length
// limit; the index after them.
std::int32_t mantissa_run(RealScan* s, const char* text, std::int32_t i, std::int32_t length) {
  Mantissa m = s->mantissa;
  std::int32_t digits = 0;
  const std::int32_t next =
      mantissa_digits(&m, &digits, text, i, length, MANTISSA_LIMIT - s->chars);
  if (digits > 0) {
    s->mantissa = m;
    s->chars += digits;
    s->any_digit = true;
    if (s->state == FRACTION) s->fraction_digits += digits;
  }
  return next;
}

// A run of exponent digits into the scanner; the index after them.
std::int32_t exponent_run(RealScan* s, const char* text, std::int32_t i, std::int32_t length) {
  const std::int32_t next = exponent_digits(&s->exponent, text, i, length);
  if (next > i) s->state = EXPONENT_DIGITS;
  return next;
}

bool is_exponent_letter(char c) {
  return c == 'E' || c == 'D' || c == 'e' || c == 'd';
}

// A whole field of the common form [sign] digits [. digits] [letter]
// [sign] [digits] and its separator, in one pass over text, leaving the
// scanner as the steps one by one leave it at Done. False, with the
// scanner untouched, for anything else (a field that goes on past the
// text, too many digits, a repeat count, a bad character): the steps one by
// one then take it.
bool common_field(RealScan* s, const char* text, std::int32_t length, std::int32_t* fed) {
  if (length <= 0) return false;
  const bool sign = text[0] == '-' || text[0] == '+';
  const std::int32_t room = MANTISSA_LIMIT - (sign ? 1 : 0);
  Mantissa m = {0, 0.0, false};
  std::int32_t digits = 0;
  std::int32_t i = mantissa_digits(&m, &digits, text, sign ? 1 : 0, length, room);
  std::int32_t point = -1;  // digits before the point
  if (i < length && text[i] == '.') {
    point = digits;
    i = mantissa_digits(&m, &digits, text, i + 1, length, room);
  }
  if (digits == 0 || i >= length) return false;
  char c = text[i];
  if (digits == room && digit_value(c) <= 9) return false;  // past the limit
  std::uint8_t state = point >= 0 ? FRACTION : INTEGER;
  bool exponent_negative = false;
  std::int32_t exponent = 0;
  if (is_exponent_letter(c) || c == '+' || c == '-') {
    if (is_exponent_letter(c)) {
      state = EXPONENT;
      if (++i >= length) return false;
      c = text[i];
    }
    if (c == '+' || c == '-') {
      exponent_negative = c == '-';
      state = EXPONENT_SIGN;
      ++i;
    }
    const std::int32_t first = i;
    i = exponent_digits(&exponent, text, i, length);
    if (i > first) state = EXPONENT_DIGITS;
    if (i >= length) return false;
    c = text[i];
  }
  if (!is_separator(c)) return false;
  s->state = state;
  s->digit_run = false;
  s->negative = text[0] == '-';
  s->any_digit = true;
  s->exponent_negative = exponent_negative;
  s->chars = (sign ? 1 : 0) + digits;
  s->fraction_digits = point >= 0 ? digits - point : 0;
  s->exponent = exponent;
  s->mantissa = m;
  *fed = i + 1;
  return true;
}

}  // namespace

ScanStep scan_chars(RealScan* s, const char* text, std::int32_t length, std::int32_t* fed) {
  if (s->state == START && common_field(s, text, length, fed)) return ScanStep::Done;
  std::int32_t i = 0;
  while (i < length) {
    std::int32_t next = i;
    if (s->state == INTEGER || s->state == FRACTION) {
      next = mantissa_run(s, text, i, length);
    } else if (s->state == EXPONENT || s->state == EXPONENT_SIGN || s->state == EXPONENT_DIGITS) {
      next = exponent_run(s, text, i, length);
    }
    if (next > i) {
      i = next;
      continue;
    }
    const ScanStep step = scan_step_general(s, text[i]);
    if (step != ScanStep::More) {
      *fed = i + 1;
      return step;
    }
    ++i;
  }
  *fed = length;
  return ScanStep::More;
}

}  // namespace valkaron::edit
