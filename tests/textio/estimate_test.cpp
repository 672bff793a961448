// The exponent estimate of the real field comes from a table of the doubles
// where it steps. Before the table it was computed with the C library's
// extended logarithm near the steps and a table of powers of ten elsewhere;
// that code is kept here as the reference, and the table must give its
// results on every double around every step and across the whole range.
// The reference needs the x87 log10l of the GNU C library, where the
// extended type is the hardware's ext.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "tests/textio/reference.h"
#include "textio/edit.h"
#include "textio/estimate_table.h"
#include "xfloat/xfloat.h"

#if VALKARON_EXT_HARDWARE && defined(__GLIBC__)
#define VALKARON_PREVIOUS_ESTIMATE 1
#else
#define VALKARON_PREVIOUS_ESTIMATE 0
#endif

namespace valkaron::edit {
namespace {

#if VALKARON_PREVIOUS_ESTIMATE

double from_bits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The previous estimate, as it was.
namespace previous {

constexpr ext ESTIMATE_OFFSET = static_cast<ext>(1.0e-5);

using reference::power_of_ten;

std::int32_t estimate_by_logarithm(ext ax) {
  if (ax >= ext(10.0)) return static_cast<std::int32_t>(std::log10(ax) + ext(1.0));
  return static_cast<std::int32_t>(std::log10(ax) - ESTIMATE_OFFSET);
}

constexpr std::int32_t LOWEST_DECADE = -330;
constexpr std::int32_t HIGHEST_DECADE = 310;
struct Decades {
  ext power[HIGHEST_DECADE - LOWEST_DECADE + 1];
  ext offset;
};

const Decades& decades() {
  static const Decades table = [] {
    Decades t{};
    for (std::int32_t m = LOWEST_DECADE; m <= HIGHEST_DECADE; ++m) {
      t.power[m - LOWEST_DECADE] = m >= 0 ? power_of_ten(m) : ext(1.0) / power_of_ten(-m);
    }
    t.offset = std::pow(ext(10.0), ESTIMATE_OFFSET);
    return t;
  }();
  return table;
}

const ext NEAR_STEP = ext(1.0) / ext(1.0e12);  // 1e-12, correctly rounded

std::int32_t exponent_estimate(double x) {
  const ext ax = std::fabs(static_cast<ext>(x));
  if (x == 0.0 || (ax >= ext(1.0) && ax < ext(10.0))) return 1;
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const std::int32_t biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  if (biased == 0) return estimate_by_logarithm(ax);
  const std::int32_t b = biased - 1022;
  std::int32_t n = static_cast<std::int32_t>(std::floor((b - 1) * 0.30102999566398120));
  const Decades& d = decades();
  const ext* p = d.power - LOWEST_DECADE;
  if (ax >= p[n + 1]) ++n;
  if (ax >= ext(10.0)) {
    if (ax < p[n] * (ext(1.0) + NEAR_STEP) || ax > p[n + 1] * (ext(1.0) - NEAR_STEP))
      return estimate_by_logarithm(ax);
    return n + 1;
  }
  const ext step = p[n] * d.offset;
  if (std::fabs(ax - step) <= step * NEAR_STEP) return estimate_by_logarithm(ax);
  return ax > step ? n + 1 : n;
}

}  // namespace previous

#define REQUIRE_PREVIOUS_ESTIMATE()
#else
#define REQUIRE_PREVIOUS_ESTIMATE() \
  GTEST_SKIP() << "the reference estimate needs the x87 log10l of the GNU C library"
#endif

// Every double within 1e-12 (relative) of every step, and at least the
// 3000 doubles on either side, subnormals included: the estimate steps at
// the same double as the logarithm did, on both signs.
TEST(ExponentEstimate, StepsWhereTheLogarithmStepped) {
  REQUIRE_PREVIOUS_ESTIMATE();
#if VALKARON_PREVIOUS_ESTIMATE
  std::int64_t checked = 0;
  int mismatches = 0;
  for (std::uint64_t step : ESTIMATE_STEPS) {
    const double x = from_bits(step);
    const std::uint64_t relative =
        static_cast<std::uint64_t>((x * 1.0e-12) / (std::nextafter(x, INFINITY) - x));
    const std::uint64_t window = relative > 3000 ? relative : 3000;
    const std::uint64_t first = step > window ? step - window : 1;
    for (std::uint64_t b = first; b <= step + window; ++b) {
      const double v = from_bits(b);
      const std::int32_t want = previous::exponent_estimate(v);
      const std::int32_t got = exponent_estimate(v);
      if (got != want || exponent_estimate(-v) != want) {
        if (++mismatches <= 10) {
          ADD_FAILURE() << std::hexfloat << v << " (bits " << std::hex << b << std::dec
                        << "): estimate " << got << ", previously " << want;
        }
      }
      ++checked;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(checked, 5000000);
#endif
}

// Away from the steps: random doubles over the whole range, the doubles
// nearest every power of ten and their neighbours, and the extremes.
TEST(ExponentEstimate, MatchesThePreviousEstimateEverywhere) {
  REQUIRE_PREVIOUS_ESTIMATE();
#if VALKARON_PREVIOUS_ESTIMATE
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                9.999999999999998,
                                10.0,
                                DBL_MAX,
                                DBL_MIN,
                                from_bits(1),
                                0.1,
                                0.5,
                                0.1000000000000009,
                                from_bits(0x000FFFFFFFFFFFFFULL)};
  for (int m = -324; m <= 308; ++m) {
    double v = std::strtod(("1e" + std::to_string(m)).c_str(), nullptr);
    if (v == 0.0 || !std::isfinite(v)) continue;
    double down = v, up = v;
    for (int k = 0; k < 40; ++k) {
      values.push_back(down);
      values.push_back(up);
      down = std::nextafter(down, 0.0);
      up = std::nextafter(up, INFINITY);
    }
  }
  std::mt19937_64 rng(7);
  for (int i = 0; i < 1000000; ++i) values.push_back(from_bits(rng() & 0xFFEFFFFFFFFFFFFFULL));
  for (double v : values) {
    ASSERT_EQ(exponent_estimate(v), previous::exponent_estimate(v)) << std::hexfloat << v;
  }
#endif
}

}  // namespace
}  // namespace valkaron::edit
