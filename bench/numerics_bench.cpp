// Timings of the target function, its derivatives, the polynomial
// procedures and the six root finders on the inputs of the root stages: the
// tip interval of each stage and its midpoint as the guess.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "finders/finders.h"
#include "model/model.h"
#include "xmath/natural.h"
#include "xmath/root_check.h"
#include "xmath/xmath.h"
#include "xmath/xmath_paths.h"

namespace {

using namespace valkaron;

struct Stage {
  double low, high;
  double guess() const { return (low + high) / 2; }
};

constexpr Stage stages[7] = {{-3.5, -2.5},   {-2.0, -1.6135}, {-1.6135, -1.3}, {-1.5, -1.0},
                             {0.0, 2.0},     {2.5, 3.1415},   {3.1415, 4.0}};

const Stage& StageOf(const benchmark::State& state) { return stages[state.range(0) - 1]; }

template <double (*F)(double)>
void OneArgument(benchmark::State& state, double x) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(F(x));
  }
}

void BM_LEXF(benchmark::State& state) { OneArgument<LEXF>(state, 1.5); }
void BM_LEXFPRIME(benchmark::State& state) { OneArgument<LEXFPRIME>(state, 1.5); }
void BM_LEXFDOUBLEPRIME(benchmark::State& state) { OneArgument<LEXFDOUBLEPRIME>(state, 1.5); }
BENCHMARK(BM_LEXF);
BENCHMARK(BM_LEXFPRIME);
BENCHMARK(BM_LEXFDOUBLEPRIME);

// Newton's method and bisection run in every stage.
void BM_NEWTONSMETHOD(benchmark::State& state) { OneArgument<NEWTONSMETHOD>(state, StageOf(state).guess()); }
BENCHMARK(BM_NEWTONSMETHOD)->DenseRange(1, 7);

void BM_BISECTIONMETHOD(benchmark::State& state) {
  const Stage& s = StageOf(state);
  std::int32_t maxits = 1000;
  double low = s.low, high = s.high;
  for (auto _ : state) {
    benchmark::DoNotOptimize(maxits);
    benchmark::DoNotOptimize(low);
    benchmark::DoNotOptimize(high);
    benchmark::DoNotOptimize(BISECTIONMETHOD(maxits, low, high));
  }
}
BENCHMARK(BM_BISECTIONMETHOD)->DenseRange(1, 7);

// The third method of each stage.
void BM_HOUSEHOLDERS(benchmark::State& state) { OneArgument<HOUSEHOLDERS>(state, stages[0].guess()); }
void BM_POLY1(benchmark::State& state) { OneArgument<POLY1>(state, stages[1].guess()); }
void BM_SCHRODERS(benchmark::State& state) { OneArgument<SCHRODERS>(state, stages[2].guess()); }
void BM_HALLEYSMETHOD(benchmark::State& state) { OneArgument<HALLEYSMETHOD>(state, stages[3].guess()); }
void BM_SECANTMETHOD(benchmark::State& state) {
  std::int32_t maxits = 1000;
  double low = stages[4].low, high = stages[4].high;
  for (auto _ : state) {
    benchmark::DoNotOptimize(maxits);
    benchmark::DoNotOptimize(low);
    benchmark::DoNotOptimize(high);
    benchmark::DoNotOptimize(SECANTMETHOD(maxits, low, high));
  }
}
void BM_POLY5(benchmark::State& state) { OneArgument<POLY5>(state, stages[5].guess()); }
void BM_POLY4(benchmark::State& state) { OneArgument<POLY4>(state, stages[6].guess()); }
BENCHMARK(BM_HOUSEHOLDERS);
BENCHMARK(BM_POLY1);
BENCHMARK(BM_SCHRODERS);
BENCHMARK(BM_HALLEYSMETHOD);
BENCHMARK(BM_SECANTMETHOD);
BENCHMARK(BM_POLY5);
BENCHMARK(BM_POLY4);

// The slow paths: some 19,000 passes of POLY5, a few hundred Halley steps.
void BM_POLY5_slow(benchmark::State& state) { OneArgument<POLY5>(state, 10.0); }
void BM_HALLEYSMETHOD_slow(benchmark::State& state) { OneArgument<HALLEYSMETHOD>(state, 27.0); }
BENCHMARK(BM_POLY5_slow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HALLEYSMETHOD_slow)->Unit(benchmark::kMicrosecond);

