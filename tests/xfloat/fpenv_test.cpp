// The floating-point environment: whatever the state before, afterwards
// every exception is masked, rounding is to nearest and the x87 unit keeps
// a 64-bit significand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "xfloat/xfloat.h"

namespace valkaron {
namespace {

#if defined(__x86_64__)
unsigned short x87_control() {
  unsigned short cw = 0;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
void set_x87_control(unsigned short cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }
unsigned int mxcsr() {
  unsigned int csr = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(csr));
  return csr;
}
void set_mxcsr(unsigned int csr) { __asm__ volatile("ldmxcsr %0" : : "m"(csr)); }

// Restores the environment the test found.
class FpEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    saved_cw_ = x87_control();
    saved_csr_ = mxcsr();
  }
  void TearDown() override {
    set_x87_control(saved_cw_);
    set_mxcsr(saved_csr_);
  }
  unsigned short saved_cw_ = 0;
  unsigned int saved_csr_ = 0;
};

TEST_F(FpEnvironment, SetsControlWordsFromAnyStart) {
  // Masked exceptions only (nothing can trap here), but 24-bit or 53-bit
  // significands, directed rounding, flush-to-zero.
  const struct {
    unsigned short cw;
    unsigned int csr;
  } starts[] = {
      {0x007F, 0x9F80},  // 24-bit significand; MXCSR flush-to-zero
      {0x0E7F, 0x7F80},  // 53-bit, toward zero; MXCSR toward zero
      {0x047F, 0x3FC0},  // round down; MXCSR round up, denormals-are-zero
      {0x037F, 0x1F80},  // already the run's setting
  };
  for (const auto& s : starts) {
    set_x87_control(s.cw);
    set_mxcsr(s.csr);
    set_fp_environment();
    // Bits 0-5 masks, 8-9 precision, 10-11 rounding.
    EXPECT_EQ(x87_control() & 0x0F3Fu, 0x033Fu) << std::hex << s.cw;
    // Bits 6 (denormals-are-zero) to 15, the exception flags aside.
    EXPECT_EQ(mxcsr() & 0xFFC0u, 0x1F80u) << std::hex << s.csr;
  }
}

TEST_F(FpEnvironment, ExtendedIntermediatesAndQuietSpecials) {
  set_x87_control(0x027F);  // 53-bit significand
  set_fp_environment();
  // On x87 hardware only a 64-bit precision control holds 1 + 2^-63.
  // Values read at run time, so that the sum is not folded by the compiler.
  volatile double unit = 1.0;
  const ext one = unit;
  const ext tiny = one * ext_pow2(-63);
  EXPECT_NE(one + tiny, one);
  volatile double zero = 0.0;
  volatile double big = std::numeric_limits<double>::max();
  EXPECT_TRUE(std::isinf(1.0 / zero));
  EXPECT_TRUE(std::isnan(zero / zero));
  EXPECT_TRUE(std::isinf(big * 2.0));
  EXPECT_EQ(std::numeric_limits<double>::denorm_min() / 4.0, 0.0);
}
#else
TEST(FpEnvironment, NotAnX87Machine) { GTEST_SKIP() << "x86-64 only"; }
#endif

}  // namespace
}  // namespace valkaron
