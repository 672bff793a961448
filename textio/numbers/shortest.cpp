// The shortest decimal that reads back to the same double, in the form a
// CSV or any other program reads: fixed or scientific notation, whichever is
// shorter (fixed on a tie), as std::to_chars(first, last, x) writes it.
//
// The digits come from exact integer arithmetic (the free-format method of
// Steele and White with the boundaries of Burger and Dybvig): the value is
// r/s, the gaps to the halfway points towards its neighbouring doubles are
// m-/s and m+/s, and digits are produced until the rest lies within a gap.
// The halfway points themselves read back to the double when its
// significand is even (reading rounds ties to even). The last digit is the
// nearer one; an exact tie takes the even digit.
#include <cstdint>
#include <cstring>

#include "textio/textio.h"

namespace valkaron {

namespace {

// An unsigned integer of up to 36 32-bit limbs, least significant first:
// r, s, m+ and m- never exceed 2^1100.
struct Big {
  static constexpr int LIMBS = 36;
  std::uint32_t limb[LIMBS];
  int size;  // limbs in use; the top one is nonzero, or size is 0
};

Big big(std::uint64_t v) {
  Big b{};
  while (v != 0) {
    b.limb[b.size++] = static_cast<std::uint32_t>(v);
    v >>= 32;
  }
  return b;
}

void multiply_small(Big& b, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < b.size; ++i) {
    const std::uint64_t p = static_cast<std::uint64_t>(b.limb[i]) * factor + carry;
    b.limb[i] = static_cast<std::uint32_t>(p);
    carry = p >> 32;
  }
  if (carry != 0) b.limb[b.size++] = static_cast<std::uint32_t>(carry);
}

void shift_left(Big& b, int bits) {
  if (b.size == 0) return;
  const int words = bits / 32;
  const int rest = bits % 32;
  if (rest != 0) {
    std::uint32_t carry = 0;
    for (int i = 0; i < b.size; ++i) {
      const std::uint32_t next = b.limb[i] >> (32 - rest);
      b.limb[i] = (b.limb[i] << rest) | carry;
      carry = next;
    }
    if (carry != 0) b.limb[b.size++] = carry;
  }
  if (words != 0) {
    for (int i = b.size - 1; i >= 0; --i) b.limb[i + words] = b.limb[i];
    for (int i = 0; i < words; ++i) b.limb[i] = 0;
    b.size += words;
  }
}

void multiply_power_of_ten(Big& b, int n) {
  for (; n >= 9; n -= 9) multiply_small(b, 1000000000u);
  static constexpr std::uint32_t SMALL[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                            100000000};
  if (n > 0) multiply_small(b, SMALL[n]);
}

int compare(const Big& a, const Big& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i)
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  return 0;
}

