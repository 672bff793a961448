// The x87 hardware as the reference for the software extended type: each
// operation on raw operand bits, computed by the FPU. Available where long
// double is the x87 format (VALKARON_HAVE_X87); callers set the control
// word first (x87::Mode).
//
// + - * / and the comparisons are written in C++ on long double, as the
// hardware build of the program writes them. The square root, the
// conversions and the truncation are single instructions in inline
// assembly, so that no library call or compiler check comes between.
#pragma once

#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__LDBL_MANT_DIG__) && \
    __LDBL_MANT_DIG__ == 64
#define VALKARON_HAVE_X87 1
#else
#define VALKARON_HAVE_X87 0
#endif

namespace valkaron::x87 {

// An extended value as its two fields, in the layout of xfloat::soft_ext.
struct Bits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  bool operator==(const Bits&) const = default;
};

#if VALKARON_HAVE_X87

// 64-bit precision, rounding to nearest, every exception masked.
constexpr std::uint16_t EXTENDED_NEAREST_MASKED = 0x037F;

inline std::uint16_t control_word() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

inline void set_control_word(std::uint16_t cw) {
  asm volatile("fldcw %0" : : "m"(cw));
}

// Sets the control word for the hardware reference and restores the
// previous one on leaving the scope.
struct Mode {
  std::uint16_t saved = control_word();
  Mode() { set_control_word(EXTENDED_NEAREST_MASKED); }
  ~Mode() { set_control_word(saved); }
  Mode(const Mode&) = delete;
  Mode& operator=(const Mode&) = delete;
};

inline long double load(Bits b) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &b.significand, 8);
  std::memcpy(bytes + 8, &b.sign_exponent, 2);
  long double x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

inline Bits store(long double x) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  Bits b;
  std::memcpy(&b.significand, bytes, 8);
  std::memcpy(&b.sign_exponent, bytes + 8, 2);
  return b;
}

inline Bits add(Bits a, Bits b) {
  return store(load(a) + load(b));
}
inline Bits sub(Bits a, Bits b) {
  return store(load(a) - load(b));
}
inline Bits mul(Bits a, Bits b) {
  return store(load(a) * load(b));
}
inline Bits div(Bits a, Bits b) {
  return store(load(a) / load(b));
}

inline Bits sqrt(Bits a) {
  const long double x = load(a);
  long double r;
  asm("fldt %1\n\tfsqrt\n\tfstpt %0" : "=m"(r) : "m"(x));
  return store(r);
}

// Truncation with FISTTP (SSE3): toward zero whatever the rounding
// control, the integer indefinite 0x80000000 when out of range.
inline std::int32_t trunc_i32(Bits a) {
  const long double x = load(a);
  std::int32_t r;
  asm("fldt %1\n\tfisttpl %0" : "=m"(r) : "m"(x));
  return r;
}

inline std::uint64_t to_double_bits(Bits a) {
  const long double x = load(a);
  double r;
  asm("fldt %1\n\tfstpl %0" : "=m"(r) : "m"(x));
  std::uint64_t u;
  std::memcpy(&u, &r, 8);
  return u;
}

inline Bits from_double_bits(std::uint64_t u) {
  double d;
  std::memcpy(&d, &u, 8);
  long double r;
  asm("fldl %1\n\tfstpt %0" : "=m"(r) : "m"(d));
  return store(r);
}

inline Bits from_int32(std::int32_t i) {
  long double r;
  asm("fildl %1\n\tfstpt %0" : "=m"(r) : "m"(i));
  return store(r);
}

inline Bits from_int64(std::int64_t i) {
  long double r;
  asm("fildll %1\n\tfstpt %0" : "=m"(r) : "m"(i));
  return store(r);
}

// The six comparisons of a with b as bits 0-5: == != < <= > >=.
inline unsigned compare(Bits a, Bits b) {
  const long double x = load(a);
  const long double y = load(b);
  return (x == y ? 1u : 0u) | (x != y ? 2u : 0u) | (x < y ? 4u : 0u) | (x <= y ? 8u : 0u) |
         (x > y ? 16u : 0u) | (x >= y ? 32u : 0u);
}

#endif

}  // namespace valkaron::x87
