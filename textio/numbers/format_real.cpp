// Free-format 8-byte reals: 25 characters, 15 significant digits, fixed
// form for values whose rounded magnitude lies in [0.1, 1e15) and for zero,
// exponent form with the letter D and three exponent digits otherwise.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "textio/numbers/numbers.h"
#include "textio/numbers/decimal_scaling.h"

namespace valkaron::edit {

namespace {

constexpr std::uint64_t SIXTEEN_DIGITS = 1000000000000000ULL;  // 10^15

constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes v < 10^8 as exactly 8 decimal digits, two at a time.
void put_eight(std::uint32_t v, char* out) {
  for (std::int32_t i = 6; i >= 0; i -= 2) {
    const std::uint32_t pair = v % 100;
    v /= 100;
    std::memcpy(out + i, DIGIT_PAIRS + 2 * pair, 2);
  }
}

// Writes v < 10^count (count 15 or 16) as exactly count decimal digits,
// leading zeros included, in two halves of 32-bit arithmetic.
void put_digits(std::uint64_t v, char* out, std::int32_t count) {
  char all[16];
  put_eight(static_cast<std::uint32_t>(v / 100000000U), all);
  put_eight(static_cast<std::uint32_t>(v % 100000000U), all + 8);
  std::memcpy(out, all + (16 - count), static_cast<std::size_t>(count));
}

}  // namespace

RealDigits real_digits(double x) {
  RealDigits d{};
  const std::int32_t e = exponent_estimate(x);
  // s = x * 10^k, or x / 10^-k, in extended precision and rounded to a
  // double; below about 1e-292 in two steps, the first by the double 1e307.
  std::int32_t k = 15 - e;
  double s = x;
  if (x != 0.0) {
    if (k > 307) {
      s = times_double(s, 1.0e307);
      k -= 307;
    }
    s = k >= 0 ? times_power_of_ten(s, k) : over_power_of_ten(s, -k);
  }
  // |s| + 0.5 is exact in extended precision once it reaches 1, so the
  // double sum truncates to the same integer as the extended one.
  const double m = std::fabs(s) + 0.5;
  // The estimate keeps |s| below about 1.00003e15, so m is far inside the
  // integer range; the guard only keeps the conversion defined.
  const std::uint64_t n = m < 1.0e18 ? static_cast<std::uint64_t>(m) : 999999999999999999ULL;
  if (n == 0) {
    std::memset(d.digits, '0', 15);
    d.count = 15;
    d.exponent = 0;
    d.zero = true;
    d.negative = false;
    return d;
  }
  if (n >= SIXTEEN_DIGITS) {
    // One digit more than estimated; only the first 15 are ever shown.
    std::uint64_t v = n;
    while (v >= 10 * SIXTEEN_DIGITS) v /= 10;
    put_digits(v, d.digits, 16);
    d.count = 16;
    d.exponent = e + 1;
  } else {
    put_digits(n, d.digits, 15);
    d.count = 15;
    d.exponent = e;
  }
  d.negative = s < 0.0;
  d.zero = false;
  return d;
}

void format_real8(double x, char* out) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  if (((bits >> 52) & 0x7FF) == 0x7FF) {
    std::memset(out, '*', REAL8_WIDTH);
    return;
  }
  const RealDigits d = real_digits(x);
  const std::int32_t exponent = d.exponent;
  if (exponent >= 0 && exponent <= 15) {
    // Fixed form: [blanks][-][0 when E = 0]<digits with the point>[5 blanks]
    char body[REAL8_WIDTH];
    std::int32_t len = 0;
    if (d.negative) body[len++] = '-';
    if (exponent == 0) body[len++] = '0';
    if (d.zero) {
      body[len++] = '.';
      std::memset(body + len, '0', 14);
      len += 14;
    } else {
      std::memcpy(body + len, d.digits, static_cast<std::size_t>(exponent));
      len += exponent;
      body[len++] = '.';
      std::memcpy(body + len, d.digits + exponent, static_cast<std::size_t>(15 - exponent));
      len += 15 - exponent;
    }
    const std::int32_t lead = REAL8_WIDTH - 5 - len;
    std::memset(out, ' ', static_cast<std::size_t>(lead));
    std::memcpy(out + lead, body, static_cast<std::size_t>(len));
    std::memset(out + lead + len, ' ', 5);
    return;
  }
  // Exponent form: [3 blanks, 2 with a sign][-]0.<15 digits>D<sign><3 digits>
  char* p = out;
  if (d.negative) {
    std::memcpy(p, "  -", 3);
  } else {
    std::memcpy(p, "   ", 3);
  }
  p += 3;
  *p++ = '0';
  *p++ = '.';
  std::memcpy(p, d.digits, 15);
  p += 15;
  *p++ = 'D';
  *p++ = exponent >= 0 ? '+' : '-';
  const std::int32_t magnitude = exponent >= 0 ? exponent : -exponent;
  p[0] = static_cast<char>('0' + magnitude / 100);
  std::memcpy(p + 1, DIGIT_PAIRS + 2 * (magnitude % 100), 2);
}

}  // namespace valkaron::edit