Big add(const Big& a, const Big& b) {
  Big c{};
  const int n = a.size > b.size ? a.size : b.size;
  std::uint64_t carry = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t x = (i < a.size ? a.limb[i] : 0u);
    const std::uint64_t y = (i < b.size ? b.limb[i] : 0u);
    const std::uint64_t sum = x + y + carry;
    c.limb[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  c.size = n;
  if (carry != 0) c.limb[c.size++] = static_cast<std::uint32_t>(carry);
  return c;
}

// a -= b, where b <= a.
void subtract(Big& a, const Big& b) {
  std::int64_t borrow = 0;
  for (int i = 0; i < a.size; ++i) {
    std::int64_t d = static_cast<std::int64_t>(a.limb[i]) - (i < b.size ? b.limb[i] : 0u) - borrow;
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += static_cast<std::int64_t>(1) << 32;
    a.limb[i] = static_cast<std::uint32_t>(d);
  }
  while (a.size > 0 && a.limb[a.size - 1] == 0) --a.size;
}

// b /= divisor; returns the remainder.
std::uint32_t divide_small(Big& b, std::uint32_t divisor) {
  std::uint64_t rest = 0;
  for (int i = b.size - 1; i >= 0; --i) {
    const std::uint64_t v = (rest << 32) | b.limb[i];
    b.limb[i] = static_cast<std::uint32_t>(v / divisor);
    rest = v % divisor;
  }
  while (b.size > 0 && b.limb[b.size - 1] == 0) --b.size;
  return static_cast<std::uint32_t>(rest);
}

// Compares a + b with c.
int compare_sum(const Big& a, const Big& b, const Big& c) {
  return compare(add(a, b), c);
}

// The same operations on a 128-bit integer, where every value of the
// method fits: doubles from 2^-64 up to 2^60 keep r, s, m+ and m- below
// 2^119, ten times that below 2^123.
__extension__ typedef unsigned __int128 u128;

void multiply_small(u128& v, std::uint32_t factor) { v *= factor; }
void shift_left(u128& v, int bits) { v <<= bits; }
void multiply_power_of_ten(u128& v, int n) {
  for (; n > 0; --n) v *= 10;
}
int compare(u128 a, u128 b) { return a < b ? -1 : a > b ? 1 : 0; }
int compare_sum(u128 a, u128 b, u128 c) { return compare(a + b, c); }

// The next digit: r / s, leaving the remainder in r (r < 10 s).
int next_digit(Big& r, const Big& s) {
  int d = 0;
  while (compare(r, s) >= 0) {
    subtract(r, s);
    ++d;
  }
  return d;
}
int next_digit(u128& r, u128 s) {
  const int d = static_cast<int>(r / s);
  r -= static_cast<u128>(d) * s;
  return d;
}

template <typename U>
U integer(std::uint64_t v) {
  if constexpr (sizeof(U) == sizeof(u128)) {
    return v;
  } else {
    return big(v);
  }
}

struct Digits {
  char digit[17];
  int count;
  int exponent;  // the value is 0.d1d2... x 10^exponent
};

// The shortest digits of the positive finite double f * 2^e, in the
// integer type U.
template <typename U>
Digits shortest_digits(std::uint64_t f, int e, bool narrow_below) {
  const bool inclusive = (f & 1) == 0;
  U r = integer<U>(f), s{}, mplus{}, mminus{};
  if (e >= 0) {
    shift_left(r, e + (narrow_below ? 2 : 1));
    s = integer<U>(narrow_below ? 4 : 2);
    mplus = integer<U>(1);
    shift_left(mplus, narrow_below ? e + 1 : e);
    mminus = integer<U>(1);
    shift_left(mminus, e);
  } else {
    shift_left(r, narrow_below ? 2 : 1);
    s = integer<U>(1);
    shift_left(s, -e + (narrow_below ? 2 : 1));
    mplus = integer<U>(narrow_below ? 2 : 1);
    mminus = integer<U>(1);
  }

  // Estimate of the decimal exponent from the binary one (log10(2) is
  // about 78913 / 2^18), then corrected until 10^(k-1) <= high < 10^k.
  int length = 0;
  for (std::uint64_t v = f; v != 0; v >>= 1) ++length;
  const int binary = e + length;  // 2^(binary-1) <= x < 2^binary
  int k = binary >= 0 ? (binary * 78913) >> 18 : -((-binary * 78913) >> 18);
  if (k >= 0) {
    multiply_power_of_ten(s, k);
  } else {
    multiply_power_of_ten(r, -k);
    multiply_power_of_ten(mplus, -k);
    multiply_power_of_ten(mminus, -k);
  }
  // The high end must lie below 10^k, at most at it when it is excluded.
  for (;;) {
    const int c = compare_sum(r, mplus, s);
    if (inclusive ? c < 0 : c <= 0) break;
    multiply_small(s, 10);
    ++k;
  }
  for (;;) {
    U r10 = r, m10 = mplus;
    multiply_small(r10, 10);
    multiply_small(m10, 10);
    const int c = compare_sum(r10, m10, s);
    if (inclusive ? c >= 0 : c > 0) break;
    r = r10;
    mplus = m10;
    multiply_small(mminus, 10);
    --k;
  }

  Digits out{};
  out.exponent = k;
  for (;;) {
    multiply_small(r, 10);
    multiply_small(mplus, 10);
    multiply_small(mminus, 10);
    int d = next_digit(r, s);
    const int low = compare(r, mminus);
    const int high = compare_sum(r, mplus, s);
    const bool near_low = inclusive ? low <= 0 : low < 0;
    const bool near_high = inclusive ? high >= 0 : high > 0;
    if (!near_low && !near_high) {
      out.digit[out.count++] = static_cast<char>('0' + d);
      continue;
    }
    if (near_low && near_high) {
      const int half = compare_sum(r, r, s);
      if (half > 0 || (half == 0 && d % 2 == 1)) ++d;
    } else if (near_high) {
      ++d;
    }
    out.digit[out.count++] = static_cast<char>('0' + d);
    break;
  }
  return out;
}

// The shortest digits of a positive finite double.
Digits shortest_digits(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t f = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int e = (biased == 0 ? 1 : biased) - 1075;
  // The gap below is half as wide at a power of two (but for the smallest
  // normal exponent, whose neighbour below is as far as the one above).
  const bool narrow_below = fraction == 0 && biased > 1;
  const bool fits = x >= 0x1p-64 && x < 0x1p60;
  return fits ? shortest_digits<u128>(f, e, narrow_below) : shortest_digits<Big>(f, e, narrow_below);
}

// The decimal digits of an integral double of 2^53 or more, exactly.
int exact_integer(double x, char* out, int at) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int e = static_cast<int>(bits >> 52) - 1075;
  Big v = big((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52));
  shift_left(v, e);
  char reversed[SHORTEST_LIMIT];
  int n = 0;
  while (v.size != 0) reversed[n++] = static_cast<char>('0' + divide_small(v, 10));
  while (n > 0) out[at++] = reversed[--n];
  return at;
}

