// The software extended type against the x87 hardware, bit for bit: for
// each operation ten million operands from tests/xfloat/operands.h, every
// result (NaN payloads and signs included) equal to the hardware's.
//
// VALKARON_XFLOAT_SEED (a number) changes the operands, and
// VALKARON_XFLOAT_OPS the count per operation; a failure names the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/xfloat/operands.h"
#include "tests/xfloat/ops.h"
#include "tests/xfloat/x87.h"

namespace valkaron::xfloat_test {

// Names the operation in GoogleTest's messages.
void PrintTo(Op op, std::ostream* os) {
  *os << name(op);
}

namespace {

#if VALKARON_HAVE_X87

std::uint64_t setting(const char* variable, std::uint64_t fallback) {
  const char* text = std::getenv(variable);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 0);
}

class SoftAgainstX87 : public testing::TestWithParam<Op> {
 protected:
  x87::Mode mode;
};

TEST_P(SoftAgainstX87, SameBits) {
  const Op op = GetParam();
  const std::uint64_t seed = setting("VALKARON_XFLOAT_SEED", 0x5EED0F87);
  const std::uint64_t count = setting("VALKARON_XFLOAT_OPS", 10'000'000);
  // Each operation its own stream, so that one can be rerun alone.
  SplitMix64 rng{seed ^ (static_cast<std::uint64_t>(op) << 56)};
  std::uint64_t differences = 0;
  std::string first;
  for (std::uint64_t i = 0; i < count; ++i) {
    const Operands o = operands_for(op, rng);
    const Result s = soft_run(op, o.a, o.b);
    const Result h = x87_run(op, o.a, o.b);
    if (s == h) continue;
    if (++differences <= 10) first += describe(op, o.a, o.b, s, h) + "\n";
  }
  EXPECT_EQ(differences, 0u) << "seed " << seed << ", " << count << " operations; the first:\n"
                             << first;
}

std::string OpName(const testing::TestParamInfo<Op>& info) {
  return name(info.param);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SoftAgainstX87,
                         testing::Values(Op::add, Op::sub, Op::mul, Op::div, Op::sqrt, Op::compare,
                                         Op::to_double, Op::trunc_i32, Op::from_double,
                                         Op::from_int32, Op::from_int64),
                         OpName);

#else

TEST(SoftAgainstX87, SameBits) {
  GTEST_SKIP() << "no x87 extended long double on this target to compare with";
}

#endif

// The operands reach the cases they are shaped for; a generator that
// missed them would let the comparison above pass without testing much.
struct Reach {
  int denormal = 0;  // denormal results
  int overflow = 0;  // infinite results of finite operands
  int halfway = 0;   // exact results halfway between two neighbours
  int cancel = 0;    // sums that lose 32 or more leading bits, or vanish
};

bool finite_bits(Bits x) {
  return (x.sign_exponent & 0x7FFF) != 0x7FFF;
}
int exponent(Bits x) {
  return x.sign_exponent & 0x7FFF;
}

Reach reach_of(Op op, int samples) {
  SplitMix64 rng{0x5EED0F87};
  Reach r;
  for (int i = 0; i < samples; ++i) {
    const Operands o = operands_for(op, rng);
    const Result s = soft_run(op, o.a, o.b);
    if (op == Op::to_double) {
      const std::uint64_t exp_bits = s.low & 0x7FF0000000000000u;
      const bool normal = exponent(o.a) > 0 && (o.a.significand >> 63) != 0;
      if (exp_bits == 0 && (s.low << 1) != 0) ++r.denormal;
      if (exp_bits == 0x7FF0000000000000u && finite_bits(o.a)) ++r.overflow;
      if (normal && (o.a.significand & 0x7FF) == 0x400) ++r.halfway;
      continue;
    }
    const bool normals = exponent(o.a) > 0 && exponent(o.b) > 0 && finite_bits(o.a) &&
                         finite_bits(o.b) && (o.a.significand & o.b.significand) >> 63 != 0;
    if (exponent({s.low, s.high}) == 0 && s.low != 0) ++r.denormal;
    if (exponent({s.low, s.high}) == 0x7FFF && s.low == 0x8000000000000000u && normals) {
      ++r.overflow;
    }
    if (op == Op::mul && normals) {
      __extension__ typedef unsigned __int128 u128;
      u128 p = static_cast<u128>(o.a.significand) * o.b.significand;
      if ((p >> 127) == 0) p <<= 1;
      if (static_cast<std::uint64_t>(p) == 0x8000000000000000u) ++r.halfway;
    }
    if ((op == Op::add || op == Op::sub) && normals) {
      const int top = std::max(exponent(o.a), exponent(o.b));
      if (s.low == 0 || exponent({s.low, s.high}) + 32 <= top) ++r.cancel;
      // Equal exponents and the same effective sign: the 65-bit sum is
      // halfway whenever it is odd.
      const bool same_sign =
          ((o.a.sign_exponent ^ o.b.sign_exponent) >> 15 != 0) == (op == Op::sub);
      if (exponent(o.a) == exponent(o.b) && same_sign &&
          ((o.a.significand ^ o.b.significand) & 1) != 0) {
        ++r.halfway;
      }
    }
  }
  return r;
}

TEST(Operands, ReachTheHardCasesOfEachOperation) {
  constexpr int SAMPLES = 100000;
  constexpr int ENOUGH = SAMPLES / 1000;
  for (const Op op : {Op::add, Op::sub}) {
    const Reach r = reach_of(op, SAMPLES);
    EXPECT_GT(r.denormal, ENOUGH) << name(op);
    EXPECT_GT(r.overflow, ENOUGH) << name(op);
    EXPECT_GT(r.halfway, ENOUGH) << name(op);
    EXPECT_GT(r.cancel, ENOUGH) << name(op);
  }
  for (const Op op : {Op::mul, Op::div, Op::to_double}) {
    const Reach r = reach_of(op, SAMPLES);
    EXPECT_GT(r.denormal, ENOUGH) << name(op);
    EXPECT_GT(r.overflow, ENOUGH) << name(op);
    if (op != Op::div) {
      EXPECT_GT(r.halfway, ENOUGH) << name(op);
    }
  }
}

}  // namespace
}  // namespace valkaron::xfloat_test