// The built-in exponential and power against the C library's extended ones,
// over the arguments the model meets: exp of -(x*x)*k for x across the
// stages and beyond, and the bases of POLY4 and POLY5 near their fixed point.
constexpr int spread = 64;

// The arguments are read from an array that the compiler must assume
// changed (an asm barrier on the whole array); a barrier on a single double
// local can lose the value with GCC 12 and time a garbage argument.
template <typename F>
void OverArguments(benchmark::State& state, double lo, double hi, F f) {
  double args[spread];
  for (int i = 0; i < spread; ++i) args[i] = lo + (hi - lo) * i / (spread - 1);
  benchmark::DoNotOptimize(args);
  int i = 0;
  double sum = 0;
  for (auto _ : state) {
    const double r = f(args[i]);
    benchmark::DoNotOptimize(r);
    sum += r;
    i = (i + 1) % spread;
  }
  // Shows that the arguments arrived: the mean of the results.
  state.counters["mean"] = sum / static_cast<double>(state.iterations());
}

void BM_xexp(benchmark::State& state) { OverArguments(state, -40.0, 0.0, xexp); }
void BM_xpow_quarter(benchmark::State& state) {
  OverArguments(state, 90.0, 110.0, xpow_quarter);
}
void BM_xpow_fifth(benchmark::State& state) {
  OverArguments(state, 290.0, 320.0, xpow_fifth);
}
BENCHMARK(BM_xexp);
BENCHMARK(BM_xpow_quarter);
BENCHMARK(BM_xpow_fifth);

// The C library's extended exp and pow, where the extended type is the
// hardware's, for comparison.
#if VALKARON_EXT_HARDWARE
void BM_expl(benchmark::State& state) {
  OverArguments(state, -40.0, 0.0, [](double x) { return static_cast<double>(std::exp(static_cast<ext>(x))); });
}
void BM_powl_quarter(benchmark::State& state) {
  OverArguments(state, 90.0, 110.0,
                [](double b) { return static_cast<double>(std::pow(static_cast<ext>(b), static_cast<ext>(0.25))); });
}
void BM_powl_fifth(benchmark::State& state) {
  OverArguments(state, 290.0, 320.0, [](double b) {
    return static_cast<double>(std::pow(static_cast<ext>(b), static_cast<ext>(0.2)));
  });
}
BENCHMARK(BM_expl);
BENCHMARK(BM_powl_quarter);
BENCHMARK(BM_powl_fifth);
#endif

// The slow paths alone, which the calls above take for about one argument
// in 2000.
void BM_exp_slow(benchmark::State& state) { OverArguments(state, -40.0, 0.0, xmath::exp_slow); }
void BM_pow_quarter_slow(benchmark::State& state) {
  OverArguments(state, 90.0, 110.0, xmath::pow_quarter_slow);
}
void BM_pow_fifth_slow(benchmark::State& state) {
  OverArguments(state, 290.0, 320.0, xmath::pow_fifth_slow);
}
BENCHMARK(BM_exp_slow);
BENCHMARK(BM_pow_quarter_slow);
BENCHMARK(BM_pow_fifth_slow);

// The exact fallbacks, at the precision they start from when the slow
// paths' bounds leave a rounding open (which no argument tried so far has
// needed): exp to the decided rounding, and one side of a bound for the
// fifth root (a logarithm and an exponential in ball arithmetic).
void BM_exp_exact(benchmark::State& state) {
  OverArguments(state, -40.0, 0.0, [](double x) { return xmath::exp_exact(x, 256, nullptr); });
}
void BM_fifth_root_side(benchmark::State& state) {
  OverArguments(state, 290.0, 320.0, [](double b) {
    // b = zint 2^-52 2^5 with 290 <= b < 320; the bound 1.5 lies below the
    // root, b^0.2 / 2 >= 1.55.
    const auto zint = static_cast<std::uint64_t>(b * 0x1p47);
    return static_cast<double>(xmath::root_side(xmath::nat(3), -1, 5, zint, b, 256, nullptr));
  });
}
BENCHMARK(BM_exp_exact)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fifth_root_side)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
