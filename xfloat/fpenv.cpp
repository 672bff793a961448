// The floating-point environment of the run: every exception masked,
// rounding to nearest, and on the x87 unit a 64-bit significand, so that
// extended intermediates are held with their full precision.
#include "xfloat/xfloat.h"

#if !defined(__x86_64__) && !defined(__i386__)
#include <cfenv>
#endif

namespace valkaron {
namespace {

#if defined(__x86_64__) || defined(__i386__)
// x87 control word: exception masks IM DM ZM OM UM PM (bits 0-5) set, bit 6
// reserved (set), precision control 11 = 64-bit significand (bits 8-9),
// rounding control 00 = to nearest (bits 10-11).
constexpr unsigned short X87_CONTROL = 0x037F;
#endif

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE__))
// MXCSR: the six exception masks (bits 7-12) set, rounding to nearest
// (bits 13-14 clear), flush-to-zero and denormals-are-zero off, the
// exception flags cleared.
constexpr unsigned int SSE_CONTROL = 0x1F80;
#endif

}  // namespace

void set_fp_environment() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short control = X87_CONTROL;
  __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(control));
#if defined(__x86_64__) || defined(__SSE__)
  unsigned int csr = SSE_CONTROL;
  __asm__ volatile("ldmxcsr %0" : : "m"(csr));
#endif
#else
  // Elsewhere the default environment already masks every exception.
  std::fesetround(FE_TONEAREST);
#endif
}

}  // namespace valkaron
