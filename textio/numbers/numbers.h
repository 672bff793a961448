// The number conversions of the text I/O runtime, its edit functions:
// values to characters (free-format reals and integers, the fixed-layout
// integer field) and characters to values (the free-format real scanner).
// Pure: no I/O, no global state.
#pragma once

#include <cstdint>

#include "textio/numbers/digit_step.h"
#include "xfloat/xfloat.h"

namespace valkaron::edit {

inline constexpr std::int32_t REAL8_WIDTH = 25;     // free-format 8-byte real
inline constexpr std::int32_t INT4_WIDTH = 12;      // free-format 4-byte integer
inline constexpr std::int32_t MANTISSA_LIMIT = 30;  // sign and digits of an input mantissa

// power_of_ten(n), the powers of ten of both conversions: 10^n for n >= 0
// by repeated squaring in extended precision, starting with 10 when n is
// odd, else 1, and multiplying in the squares of 10 that belong to the set
// bits of n; infinity past the extended range. The conversions take these
// values from a table and exact integer steps (decimal_scaling.h); the tests keep the
// squaring itself as their reference.

// The digits of a real as free format shows them.
struct RealDigits {
  char digits[16];        // '0'..'9'; count of them are valid
  std::int32_t count;     // 15, or 16 when the scaled value carried into a new digit
  std::int32_t exponent;  // E: the value reads 0.d1d2... x 10^E
  bool negative;          // a minus sign is shown
  bool zero;              // the value counts as zero
};

// Exponent estimate of a finite real: 1 for zero and for 1 <= |x| < 10,
// trunc(log10|x| + 1) from 10 up, trunc(log10|x| - 1e-5) below 1: the
// digits before the point, possibly one too low just above a power of ten.
// The logarithm is the x87's, computed exactly: log10(2) rounded to a
// 64-bit significand times log2|x|, rounded once to 64 bits; the sum or
// difference is rounded to 64 bits again. (The instruction itself differs
// in its last bit between processors, so the program does not call it.)
// Found in a table of the doubles where it steps.
std::int32_t exponent_estimate(double x);

// Exponent estimate, scaling and rounding of a finite real into its digits.
RealDigits real_digits(double x);

// The 25-character free-format field of an 8-byte real (not NUL-terminated).
void format_real8(double x, char* out);

// The 12-character free-format field of a 4-byte integer (not NUL-terminated).
void format_int4(std::int32_t v, char* out);

// A fixed-layout integer field of width w with at least m digits: blanks,
// a minus sign, leading zeros and the digits; or w asterisks when it does
// not fit. The parts are kept apart so that any width can be written.
struct IntField {
  bool stars;  // the field is `width` asterisks
  std::int32_t blanks;
  bool negative;
  std::int32_t zeros;
  char digits[10];
  std::int32_t digit_count;
};
IntField int_field(std::int32_t v, std::int32_t width, std::int32_t min_digits);

// Free-format real scanner, fed one character at a time from the first
// character of a field. The record end reaches it as a blank.
enum class ScanStep : std::uint8_t {
  More,    // the character belongs to the field: feed the next one
  Done,    // the character is the separator after the value (not consumed)
  Repeat,  // the character was the '*' of a repeat count (consumed)
  Failed,  // the field is bad: see status (the character is not consumed)
};

// Scanner states.
namespace scan_state {
enum : std::uint8_t {
  START,          // the field's first character
  AFTER_SIGN,     // a mantissa sign was taken
  INTEGER,        // integer digits
  FRACTION,       // after the point
  EXPONENT,       // after the exponent letter
  EXPONENT_SIGN,  // after the exponent's sign
  EXPONENT_DIGITS,
};
}  // namespace scan_state

// Exponents beyond this already give an infinity or zero with any mantissa
// of at most MANTISSA_LIMIT digits; a larger one is held at this value.
inline constexpr std::int32_t EXPONENT_LIMIT = 100000;

struct RealScan {
  std::uint8_t state;
  bool allow_repeat;  // a leading run of digits may be a repeat count
  bool digit_run;     // nothing but digits so far
  bool long_run;      // the digit run passed the mantissa limit
  bool negative;
  bool any_digit;
  bool exponent_negative;
  std::int32_t chars;  // sign and digits of the mantissa
  std::int32_t fraction_digits;
  std::int32_t exponent;
  std::int32_t repeat;  // after Repeat: the count (saturating)
  Mantissa mantissa;    // its digits so far (digit_step.h)
  int status;           // IOS_NO_DIGITS or IOS_NO_SEPARATOR after Failed
};

inline bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '/';
}

inline void scan_start(RealScan* scan, bool allow_repeat) {
  *scan = RealScan{};
  scan->state = scan_state::START;
  scan->allow_repeat = allow_repeat;
  scan->digit_run = true;
}

// Every character that the common digit case below does not take.
ScanStep scan_step_general(RealScan* scan, char c);

// A mantissa digit, the common case, takes the digit step here; every
// other character goes to the general step.
inline ScanStep scan_step(RealScan* s, char c) {
  const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
  if (d <= 9 && (s->state == scan_state::INTEGER || s->state == scan_state::FRACTION) &&
      s->chars < MANTISSA_LIMIT) {
    add_digit(&s->mantissa, d);
    ++s->chars;
    s->any_digit = true;
    if (s->state == scan_state::FRACTION) ++s->fraction_digits;
    return ScanStep::More;
  }
  return scan_step_general(s, c);
}

// Feeds text[0..length) to the scanner as scan_step would, one character
// after the other, and stops at the first step that is not More. *fed is
// the number of characters fed, the last of them the one that gave the
// step (consumed for Repeat only, as with scan_step); length when all of
// them were More.
ScanStep scan_chars(RealScan* scan, const char* text, std::int32_t length, std::int32_t* fed);

// The value of a field that ended with Done: the mantissa's digits
// accumulated by the digit step, the sign, then divided by power_of_ten(p)
// (times power_of_ten(-p) when p < 0) in extended precision and rounded to
// a double, where p is the number of fraction digits less the exponent.
double scan_value(const RealScan* scan);

}  // namespace valkaron::edit
