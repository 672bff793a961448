// exp and pow rounded once to the extended format and then to double:
// bit-exact against an independent high-precision reference
// (xmath_reference.py), the special values of pow, a sweep that checks the
// error bound of the evaluation never leaves a rounding undecided, and
// agreement with the program's own implementation (xmath/).
#include "tests/wine/xmath_exact.h"

#include <gtest/gtest.h>

#ifdef VALKARON_HAVE_XMATH
#include "xmath/xmath.h"
#endif

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace valkaron::xm {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

struct ExpRow {
  double x;
  double expected;
};

// From xmath_reference.py.
const ExpRow kExpRows[] = {
    {-0x1.72efe1e1a9e3cp+3, 0x1.3619c5cac3cddp-17},
    {-0x1.706df31a55dbfp+8, 0x1.623e8aa63652bp-532},
    {0.0, 0x1.0000000000000p+0},
    {0x1.0000000000000p+0, 0x1.5bf0a8b145769p+1},
    {-0x1.0000000000000p+0, 0x1.78b56362cef38p-2},
    {0x1.0000000000000p-1, 0x1.a61298e1e069cp+0},
    {-0x1.8800000000000p+3, 0x1.411fb0da07713p-18},
    {-0x1.0000000000000p-60, 0x1.0000000000000p+0},
    {0x1.0000000000000p-70, 0x1.0000000000000p+0},
    {-0x1.5c7ae147ae147p+3, 0x1.38ca437a902c6p-16},
    {-0x1.010624dd2f1aap+4, 0x1.c55edc3c352e9p-24},
    {-0x1.26e978d4fdf3cp-5, 0x1.ede55521d3e4ep-1},
    {0x1.62e3d70a3d70ap+9, 0x1.fe9ce5c4c52b4p+1023},
    {0x1.62e51eb851eb8p+9, INF},
    {-0x1.6233333333333p+9, 0x0.ff15b469edf89p-1022},
    {-0x1.7200000000000p+9, 0x0.0000000000055p-1022},
    {-0x1.748cccccccccdp+9, 0x0.0000000000001p-1022},
    {-0x1.7491eb851eb85p+9, 0.0},
    {-0x1.749999999999ap+9, 0.0},
    {0x1.999999999999ap-4, 0x1.1aec7b35a00d4p+0},
    {-0x1.999999999999ap-4, 0x1.cf46d99d52b3ap-1},
    {0x1.8000000000000p+1, 0x1.415e5bf6fb106p+4},
    {0x1.4000000000000p+4, 0x1.ceb088b68e804p+28},
    {-0x1.e800000000000p+4, 0x1.ff3864232b407p-45},
};

struct PowRow {
  double x;
  double y;
  double expected;
};

// From xmath_reference.py.
const PowRow kPowRows[] = {
    {0x1.2e0c4c9431642p-36, 0x1.0000000000000p-2, 0x1.0acede74fa8a7p-9},
    {0x1.73721e0005498p+35, 0x1.0000000000000p-2, 0x1.d886d3cd4a123p+8},
    {0x1.460c4838e49b8p-31, 0x1.999999999999ap-3, 0x1.d3d01fadd0a6ap-7},
    {0x1.62e1173081bbcp+533, -0x1.02e7346dff0acp+0, 0x1.64d0deb2a243ap-540},
    {0x1.8803824bddf4bp+573, 0x1.88b11bc736040p+0, 0x1.dcf9e741d7f91p+879},
    {0x1.0000000000000p+4, 0x1.0000000000000p-2, 0x1.0000000000000p+1},
    {0x1.0000000000000p-4, 0x1.0000000000000p-2, 0x1.0000000000000p-1},
    {0x1.0000000000000p+5, 0x1.999999999999ap-3, 0x1.0000000000000p+1},
    {0x1.0000000000000p+1, 0x1.4000000000000p+3, 0x1.0000000000000p+10},
    {0x1.8000000000000p+1, 0x1.0000000000000p-1, 0x1.bb67ae8584caap+0},
    {0x1.4000000000000p+3, 0x1.4f8b588e368f1p-17, 0x1.000182506a506p+0},
    {0x1.34a456d5cfaadp+10, 0x1.0000000000000p-2, 0x1.7b5dc3a1e9b3cp+2},
    {0x1.34a456d5cfaadp+10, 0x1.999999999999ap-3, 0x1.09c1849743cfdp+2},
    {0x1.2c05bca99d4eep-994, 0x1.0000000000000p-2, 0x1.78b07c4e77b11p-249},
    {0x0.0000000000001p-1022, 0x1.999999999999ap-3, 0x1.2611186bae64ap-215},
    {0x1.7e43c8800759cp+996, 0x1.999999999999ap-3, 0x1.3e9e4e4c2f36fp+199},
    {0x1.0000000000000p+1, 0x1.ffc0000000000p+9, 0x1.6a09e667f3bcdp+1023},
    {0x1.0000000000000p+1, -0x1.0c80000000000p+10, 0x0.0000000000001p-1022},
    {0x1.0000000000000p-1, 0x1.0cc0000000000p+10, 0.0},
    {-0x1.0000000000000p+1, 0x1.8000000000000p+1, -0x1.0000000000000p+3},
    {-0x1.0000000000000p+1, -0x1.0000000000000p+1, 0x1.0000000000000p-2},
    {-0x1.0000000000000p-1, 0x1.f400000000000p+10, 0.0},
};

TEST(ExactMath, ExpMatchesTheReferenceBitForBit) {
  for (const ExpRow& r : kExpRows) {
    EXPECT_EQ(bits(exp_rounded(r.x)), bits(r.expected)) << std::hexfloat << r.x;
  }
}

TEST(ExactMath, PowMatchesTheReferenceBitForBit) {
  for (const PowRow& r : kPowRows) {
    EXPECT_EQ(bits(pow_rounded(r.x, r.y)), bits(r.expected)) << std::hexfloat << r.x << " ^ " << r.y;
  }
}

TEST(ExactMath, SpecialValues) {
  struct Case {
    double x;
    double y;
    double expected;  // NaN: any NaN
  };
  const Case cases[] = {
      {NaN, 0.0, 1.0},      {1.0, NaN, 1.0},       {NaN, 0.25, NaN},    {2.0, NaN, NaN},
      {-8.0, 0.2, NaN},     {-1.0e-300, 0.25, NaN}, {0.0, 0.25, 0.0},    {-0.0, 3.0, -0.0},
      {-0.0, 0.25, 0.0},    {0.0, -1.0, INF},      {-0.0, -1.0, -INF},  {-0.0, -2.0, INF},
      {INF, 0.2, INF},      {INF, -0.2, 0.0},      {-INF, 3.0, -INF},   {-INF, -3.0, -0.0},
      {-INF, 2.0, INF},     {0.5, INF, 0.0},       {0.5, -INF, INF},    {2.0, INF, INF},
      {2.0, -INF, 0.0},     {-1.0, INF, 1.0},      {1.0e300, 0.25, 1.0e75},
  };
  for (const Case& c : cases) {
    const double got = pow_rounded(c.x, c.y);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.x << " ^ " << c.y << " gave " << got;
    } else {
      EXPECT_EQ(bits(got), bits(c.expected)) << c.x << " ^ " << c.y << " gave " << got;
    }
  }
  EXPECT_TRUE(std::isnan(exp_rounded(NaN)));
  EXPECT_EQ(exp_rounded(INF), INF);
  EXPECT_EQ(bits(exp_rounded(-INF)), bits(0.0));
  EXPECT_EQ(exp_rounded(1.0e10), INF);
  EXPECT_EQ(bits(exp_rounded(-1.0e10)), bits(0.0));
}

