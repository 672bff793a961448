// Fuzzing the software extended type against the x87 hardware.
//
// Promise checked: for any operand bits and any operation, the software
// type gives the x87's result bit for bit (NaN signs and payloads
// included); a difference is printed and aborts.
//
// Input: byte 0 selects the operation (modulo their number), bytes 1-10
// are operand a and bytes 11-20 operand b, each its 64-bit significand then
// its sign and exponent, little-endian, as the x87 stores them. Missing
// bytes are zero. The conversions into the extended type read a double's
// or an integer's bits from a's significand.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/xfloat/ops.h"
#include "tests/xfloat/x87.h"

using namespace valkaron::xfloat_test;

namespace {

Bits operand(const std::uint8_t* bytes) {
  Bits b;
  std::memcpy(&b.significand, bytes, 8);
  std::memcpy(&b.sign_exponent, bytes + 8, 2);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if VALKARON_HAVE_X87
  std::uint8_t bytes[21] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const Op op = static_cast<Op>(bytes[0] % static_cast<int>(Op::count));
  const Bits a = operand(bytes + 1);
  const Bits b = operand(bytes + 11);
  valkaron::x87::Mode mode;
  const Result soft_result = soft_run(op, a, b);
  const Result x87_result = x87_run(op, a, b);
  if (!(soft_result == x87_result)) {
    std::fprintf(stderr, "soft and x87 differ: %s\n",
                 describe(op, a, b, soft_result, x87_result).c_str());
    std::abort();
  }
#else
  (void)data;
  (void)size;
#endif
  return 0;
}
