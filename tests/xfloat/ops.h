// The operations compared between the software extended type and the x87,
// each run on raw operand bits and reduced to a Result that two runs can
// compare bit for bit.
#pragma once

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/xfloat/x87.h"
#include "xfloat/soft.h"

namespace valkaron::xfloat_test {

using x87::Bits;

// Unary operations read a only. The conversions into the extended type
// read their argument from a's significand: a double's bits, or the low
// 32 bits as an int32_t, or all 64 as an int64_t.
enum class Op : std::uint8_t {
  add,
  sub,
  mul,
  div,
  sqrt,
  compare,  // all six comparisons as a mask
  to_double,
  trunc_i32,
  from_double,
  from_int32,
  from_int64,
  count,
};

inline const char* name(Op op) {
  static const char* const names[] = {"add",         "sub",        "mul",       "div",
                                      "sqrt",        "compare",    "to_double", "trunc_i32",
                                      "from_double", "from_int32", "from_int64"};
  return names[static_cast<int>(op)];
}

// An extended result in both fields, a double's or an integer's bits in
// low alone.
struct Result {
  std::uint64_t low;
  std::uint16_t high;
  bool operator==(const Result&) const = default;
};

inline Result result(Bits b) {
  return {b.significand, b.sign_exponent};
}

inline xfloat::soft_ext soft(Bits b) {
  return xfloat::soft_from_bits(b.sign_exponent, b.significand);
}
inline Result result(xfloat::soft_ext s) {
  return {s.significand, s.sign_exponent};
}

inline std::int32_t low_int32(Bits a) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a.significand));
}

inline Result soft_run(Op op, Bits a, Bits b) {
  const xfloat::soft_ext x = soft(a);
  const xfloat::soft_ext y = soft(b);
  switch (op) {
    case Op::add:
      return result(x + y);
    case Op::sub:
      return result(x - y);
    case Op::mul:
      return result(x * y);
    case Op::div:
      return result(x / y);
    case Op::sqrt:
      return result(xfloat::soft_sqrt(x));
    case Op::compare:
      return {(x == y ? 1u : 0u) | (x != y ? 2u : 0u) | (x < y ? 4u : 0u) | (x <= y ? 8u : 0u) |
                  (x > y ? 16u : 0u) | (x >= y ? 32u : 0u),
              0};
    case Op::to_double:
      return {std::bit_cast<std::uint64_t>(static_cast<double>(x)), 0};
    case Op::trunc_i32:
      return {static_cast<std::uint32_t>(xfloat::soft_trunc_i32(x)), 0};
    case Op::from_double:
      return result(xfloat::soft_ext(std::bit_cast<double>(a.significand)));
    case Op::from_int32:
      return result(xfloat::soft_ext(low_int32(a)));
    case Op::from_int64:
      return result(xfloat::soft_ext(static_cast<std::int64_t>(a.significand)));
    case Op::count:
      break;
  }
  return {0, 0};
}

#if VALKARON_HAVE_X87
inline Result x87_run(Op op, Bits a, Bits b) {
  switch (op) {
    case Op::add:
      return result(x87::add(a, b));
    case Op::sub:
      return result(x87::sub(a, b));
    case Op::mul:
      return result(x87::mul(a, b));
    case Op::div:
      return result(x87::div(a, b));
    case Op::sqrt:
      return result(x87::sqrt(a));
    case Op::compare:
      return {x87::compare(a, b), 0};
    case Op::to_double:
      return {x87::to_double_bits(a), 0};
    case Op::trunc_i32:
      return {static_cast<std::uint32_t>(x87::trunc_i32(a)), 0};
    case Op::from_double:
      return result(x87::from_double_bits(a.significand));
    case Op::from_int32:
      return result(x87::from_int32(low_int32(a)));
    case Op::from_int64:
      return result(x87::from_int64(static_cast<std::int64_t>(a.significand)));
    case Op::count:
      break;
  }
  return {0, 0};
}
#endif

// One line naming the operation, the operands and both results in hex.
inline std::string describe(Op op, Bits a, Bits b, Result soft_result, Result x87_result) {
  char line[200];
  std::snprintf(line, sizeof line,
                "%s a=%04x:%016" PRIx64 " b=%04x:%016" PRIx64 " soft=%04x:%016" PRIx64
                " x87=%04x:%016" PRIx64,
                name(op), a.sign_exponent, a.significand, b.sign_exponent, b.significand,
                soft_result.high, soft_result.low, x87_result.high, x87_result.low);
  return line;
}

}  // namespace valkaron::xfloat_test