// Over the arguments the model meets (exp of -c x^2, fourth and fifth roots)
// the evaluation decides every rounding, the results are monotonic, and they
// agree with exp(a) exp(-a) = 1, (x^0.25)^4 = x and (x^0.2)^5 = x^1.0000000000000000555
// to a few units in the last place of double.
TEST(ExactMath, SweepDecidesEveryRoundingAndStaysMonotonic) {
  const unsigned long long before = undecided_roundings();
  double previous_exp = 0.0;
  double previous_root = 0.0;
  double previous_fifth = 0.0;
  for (int i = 0; i <= 100000; ++i) {
    const double a = -60.0 + 60.0 * i / 100000.0;
    const double e = exp_rounded(a);
    EXPECT_GE(e, previous_exp) << a;
    previous_exp = e;
    EXPECT_NEAR(e * exp_rounded(-a), 1.0, 6e-16) << a;

    const double steady = 128.0 * (1.0 + i / 100000.0);
    const double root = pow_rounded(steady, 0.25);
    const double fifth = pow_rounded(steady, 0.2);
    EXPECT_GE(root, previous_root) << steady;
    EXPECT_GE(fifth, previous_fifth) << steady;
    previous_root = root;
    previous_fifth = fifth;

    const double x = std::ldexp(1.0 + i / 100000.0, i % 64 - 32);
    const double r4 = pow_rounded(x, 0.25);
    EXPECT_NEAR(r4 * r4 * r4 * r4 / x, 1.0, 1e-15) << x;
    const double r5 = pow_rounded(x, 0.2);
    EXPECT_NEAR(r5 * r5 * r5 * r5 * r5 / x, 1.0, 4e-15) << x;
  }
  EXPECT_EQ(undecided_roundings(), before);
}

#ifdef VALKARON_HAVE_XMATH
// The model's own exp and pow are a second, separate implementation of the
// same rounding: the two agree bit for bit over random arguments across the
// whole range of exp and over the two exponents the model uses.
TEST(ExactMath, AgreesWithTheModelsExpAndPow) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  auto uniform = [&state](double low, double high) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return low + (high - low) * static_cast<double>(state >> 11) * 0x1p-53;
  };
  for (int i = 0; i < 200000; ++i) {
    const double a = uniform(-746.0, 710.0);
    ASSERT_EQ(bits(valkaron::xexp(a)), bits(exp_rounded(a))) << std::hexfloat << a;
    const double near = uniform(-40.0, 0.0);
    ASSERT_EQ(bits(valkaron::xexp(near)), bits(exp_rounded(near))) << std::hexfloat << near;
    const double b = std::ldexp(uniform(1.0, 2.0), i % 2100 - 1074);
    const double y = i % 2 == 0 ? 0.25 : 0.2;
    const double r = i % 2 == 0 ? valkaron::xpow_quarter(b) : valkaron::xpow_fifth(b);
    ASSERT_EQ(bits(r), bits(pow_rounded(b, y))) << std::hexfloat << b << " ^ " << y;
  }
}
#endif

}  // namespace
}  // namespace valkaron::xm