int put(char* out, int at, const char* text) {
  for (; *text != '\0'; ++text) out[at++] = *text;
  return at;
}

}  // namespace

std::int32_t format_shortest(double x, char* out) {
  if (x != x) return put(out, 0, "nan");
  int n = 0;
  if (x < 0 || (x == 0 && 1 / x < 0)) {
    out[n++] = '-';
    x = -x;
  }
  if (x == 0) return put(out, n, "0");
  if (x > 1.7976931348623157e308) return put(out, n, "inf");

  const Digits d = shortest_digits(x);
  // Scientific: d[.ddd]e+XX with at least two exponent digits.
  const int scientific_exponent = d.exponent - 1;
  const int magnitude = scientific_exponent < 0 ? -scientific_exponent : scientific_exponent;
  const int exponent_digits = magnitude >= 100 ? 3 : 2;
  const int scientific_length = d.count + (d.count > 1 ? 1 : 0) + 2 + exponent_digits;
  // Fixed: 0.000ddd, ddd.ddd or ddd000 (integers have no more digits
  // than that).
  const int fixed_length = d.exponent <= 0          ? 2 - d.exponent + d.count
                           : d.exponent < d.count ? d.count + 1
                                                  : d.exponent;
  if (fixed_length <= scientific_length) {
    // An integer from 2^53 up is written with all its digits, as
    // std::to_chars does, not with the shortest digits and zeros.
    if (d.exponent > d.count && x >= 9007199254740992.0) return exact_integer(x, out, n);
    if (d.exponent <= 0) {
      out[n++] = '0';
      out[n++] = '.';
      for (int i = 0; i < -d.exponent; ++i) out[n++] = '0';
      for (int i = 0; i < d.count; ++i) out[n++] = d.digit[i];
    } else {
      for (int i = 0; i < d.count || i < d.exponent; ++i) {
        if (i == d.exponent) out[n++] = '.';
        out[n++] = i < d.count ? d.digit[i] : '0';
      }
    }
    return n;
  }
  out[n++] = d.digit[0];
  if (d.count > 1) {
    out[n++] = '.';
    for (int i = 1; i < d.count; ++i) out[n++] = d.digit[i];
  }
  out[n++] = 'e';
  out[n++] = scientific_exponent < 0 ? '-' : '+';
  if (exponent_digits == 3) out[n++] = static_cast<char>('0' + magnitude / 100);
  out[n++] = static_cast<char>('0' + magnitude / 10 % 10);
  out[n++] = static_cast<char>('0' + magnitude % 10);
  return n;
}

}  // namespace valkaron
