// Results worked out by hand for the cases that matter most, so that the
// software type is checked on targets without an x87 too. On x86 each row
// is also checked against the hardware, which shows the table itself right.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/xfloat/ops.h"
#include "tests/xfloat/x87.h"

namespace valkaron::xfloat_test {
namespace {

// Each Bits is written significand first, then the sign and exponent field: the sign is bit 15 and
// the biased exponent is bits 0-14, with 0x3FFF as the bias. So ONE is the integer bit alone at
// field 0x3FFF, which is 1 × 2^0.
constexpr Bits ZERO{0, 0x0000};
constexpr Bits NEG_ZERO{0, 0x8000};
constexpr Bits ONE{0x8000000000000000u, 0x3FFF};
constexpr Bits NEG_ONE{0x8000000000000000u, 0xBFFF};
constexpr Bits THREE{0xC000000000000000u, 0x4000};
// MIN_NORMAL is the integer bit at field 1. MIN_DENORMAL is field 0 with only the lowest
// significand bit set, so it is 2^-63 times MIN_NORMAL. MAX_DENORMAL has every bit but the integer
// bit set, one unit below MIN_NORMAL.
constexpr Bits MIN_NORMAL{0x8000000000000000u, 0x0001};
constexpr Bits MIN_DENORMAL{1, 0x0000};
constexpr Bits MAX_DENORMAL{0x7FFFFFFFFFFFFFFFu, 0x0000};
// All 64 significand bits are set at 0x7FFE, the largest finite field; 0x7FFF is kept for
// infinities and NaNs.
constexpr Bits MAX{0xFFFFFFFFFFFFFFFFu, 0x7FFE};
constexpr Bits INF{0x8000000000000000u, 0x7FFF};
constexpr Bits NEG_INF{0x8000000000000000u, 0xFFFF};
// The value invalid operations are expected to give: sign set, integer and quiet bits set, and a
// zero payload below them.
constexpr Bits DEFAULT_NAN{0xC000000000000000u, 0xFFFF};
// Quiet NaNs with payloads 5 and 9; NEG_Q5 differs from Q5 only in the sign, which the NaN-choice
// cases need.
constexpr Bits Q5{0xC000000000000005u, 0x7FFF};
constexpr Bits NEG_Q5{0xC000000000000005u, 0xFFFF};
constexpr Bits Q9{0xC000000000000009u, 0x7FFF};
// The same payloads without the quiet bit (0x4000000000000000), so these are signalling; quieting
// S5 sets that bit and gives Q5.
constexpr Bits S5{0x8000000000000005u, 0x7FFF};
constexpr Bits S9{0x8000000000000009u, 0x7FFF};
// UNNORMAL has a nonzero exponent field with the integer bit clear. PSEUDO_DENORMAL has field 0
// with the integer bit set, which the table expects to read as field 1.
constexpr Bits UNNORMAL{0x4000000000000000u, 0x3FFF};
constexpr Bits PSEUDO_DENORMAL{0x8000000000000001u, 0x0000};
// HALF is one exponent step below ONE (0x3FFE); THREE_QUARTERS adds the next significand bit, as
// 0.11 in binary.
constexpr Bits HALF{0x8000000000000000u, 0x3FFE};
constexpr Bits THREE_QUARTERS{0xC000000000000000u, 0x3FFE};
// Powers of two below one: 2^-64 and 2^-65.
constexpr Bits P64{0x8000000000000000u, 0x3FBF};
// P64 is field 0x3FFF - 64 = 0x3FBF, half of ONE's last place, 2^-63. P65 is one step lower again,
// a quarter of that place.
constexpr Bits P65{0x8000000000000000u, 0x3FBE};

// Result keeps the significand in low and the sign and exponent in high, so this only moves the
// two fields into place.
constexpr Result ext(Bits b) {
  return {b.significand, b.sign_exponent};
}
// Takes the sign and exponent first, in the same order that text prints them.
constexpr Result ext(std::uint16_t sign_exponent, std::uint64_t significand) {
  return {significand, sign_exponent};
}
// For results that are not extended values, such as double bits, an int32 or a comparison mask,
// the bits sit in low and high stays zero.
constexpr Result raw(std::uint64_t bits) {
  return {bits, 0};
}
// The comparison mask: == != < <= > >=.
constexpr Result EQUAL = raw(1 | 8 | 32), LESS = raw(2 | 4 | 8), GREATER = raw(2 | 16 | 32),
                 UNORDERED = raw(2);

// The what text names the row in failure messages. For operations with one operand, b is left as
// {}.
struct Known {
  const char* what;
  Op op;
  Bits a, b;
  Result expected;
};

// Worked rounding rows: 1 + 2^-64 is exactly halfway between significands 0x8000000000000000 and
// 0x8000000000000001, so it goes to the even one. With 0x8000000000000001 as the start, the tie
// goes up to ...02, again even. 1/3 has significand 0xAAAA... with the pattern repeating past bit
// 0, and the remainder is above half, so the last digit becomes B.
const Known cases[] = {
    // Rounding to nearest, ties to even.
    {"1 + 2^-64 is a tie, down to even", Op::add, ONE, P64, ext(ONE)},
    {"(1 + 2^-63) + 2^-64 is a tie, up to even",
     Op::add,
     {0x8000000000000001u, 0x3FFF},
     P64,
     ext(0x3FFF, 0x8000000000000002u)},
    {"just above a tie rounds up",
     Op::add,
     ONE,
     {0x8000000000000001u, 0x3FBF},
     ext(0x3FFF, 0x8000000000000001u)},
    {"1 - 2^-64 is exact", Op::sub, ONE, P64, ext(0x3FFE, 0xFFFFFFFFFFFFFFFFu)},
    {"1 - 2^-65 is a tie after cancellation", Op::sub, ONE, P65, ext(ONE)},
    {"1 / 3", Op::div, ONE, THREE, ext(0x3FFD, 0xAAAAAAAAAAAAAAABu)},
    // Overflow and gradual underflow.
    {"the largest value plus half its last place ties up to infinity",
     Op::add,
     MAX,
     {0x8000000000000000u, 0x7FBE},
     ext(INF)},
    {"the largest value doubled", Op::mul, MAX, {0x8000000000000000u, 0x4000}, ext(INF)},
    {"half the smallest normal is a denormal", Op::mul, MIN_NORMAL, HALF,
     ext(0x0000, 0x4000000000000000u)},
    {"half the smallest denormal ties down to zero", Op::mul, MIN_DENORMAL, HALF, ext(ZERO)},
    {"three quarters of the smallest denormal round up", Op::mul, MIN_DENORMAL, THREE_QUARTERS,
     ext(MIN_DENORMAL)},
    {"1.5 denormal units tie up to 2", Op::mul, {3, 0x0000}, HALF, ext(0x0000, 2)},
    {"the largest denormal rounds up into the normals",
     Op::mul,
     MAX_DENORMAL,
     {0x8000000000000001u, 0x3FFF},
     ext(MIN_NORMAL)},
    // Signed zeros.
    {"x - x is +0", Op::sub, ONE, ONE, ext(ZERO)},
    {"-0 + -0 is -0", Op::add, NEG_ZERO, NEG_ZERO, ext(NEG_ZERO)},
    {"-0 - +0 is -0", Op::sub, NEG_ZERO, ZERO, ext(NEG_ZERO)},
    {"-1 x 0 is -0", Op::mul, NEG_ONE, ZERO, ext(NEG_ZERO)},
    // Invalid operations and division by zero.
    {"inf - inf", Op::sub, INF, INF, ext(DEFAULT_NAN)},
    {"0 x inf", Op::mul, ZERO, INF, ext(DEFAULT_NAN)},
    {"0 / 0", Op::div, ZERO, ZERO, ext(DEFAULT_NAN)},
    {"inf / inf", Op::div, INF, INF, ext(DEFAULT_NAN)},
    {"1 / -0", Op::div, ONE, NEG_ZERO, ext(NEG_INF)},
    // Which NaN comes out.
    {"of two quiet NaNs the larger significand", Op::add, Q5, Q9, ext(Q9)},
    {"a quiet NaN beats a signalling one", Op::mul, S9, Q5, ext(Q5)},
    {"a signalling NaN comes out quiet", Op::add, S5, ONE, ext(Q5)},
    {"of equal significands the positive NaN", Op::add, NEG_Q5, Q5, ext(Q5)},
    {"a NaN keeps its sign through subtraction", Op::sub, ONE, NEG_Q5, ext(NEG_Q5)},
    {"an unnormal gives the default NaN even beside a NaN", Op::add, UNNORMAL, Q5,
     ext(DEFAULT_NAN)},
    {"a pseudo-denormal is read as a normal number", Op::add, PSEUDO_DENORMAL, ZERO,
     ext(0x0001, 0x8000000000000001u)},
    // Square roots.
    {"sqrt 2", Op::sqrt, {0x8000000000000000u, 0x4000}, {}, ext(0x3FFF, 0xB504F333F9DE6484u)},
    {"sqrt of the smallest denormal", Op::sqrt, MIN_DENORMAL, {}, ext(0x1FE0, 0xB504F333F9DE6484u)},
    {"sqrt of the largest value, just below a tie",
     Op::sqrt,
     MAX,
     {},
     ext(0x5FFE, 0xFFFFFFFFFFFFFFFFu)},
    {"sqrt -0", Op::sqrt, NEG_ZERO, {}, ext(NEG_ZERO)},
    {"sqrt -1", Op::sqrt, NEG_ONE, {}, ext(DEFAULT_NAN)},
    {"sqrt -inf", Op::sqrt, NEG_INF, {}, ext(DEFAULT_NAN)},
    {"sqrt of a signalling NaN", Op::sqrt, S5, {}, ext(Q5)},
    // To double: one rounding, ties to even, into the denormals and to
    // infinity.
    {"1 + 2^-53 ties down to 1",
     Op::to_double,
     {0x8000000000000400u, 0x3FFF},
     {},
     raw(0x3FF0000000000000u)},
    {"1 + 3 x 2^-53 ties up",
     Op::to_double,
     {0x8000000000000C00u, 0x3FFF},
     {},
     raw(0x3FF0000000000002u)},
    {"just above a tie rounds up",
     Op::to_double,
     {0x8000000000000401u, 0x3FFF},
     {},
     raw(0x3FF0000000000001u)},
    {"2^-1075 ties down to zero", Op::to_double, {0x8000000000000000u, 0x3BCC}, {}, raw(0)},
    {"just above 2^-1075 rounds up to the smallest denormal",
     Op::to_double,
     {0x8000000000000001u, 0x3BCC},
     {},
     raw(1)},
    {"-1.5 x 2^-1075 rounds to the smallest denormal",
     Op::to_double,
     {0xC000000000000000u, 0xBBCC},
     {},
     raw(0x8000000000000001u)},
    {"the largest denormal plus a half ties up into the normals",
     Op::to_double,
     {0xFFFFFFFFFFFFF800u, 0x3C00},
     {},
     raw(0x0010000000000000u)},
    {"the largest double plus half its last place ties up to infinity",
     Op::to_double,
     {0xFFFFFFFFFFFFFC00u, 0x43FE},
     {},
     raw(0x7FF0000000000000u)},
    {"just below that stays finite",
     Op::to_double,
     {0xFFFFFFFFFFFFFBFFu, 0x43FE},
     {},
     raw(0x7FEFFFFFFFFFFFFFu)},
    {"a signalling NaN becomes quiet",
     Op::to_double,
     {0x8000000000000800u, 0x7FFF},
     {},
     raw(0x7FF8000000000001u)},
    {"an unnormal becomes the default NaN", Op::to_double, UNNORMAL, {}, raw(0xFFF8000000000000u)},
    {"-0 stays -0", Op::to_double, NEG_ZERO, {}, raw(0x8000000000000000u)},
    // From double and the integers: exact.
    {"the smallest double denormal", Op::from_double, {1, 0}, {}, ext(0x3BCD, 0x8000000000000000u)},
    {"the largest double denormal",
     Op::from_double,
     {0x000FFFFFFFFFFFFFu, 0},
     {},
     ext(0x3C00, 0xFFFFFFFFFFFFF000u)},
    {"the largest double",
     Op::from_double,
     {0x7FEFFFFFFFFFFFFFu, 0},
     {},
     ext(0x43FE, 0xFFFFFFFFFFFFF800u)},
    {"a signalling double NaN arrives quiet",
     Op::from_double,
     {0x7FF0000000000001u, 0},
     {},
     ext(0x7FFF, 0xC000000000000800u)},
    {"-0.0", Op::from_double, {0x8000000000000000u, 0}, {}, ext(NEG_ZERO)},
    {"INT32_MIN", Op::from_int32, {0x80000000u, 0}, {}, ext(0xC01E, 0x8000000000000000u)},
    {"int32 zero is +0", Op::from_int32, {0, 0}, {}, ext(ZERO)},
    {"INT64_MIN", Op::from_int64, {0x8000000000000000u, 0}, {}, ext(0xC03E, 0x8000000000000000u)},
    {"INT64_MAX", Op::from_int64, {0x7FFFFFFFFFFFFFFFu, 0}, {}, ext(0x403D, 0xFFFFFFFFFFFFFFFEu)},
    // Truncation, with INT32_MIN for everything out of range.
    {"2^31 - 1/4", Op::trunc_i32, {0xFFFFFFFF80000000u, 0x401D}, {}, raw(0x7FFFFFFF)},
    {"2^31", Op::trunc_i32, {0x8000000000000000u, 0x401E}, {}, raw(0x80000000u)},
    {"-2^31 - 1/2 truncates into range",
     Op::trunc_i32,
     {0x8000000080000000u, 0xC01E},
     {},
     raw(0x80000000u)},
    {"-1.5", Op::trunc_i32, {0xC000000000000000u, 0xBFFF}, {}, raw(0xFFFFFFFFu)},
    {"-3/4", Op::trunc_i32, {0xC000000000000000u, 0xBFFE}, {}, raw(0)},
    {"infinity", Op::trunc_i32, INF, {}, raw(0x80000000u)},
    {"a NaN", Op::trunc_i32, Q5, {}, raw(0x80000000u)},
    {"an unnormal", Op::trunc_i32, UNNORMAL, {}, raw(0x80000000u)},
    // Comparisons.
    {"a NaN is unordered with a number", Op::compare, ONE, Q5, UNORDERED},
    {"a NaN is unordered with itself", Op::compare, Q5, Q5, UNORDERED},
    {"an unnormal is unordered with itself", Op::compare, UNNORMAL, UNNORMAL, UNORDERED},
    {"-0 equals +0", Op::compare, NEG_ZERO, ZERO, EQUAL},
    {"the smallest denormal is above 0", Op::compare, MIN_DENORMAL, ZERO, GREATER},
    {"a pseudo-denormal equals its normal twin",
     Op::compare,
     {0x8000000000000000u, 0x0000},
     MIN_NORMAL,
     EQUAL},
    {"-inf is below the largest value", Op::compare, NEG_INF, MAX, LESS},
    {"-1 is below -0", Op::compare, NEG_ONE, NEG_ZERO, LESS},
};

// Prints high as 4 hex digits and low as 16, so ONE prints as 3fff:8000000000000000. That is 22
// characters with the terminator, well within 40. Comparing these strings makes a failure show
// both bit patterns.
std::string text(Result r) {
  char line[40];
  std::snprintf(line, sizeof line, "%04x:%016" PRIx64, r.high, r.low);
  return line;
}

// Runs the software type over every row, with nothing taken from hardware, so it checks on any
// target.
TEST(KnownAnswers, Soft) {
  for (const Known& c : cases) {
    EXPECT_EQ(text(soft_run(c.op, c.a, c.b)), text(c.expected)) << name(c.op) << ": " << c.what;
  }
}

#if VALKARON_HAVE_X87
// The same rows run on the hardware; a mismatch here points to the table's expected value rather
// than to the software type.
TEST(KnownAnswers, X87AgreesWithTheTable) {
  // mode is declared before the loop, so it stays alive for every x87_run call below, like the
  // fixture member in the differential test.
  x87::Mode mode;
  for (const Known& c : cases) {
    EXPECT_EQ(text(x87_run(c.op, c.a, c.b)), text(c.expected)) << name(c.op) << ": " << c.what;
  }
}
#endif

}  // namespace
}  // namespace valkaron::xfloat_test
