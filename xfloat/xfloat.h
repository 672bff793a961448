// The extended-precision type that holds every intermediate of the numerics:
// the x87 format with a 64-bit significand and a 15-bit exponent, rounding
// to nearest with ties to even and every exception masked.
//
// Where long double is that format (x86 and x86-64 with gcc, clang and
// mingw-w64) `ext` is long double and costs nothing. Elsewhere (aarch64 and
// WebAssembly, where long double is binary128; targets where it is a plain
// double) `ext` is a software type that gives the same bits. Defining
// VALKARON_SOFT_EXTENDED=1 forces the software type on x86 too, so that it
// can be tested against the hardware.
//
// The code names only what is declared here: `ext`, its operators, and the
// functions below. There are no long double literals outside this folder:
// a constant is a double (exact in both types) or is built from its bits.
#pragma once

#include <cstdint>

#if defined(VALKARON_SOFT_EXTENDED) && VALKARON_SOFT_EXTENDED
#define VALKARON_EXT_HARDWARE 0
#elif defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define VALKARON_EXT_HARDWARE 1
#else
#define VALKARON_EXT_HARDWARE 0
#endif

#if VALKARON_EXT_HARDWARE
#include <cmath>
#include <cstring>
#include <limits>
#else
#include "xfloat/soft.h"
#endif

namespace valkaron {

#if VALKARON_EXT_HARDWARE

static_assert(std::numeric_limits<long double>::digits == 64,
              "the hardware extended type needs a 64-bit significand");
using ext = long double;

// |x|.
inline ext ext_fabs(ext x) { return std::fabs(x); }
// The correctly rounded square root.
inline ext ext_sqrt(ext x) { return std::sqrt(x); }
// Truncation toward zero of a value known to lie within the range of a
// 32-bit integer.
inline std::int32_t ext_trunc_i32(ext x) { return static_cast<std::int32_t>(x); }

// The value with the given sign-and-exponent field (sign in bit 15, biased
// exponent in bits 0-14) and 64-bit significand (explicit integer bit).
inline ext ext_from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  unsigned char bytes[sizeof(ext)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  ext r;
  std::memcpy(&r, bytes, sizeof(ext));
  return r;
}
// The two fields of x, as ext_from_bits takes them.
inline void ext_to_bits(ext x, std::uint16_t* sign_exponent, std::uint64_t* significand) {
  unsigned char bytes[sizeof(ext)];
  std::memcpy(bytes, &x, sizeof(ext));
  std::memcpy(significand, bytes, 8);
  std::memcpy(sign_exponent, bytes + 8, 2);
}

#else

using ext = xfloat::soft_ext;

inline ext ext_fabs(ext x) { return xfloat::soft_fabs(x); }
inline ext ext_sqrt(ext x) { return xfloat::soft_sqrt(x); }
inline std::int32_t ext_trunc_i32(ext x) { return xfloat::soft_trunc_i32(x); }
inline ext ext_from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return xfloat::soft_from_bits(sign_exponent, significand);
}
inline void ext_to_bits(ext x, std::uint16_t* sign_exponent, std::uint64_t* significand) {
  *sign_exponent = x.sign_exponent;
  *significand = x.significand;
}

#endif

// Whether ext_sqrt is the processor's instruction, about as cheap as a
// double square root; the software type's costs many times more. Code that
// can use either picks its cheaper way by this.
inline constexpr bool ext_sqrt_is_hardware = VALKARON_EXT_HARDWARE != 0;

// 2^e for -16382 <= e <= 16383.
inline ext ext_pow2(int e) {
  return ext_from_bits(static_cast<std::uint16_t>(e + 16383), 0x8000000000000000u);
}

// The processor's floating-point environment that the numerics assume:
// every exception masked, rounding to nearest and, on the x87 unit, a
// 64-bit significand, so that ext intermediates keep their full precision
// (fpenv.cpp). main calls it before anything else.
void set_fp_environment();

}  // namespace valkaron
