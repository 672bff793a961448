// Timings of the software extended type against the x87 long double: each
// operation over a spread of ordinary operands, the conversions every store
// makes, and a polynomial that mixes them as the model's procedures do.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "xfloat/soft.h"

namespace {

using valkaron::xfloat::soft_ext;

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define HAVE_X87_LONG_DOUBLE 1
#else
#define HAVE_X87_LONG_DOUBLE 0
#endif

constexpr int SPREAD = 64;

// Operands of both signs between about 1/3 and 6, read from an array the
// compiler must assume changed.
template <typename T>
void fill(T (&a)[SPREAD]) {
  for (int i = 0; i < SPREAD; ++i) {
    a[i] = T(1.0 + i / 16.0) * T((i % 3) == 0 ? -1.0 / 3.0 : 1.5);
  }
  benchmark::DoNotOptimize(a);
}

template <typename T, typename F>
void Binary(benchmark::State& state, F f) {
  T a[SPREAD];
  fill(a);
  int i = 0;
  for (auto _ : state) {
    const T r = f(a[i], a[(i + 1) % SPREAD]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % SPREAD;
  }
}

template <typename T>
T sqrt_of(T x);
template <>
soft_ext sqrt_of(soft_ext x) {
  return valkaron::xfloat::soft_sqrt(valkaron::xfloat::soft_fabs(x));
}
#if HAVE_X87_LONG_DOUBLE
template <>
long double sqrt_of(long double x) {
  return __builtin_sqrtl(__builtin_fabsl(x));
}
#endif

template <typename T>
void Add(benchmark::State& state) {
  Binary<T>(state, [](T x, T y) { return x + y; });
}
template <typename T>
void Mul(benchmark::State& state) {
  Binary<T>(state, [](T x, T y) { return x * y; });
}
template <typename T>
void Div(benchmark::State& state) {
  Binary<T>(state, [](T x, T y) { return x / y; });
}
template <typename T>
void Sqrt(benchmark::State& state) {
  Binary<T>(state, [](T x, T) { return sqrt_of(x); });
}

// double -> extended -> double around one multiplication, as at a store.
template <typename T>
void RoundTrip(benchmark::State& state) {
  double a[SPREAD];
  fill(a);
  int i = 0;
  for (auto _ : state) {
    const double r = static_cast<double>(T(a[i]) * a[(i + 1) % SPREAD]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % SPREAD;
  }
}

// Horner's rule for a degree-12 polynomial with double coefficients, a
// dependent chain of multiplications and additions.
template <typename T>
void Horner(benchmark::State& state) {
  double a[SPREAD];
  fill(a);
  int i = 0;
  for (auto _ : state) {
    const double x = a[i];
    T p = 1.0 / 13;
    for (int k = 12; k >= 1; --k) p = p * x + 1.0 / k;
    const double r = static_cast<double>(p);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % SPREAD;
  }
}

BENCHMARK(Add<soft_ext>);
BENCHMARK(Mul<soft_ext>);
BENCHMARK(Div<soft_ext>);
BENCHMARK(Sqrt<soft_ext>);
BENCHMARK(RoundTrip<soft_ext>);
BENCHMARK(Horner<soft_ext>);
#if HAVE_X87_LONG_DOUBLE
BENCHMARK(Add<long double>);
BENCHMARK(Mul<long double>);
BENCHMARK(Div<long double>);
BENCHMARK(Sqrt<long double>);
BENCHMARK(RoundTrip<long double>);
BENCHMARK(Horner<long double>);
#endif

}  // namespace

BENCHMARK_MAIN();
