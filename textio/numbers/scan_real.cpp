// Free-format real input, characters to value: a scanner fed one character
// at a time (sign, digits, point, exponent, repeat count) and the value of
// its mantissa (digit_step.h) and exponent, in integer arithmetic that
// gives the bits of the extended-precision steps (decimal_scaling.h).
#include <bit>
#include <cstdint>

#include "textio/numbers/numbers.h"
#include "textio/numbers/decimal_scaling.h"
#include "textio/textio.h"

namespace valkaron::edit {

namespace {

using namespace scan_state;

constexpr std::uint64_t REPEAT_LIMIT = 2147483647;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A mantissa digit onto the value. A run past the mantissa limit is only
// ever a repeat count, whose value no longer matters once it has left the
// exact integer range.
void take_digit(RealScan* s, char c) {
  if (!s->long_run || !s->mantissa.big)
    add_digit(&s->mantissa, static_cast<std::uint32_t>(c - '0'));
}

ScanStep fail(RealScan* s, int status) {
  s->status = status;
  return ScanStep::Failed;
}

// The character after the value must be a separator.
ScanStep finish(RealScan* s, char c) {
  return is_separator(c) ? ScanStep::Done : fail(s, IOS_NO_SEPARATOR);
}

// A character that is not part of the mantissa.
ScanStep end_mantissa(RealScan* s, char c) {
  if (!s->any_digit || s->long_run) return fail(s, IOS_NO_DIGITS);
  if (c == 'E' || c == 'D' || c == 'e' || c == 'd') {
    s->state = EXPONENT;
    return ScanStep::More;
  }
  if (c == '+' || c == '-') {
    s->exponent_negative = c == '-';
    s->state = EXPONENT_SIGN;
    return ScanStep::More;
  }
  return finish(s, c);
}

ScanStep mantissa_digit(RealScan* s, char c) {
  if (++s->chars > MANTISSA_LIMIT) {
    // A long run of digits may still turn out to be a repeat count.
    if (s->digit_run && s->allow_repeat) {
      s->long_run = true;
      take_digit(s, c);
      return ScanStep::More;
    }
    return fail(s, IOS_NO_DIGITS);
  }
  s->any_digit = true;
  take_digit(s, c);
  if (s->state == FRACTION) ++s->fraction_digits;
  return ScanStep::More;
}

void exponent_digit(RealScan* s, char c) {
  const std::int32_t e = s->exponent * 10 + (c - '0');
  s->exponent = e > EXPONENT_LIMIT ? EXPONENT_LIMIT : e;
}

}  // namespace

ScanStep scan_step_general(RealScan* s, char c) {
  switch (s->state) {
    case START:
      if (c == '+' || c == '-') {
        s->negative = c == '-';
        s->digit_run = false;
        ++s->chars;
        s->state = AFTER_SIGN;
        return ScanStep::More;
      }
      if (is_digit(c)) {
        s->state = INTEGER;
        return mantissa_digit(s, c);
      }
      if (c == '.') {
        s->digit_run = false;
        s->state = FRACTION;
        return ScanStep::More;
      }
      return fail(s, IOS_NO_DIGITS);
    case AFTER_SIGN:
    case INTEGER:
      if (is_digit(c)) {
        s->state = INTEGER;
        return mantissa_digit(s, c);
      }
      if (c == '*' && s->digit_run && s->allow_repeat && s->state == INTEGER) {
        // The digit run as a count; a count past the limit saturates.
        const Mantissa& m = s->mantissa;
        s->repeat =
            m.big || m.exact > REPEAT_LIMIT ? REPEAT_LIMIT : static_cast<std::int32_t>(m.exact);
        return ScanStep::Repeat;
      }
      s->digit_run = false;
      if (c == '.') {
        if (s->long_run) return fail(s, IOS_NO_DIGITS);
        s->state = FRACTION;
        return ScanStep::More;
      }
      return end_mantissa(s, c);
    case FRACTION:
      if (is_digit(c)) return mantissa_digit(s, c);
      return end_mantissa(s, c);
    case EXPONENT:
      if (c == '+' || c == '-') {
        s->exponent_negative = c == '-';
        s->state = EXPONENT_SIGN;
        return ScanStep::More;
      }
      [[fallthrough]];
    case EXPONENT_SIGN:
    case EXPONENT_DIGITS:
      if (is_digit(c)) {
        s->state = EXPONENT_DIGITS;
        exponent_digit(s, c);
        return ScanStep::More;
      }
      return finish(s, c);
    default:
      return fail(s, IOS_NO_DIGITS);
  }
}

double scan_value(const RealScan* s) {
  const std::int32_t exponent = s->exponent_negative ? -s->exponent : s->exponent;
  const std::int32_t p = s->fraction_digits - exponent;
  const Mantissa& m = s->mantissa;
  exact::Ext v;
  if (m.big) {
    v = exact::from_double(m.rounded);
  } else if (m.exact != 0) {
    const std::int32_t shift = std::countl_zero(m.exact);
    v = {m.exact << shift, -shift};
  } else {
    // A zero mantissa stays zero whatever the exponent (0 x infinity would
    // otherwise turn it into a not-a-number).
    return s->negative ? -0.0 : 0.0;
  }
  // v / 10^p, or v * 10^-p, in extended precision.
  return p >= 0 ? exact::over_power(s->negative, v, p) : exact::times_power(s->negative, v, -p);
}

}  // namespace valkaron::edit
