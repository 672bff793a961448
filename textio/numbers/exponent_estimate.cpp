// The exponent estimate of the real field, from the table of its steps
// (tools/gen_estimate_table.py computes them by the rule in numbers.h).
// The estimate never decreases as |x| grows, and two of its steps are more
// than a factor of 2 apart, so within one binade [2^q, 2^(q+1)) it takes
// at most two values: the one at the binade's start, or one more from the
// step inside it.
#include <bit>
#include <cstdint>

#include "textio/numbers/numbers.h"
#include "textio/numbers/estimate_table.h"

namespace valkaron::edit {

namespace {

constexpr std::int32_t STEP_COUNT = HIGHEST_ESTIMATE - LOWEST_ESTIMATE;
static_assert(sizeof ESTIMATE_STEPS / sizeof ESTIMATE_STEPS[0] == STEP_COUNT);

// Binade j holds the positive doubles of bit length j + 1 among the
// subnormals (j < 52) and those of biased exponent j - 51 among the normals.
constexpr std::int32_t BINADE_COUNT = 2046 + 52;

constexpr std::int32_t binade_of(std::uint64_t a) {
  const std::int32_t biased = static_cast<std::int32_t>(a >> 52);
  return biased != 0 ? biased + 51 : 63 - std::countl_zero(a);
}

constexpr std::uint64_t binade_start(std::int32_t j) {
  return j < 52 ? 1ULL << j : static_cast<std::uint64_t>(j - 51) << 52;
}

struct Binades {
  std::int16_t estimate[BINADE_COUNT];  // at the binade's start
  // The step to the next estimate, by that estimate's offset from the
  // lowest; past the highest one, a value above every finite double.
  std::uint64_t step[STEP_COUNT + 1];
};

constexpr Binades make_binades() {
  Binades t{};
  std::int32_t next = 0;  // the first step above the binade's start
  for (std::int32_t j = 0; j < BINADE_COUNT; ++j) {
    while (next < STEP_COUNT && ESTIMATE_STEPS[next] <= binade_start(j)) ++next;
    t.estimate[j] = static_cast<std::int16_t>(LOWEST_ESTIMATE + next);
  }
  for (std::int32_t i = 0; i < STEP_COUNT; ++i) t.step[i] = ESTIMATE_STEPS[i];
  t.step[STEP_COUNT] = ~0ULL;
  return t;
}

constexpr bool one_step_per_binade() {
  for (std::int32_t i = 0; i + 1 < STEP_COUNT; ++i) {
    if (binade_of(ESTIMATE_STEPS[i + 1]) <= binade_of(ESTIMATE_STEPS[i])) return false;
  }
  return true;
}
static_assert(one_step_per_binade());

constexpr Binades BINADES = make_binades();

}  // namespace

std::int32_t exponent_estimate(double x) {
  const std::uint64_t a = std::bit_cast<std::uint64_t>(x) & ~(1ULL << 63);
  if (a == 0) return 1;
  const std::int32_t e = BINADES.estimate[binade_of(a)];
  return a >= BINADES.step[e - LOWEST_ESTIMATE] ? e + 1 : e;
}

}  // namespace valkaron::edit
