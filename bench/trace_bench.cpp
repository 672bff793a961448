// The trace file's cost: the shortest round-trip decimal against the C++
// library's std::to_chars on the values a trace holds (iterates near the
// roots, small function values), and the rows of a worst pass: Halley's
// method at its limit of 100,002 updates beside 1,002 Newton updates and
// 1,001 midpoints, formatted (f evaluated at every row) into one buffer.
// For a run with medians:
//   trace_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "finders/finders.h"
#include "main/trace.h"
#include "model/model.h"
#include "textio/textio.h"

namespace {

using namespace valkaron;

constexpr std::size_t kCount = 4096;  // a power of two

// Iterates and function values of real iterations, as a trace has them.
std::vector<double> trace_values() {
  std::vector<double> values;
  double x = 27.0;
  while (values.size() < kCount) {
    x = 0.5 * (x + 1.2686362411795197) + 1e-3 * static_cast<double>(values.size() % 7);
    values.push_back(x);
    values.push_back(LEXF(x));
  }
  values.resize(kCount);
  return values;
}

void BM_format_shortest(benchmark::State& state) {
  const std::vector<double> values = trace_values();
  char out[SHORTEST_LIMIT];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(format_shortest(values[i++ & (kCount - 1)], out));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_format_shortest);

void BM_to_chars_shortest(benchmark::State& state) {
  const std::vector<double> values = trace_values();
  char out[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out, values[i++ & (kCount - 1)]));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_to_chars_shortest);

// A pass as long as a pass can be.
PassTrace worst_pass() {
  PassTrace pass{4, 1, {}};
  const Method methods[] = {Method::Newton, Method::Bisection, Method::Halley};
  const std::size_t counts[] = {1002, 1001, 100002};
  for (int m = 0; m < 3; ++m) {
    MethodTrace& t = pass.methods[m];
    t.method = methods[m];
    t.start[0] = -1.5;
    t.start[1] = -1.0;
    t.start_count = m == 1 ? 2 : 1;
    double x = m == 2 ? 27.0 : -1.4;
    for (std::size_t i = 0; i < counts[m]; ++i) {
      x = x - (x + 1.2686362411795197) * 1e-4;
      t.iterates.push_back(x);
    }
  }
  return pass;
}

void BM_worst_pass_rows(benchmark::State& state) {
  const PassTrace pass = worst_pass();
  std::string csv;
  for (auto _ : state) {
    csv.clear();
    append_trace_rows(pass, csv);
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["rows"] = 1 + 1002 + 2 + 1001 + 1 + 100002;
  state.counters["bytes"] = static_cast<double>(csv.size());
}
BENCHMARK(BM_worst_pass_rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
