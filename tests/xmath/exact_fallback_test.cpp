// The exact fallbacks of exp and the fifth power, driven directly: the
// natural numbers under them, the balls of ln 2, ln x and exp x against
// values computed with Python's decimal module, the double rounding of
// balls at the bounds where it changes, the side of a bound a fifth root
// lies on when the bound is within 2^-300 of it (so that the precision
// must grow far past where it starts), and the whole fallbacks against
// the reference over many arguments (exact_fallback_cases.h, from
// exact_fallback_reference.py) and against the slow paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "xmath/ball.h"
#include "xmath/ball_math.h"
#include "xmath/ball_rounding.h"
#include "xmath/natural.h"
#include "xmath/pair_arith.h"
#include "xmath/root_check.h"
#include "xmath/xmath.h"
#include "xmath/xmath_paths.h"
#include "tests/support/sample.h"
#include "tests/support/bits.h"

namespace valkaron {
namespace {

using testing::bits;
using xmath::Ball;
using xmath::Nat;
using xmath::nat;

constexpr double INF = std::numeric_limits<double>::infinity();

struct Ref {
  enum Kind { ln2, ln, exp } kind;
  double arg;
  const char* hex;  // |value| in [R, R + 1) 2^e
  int e;
};
struct RootRow {
  double base;
  std::uint64_t zint;
  const char* hex;  // the scaled root in [R, R + 1) 2^-400
};
struct Rounded {
  double arg, expected;
};

#include "tests/xmath/exact_fallback_cases.h"

constexpr Ref constants[] = {CONSTANT_ROWS};
constexpr RootRow roots[] = {ROOT_ROWS};
constexpr Rounded exps[] = {EXP_ROWS};
constexpr Rounded fifths[] = {FIFTH_ROWS};

Nat Hex(const char* s) {
  Nat r;
  for (; *s != '\0'; ++s) {
    const int digit = *s <= '9' ? *s - '0' : *s - 'a' + 10;
    r = xmath::shl(r, 4) + nat(static_cast<std::uint64_t>(digit));
  }
  return r;
}

Nat Pow2(int n) { return xmath::shl(nat(1), n); }

std::uint64_t Next(std::uint64_t* state) {
  std::uint64_t z = (*state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

double Step(double d, int k) {
  for (; k > 0; --k) d = std::nextafter(d, INF);
  for (; k < 0; ++k) d = std::nextafter(d, 0.0);
  return d;
}

TEST(Nat, ArithmeticMeetsItsIdentities) {
  // (2^128 - 1)^2 = 2^256 - 2^129 + 1.
  const Nat m = Pow2(128) - nat(1);
  EXPECT_EQ(xmath::compare(m * m, Hex("fffffffffffffffffffffffffffffffe"
                                      "00000000000000000000000000000001")),
            0);
  std::uint64_t state = 5;
  for (int i = 0; i < 200; ++i) {
    Nat a = nat(Next(&state) | 1);
    for (int j = 0; j < i % 6; ++j) a = a * nat(Next(&state) | 1);
    const Nat b = nat(Next(&state) | 1u << 31) * nat((Next(&state) >> (i % 64)) | 1);
    const Nat c = b - nat(1 + Next(&state) % 1000);
    const std::uint32_t d = static_cast<std::uint32_t>(Next(&state) >> 33) | 1;
    const int k = static_cast<int>(Next(&state) % 100);
    ASSERT_EQ(xmath::compare(xmath::div_floor(a * b + c, b), a), 0) << i;
    ASSERT_EQ(xmath::compare(xmath::div_small(a * nat(d) + nat(d - 1), d), a), 0) << i;
    ASSERT_EQ(xmath::compare((a + b) - b, a), 0) << i;
    ASSERT_EQ(xmath::compare(xmath::shr(xmath::shl(a, k), k), a), 0) << i;
    ASSERT_EQ(xmath::compare(xmath::shr(xmath::shl(a, k) + Pow2(k) - nat(1), k), a), 0) << i;
    ASSERT_EQ(xmath::bit_length(xmath::shl(a, k)), xmath::bit_length(a) + k) << i;
    // a is odd: divisible by 2^k once shifted by k, not by 2^(k+1).
    ASSERT_TRUE(xmath::divisible_pow2(xmath::shl(a, k), k)) << i;
    ASSERT_FALSE(xmath::divisible_pow2(xmath::shl(a, k), k + 1)) << i;
    ASSERT_EQ(xmath::compare(a, a + nat(1)), -1) << i;
    ASSERT_EQ(xmath::low64(xmath::shl(a, 64) + nat(d)), d) << i;
  }
  EXPECT_TRUE(xmath::is_zero(xmath::shr(nat(12345), 14)));
  EXPECT_EQ(xmath::bit_length(Nat{}), 0);
}

// Whether the ball v of f fraction bits holds all of [R, R + 1] 2^e, with
// the sign neg, with a radius of at most 4 units: the guard bits must keep
// the errors of the operations and series out of the result.
::testing::AssertionResult Encloses(const Ball& v, int f, const Ref& ref, bool neg) {
  const Nat R = Hex(ref.hex);
  if (v.neg != neg || xmath::compare(v.mid, v.rad) <= 0) {
    return ::testing::AssertionFailure() << "the ball has the wrong sign or holds 0";
  }
  // Both sides in units of 2^low.
  const int low = std::min(-f, ref.e);
  const Nat lo = xmath::shl(v.mid - v.rad, -f - low), hi = xmath::shl(v.mid + v.rad, -f - low);
  if (xmath::compare(lo, xmath::shl(R, ref.e - low)) > 0 ||
      xmath::compare(xmath::shl(R + nat(1), ref.e - low), hi) > 0) {
    return ::testing::AssertionFailure() << "the ball misses the reference";
  }
  if (xmath::compare(v.rad, nat(4)) > 0) {
    return ::testing::AssertionFailure() << "the radius is " << xmath::low64(v.rad) << " units";
  }
  return ::testing::AssertionSuccess();
}

TEST(BallMath, EnclosesTheReferenceValuesTightly) {
  for (const int f : {60, 128, 300, 480}) {
    for (const Ref& c : constants) {
      switch (c.kind) {
        case Ref::ln2:
          EXPECT_TRUE(Encloses(xmath::ln2_ball(f), f, c, false)) << "ln 2 at " << f;
          break;
        case Ref::ln:
          EXPECT_TRUE(Encloses(xmath::ln_ball(c.arg, f), f, c, c.arg < 1))
              << std::hexfloat << "ln " << c.arg << " at " << f;
          break;
        case Ref::exp: {
          int k;
          const Ball v = xmath::exp_ball_of(c.arg, f, &k);
          EXPECT_TRUE(Encloses(v, f - k, c, false))
              << std::hexfloat << "exp " << c.arg << " at " << f;
          break;
        }
      }
    }
    // ln 1 = 0 and exp 0 = 1 exactly.
    const Ball zero = xmath::ln_ball(1.0, f);
    EXPECT_TRUE(xmath::is_zero(zero.mid) && xmath::is_zero(zero.rad));
    int k;
    const Ball one = xmath::exp_ball_of(0.0, f, &k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(xmath::compare(one.mid, Pow2(f)), 0);
    EXPECT_TRUE(xmath::is_zero(one.rad));
  }
}

// The bounds where the double rounding (to 64 bits, then to double, ties
// to even at each step) of a value changes, at B 2^e: the value B itself
// rounds to `at`, values just below to `below`, values just above to
// `above`.
struct Bound {
  const char* what;
  Nat B;
  int e;
  double below, at, above;
};

TEST(BallRounding, ChangesAtTheBoundsOfTheDoubleRounding) {
  const Bound bounds[] = {
      // 1.5 + 2^-53 is the midpoint above 1.5 (M even), and 64-bit values
      // have a unit of 2^-63 there: the values up to half of it above the
      // midpoint round to it and then to 1.5; 2^-65 units.
      {"1.5, upper", xmath::shl(nat(3), 64) + Pow2(12) + nat(2), -65, 1.5, 1.5, Step(1.5, 1)},
      // Below 1 the unit of doubles is 2^-53, that of 64-bit values 2^-64;
      // the midpoint 1 - 2^-54 goes to the even 1; 2^-66 units.
      {"1, lower", Pow2(66) - Pow2(12) - nat(2), -66, Step(1.0, -1), 1.0, 1.0},
      // Subnormals: the midpoint 3.5 2^-1074 goes to the even 4 2^-1074;
      // 64-bit values have a unit of 2^-1136 there; 2^-1138 units.
      {"3 2^-1074, upper", xmath::shl(nat(7), 63) - nat(2), -1138, 3 * 0x1p-1074, 4 * 0x1p-1074,
       4 * 0x1p-1074},
      // The largest subnormal's midpoint with 2^-1022 goes to 2^-1022.
      {"2^-1022, lower", Pow2(66) - Pow2(13) - nat(2), -1088, Step(0x1p-1022, -1), 0x1p-1022,
       0x1p-1022},
      // Half the smallest subnormal, a power of two, goes to the even 0:
      // above it the 64-bit unit is 2^-1138; 2^-1140 units.
      {"2^-1075, upper", Pow2(65) + nat(2), -1140, 0.0, 0.0, 0x1p-1074},
      // The midpoint between the largest double (M odd) and 2^1024 goes up:
      // infinity. 64-bit unit 2^960; 2^959 units.
      {"largest double, upper", Pow2(65) - Pow2(11) - nat(1), 959,
       std::numeric_limits<double>::max(), INF, INF},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(b.what);
    const Nat fine = xmath::shl(b.B, 8);
    const int e = b.e - 8;
    EXPECT_EQ(bits(xmath::round_twice(b.B, b.e)), bits(b.at));
    EXPECT_EQ(bits(xmath::round_twice(fine - nat(1), e)), bits(b.below));
    EXPECT_EQ(bits(xmath::round_twice(fine + nat(1), e)), bits(b.above));
    double d = -1;
    EXPECT_TRUE(xmath::rounds_alike(Ball{fine + nat(2), nat(1), false}, e, &d));
    EXPECT_EQ(bits(d), bits(b.above));
    EXPECT_TRUE(xmath::rounds_alike(Ball{fine - nat(2), nat(1), false}, e, &d));
    EXPECT_EQ(bits(d), bits(b.below));
    EXPECT_FALSE(xmath::rounds_alike(Ball{fine, nat(1), false}, e, &d));
  }
}

// Bounds cut from the root's digits at p bits lie within 2^-p of it: the
// side must come out right, and beyond 2^-64 only after the precision has
// grown past p.
TEST(RootSide, DecidesBoundsCloseToTheRootByRaisingThePrecision) {
  for (const RootRow& row : roots) {
    const Nat R = Hex(row.hex);
    for (const int p : {8, 100, 200, 300}) {
      SCOPED_TRACE(::testing::Message() << std::hexfloat << row.base << " to " << p << " bits");
      const Nat T = xmath::shr(R, 400 - p);
      int used = 0;
      EXPECT_EQ(xmath::root_side(T, -p, 5, row.zint, row.base, 64, &used), 1);
      if (p > 64) {
        EXPECT_GT(used, p);
      } else {
        EXPECT_EQ(used, 64);
      }
      EXPECT_EQ(xmath::root_side(T + nat(1), -p, 5, row.zint, row.base, 64, &used), -1);
    }
  }
}

// With base 1 the factor is 1 exactly, and a bound on the root itself is
// answered as such.
TEST(RootSide, AnswersAnExactRootAsOnIt) {
  const std::uint64_t zint = 22799473113563136u;  // 1.5^4 2^52
  EXPECT_EQ(xmath::root_side(nat(3), -1, 4, zint, 1.0, 64, nullptr), 0);
  EXPECT_EQ(xmath::root_side(xmath::shl(nat(3), 100) - nat(1), -101, 4, zint, 1.0, 64, nullptr), 1);
  EXPECT_EQ(xmath::root_side(xmath::shl(nat(3), 100) + nat(1), -101, 4, zint, 1.0, 64, nullptr), -1);
}

TEST(ExpExact, GivesTheReferenceFromALowStart) {
  int raised = 0;
  for (const Rounded& c : exps) {
    int used = 0;
    EXPECT_EQ(bits(xmath::exp_exact(c.arg, 64, &used)), bits(c.expected)) << std::hexfloat << c.arg;
    EXPECT_EQ(bits(xmath::exp_slow(c.arg)), bits(c.expected)) << std::hexfloat << c.arg;
    EXPECT_EQ(bits(xexp(c.arg)), bits(c.expected)) << std::hexfloat << c.arg;
    raised += used > 64;
  }
  // At 64 bits the ball is about as wide as the 64-bit grid.
  EXPECT_GT(raised, 0);
}

// The fallback and the slow path in pair arithmetic share nothing but the
// final conversion to double: over the whole range they must agree.
TEST(ExpExact, AgreesWithTheSlowPathOverTheRange) {
  testing::Sample s{29};
  for (int i = 0; i < 2000; ++i) {
    const double x = i % 2 == 0 ? s.uniform(-746.0, 710.0) : s.magnitude(-20.0, 2.0);
    ASSERT_EQ(bits(xmath::exp_exact(x, 64, nullptr)), bits(xmath::exp_slow(x)))
        << std::hexfloat << x;
  }
}

// check_root for base with an enclosure of the factor 2^-40 wide, far too
// wide to decide anything, so that root_side decides every comparison.
double RoughRoot(double base, int from, long* fallbacks) {
  // base = z 2^(5q), z = zint 2^-52 in [1, 32).
  int e;
  const double m = xmath::frexp1(base, &e);
  const int rem = ((e % 5) + 5) % 5, q = (e - rem) / 5;
  const double zint = m * 0x1p52 * (1 << rem);
  xmath::RootFactor rough = xmath::power_factor(
      {static_cast<ext>(std::log(base) * 0x1p-54), static_cast<ext>(0)}, base);
  rough.lo = rough.lo - Pow2(rough.k - 40);
  rough.hi = rough.hi + Pow2(rough.k - 40);
  const double root = xmath::pow_fifth_slow(base) * xmath::pow2d(-q);
  const long before = xmath::root_fallbacks();
  const double got = xmath::check_root(Step(root, from), 5, zint, rough) * xmath::pow2d(q);
  *fallbacks = xmath::root_fallbacks() - before;
  return got;
}

// From candidates a few doubles off on either side, the rough enclosure
// must still lead to the reference, each comparison decided by root_side.
TEST(RootSide, DecidesEveryComparisonOfARoughEnclosure) {
  for (const Rounded& c : fifths) {
    SCOPED_TRACE(::testing::Message() << std::hexfloat << c.arg);
    EXPECT_EQ(bits(xmath::pow_fifth_slow(c.arg)), bits(c.expected));
    EXPECT_EQ(bits(xpow_fifth(c.arg)), bits(c.expected));
    for (const int from : {-2, 0, 3}) {
      long fallbacks;
      EXPECT_EQ(bits(RoughRoot(c.arg, from, &fallbacks)), bits(c.expected)) << from;
      EXPECT_GE(fallbacks, 2) << from;
    }
  }
  testing::Sample s{31};
  for (int i = 0; i < 500; ++i) {
    const double b = s.log_uniform(-300.0, 300.0);
    long fallbacks;
    ASSERT_EQ(bits(RoughRoot(b, i % 5 - 2, &fallbacks)), bits(xmath::pow_fifth_slow(b)))
        << std::hexfloat << b;
  }
}

}  // namespace
}  // namespace valkaron
