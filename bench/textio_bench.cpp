// Text I/O edit functions against the C library: a free-format real field
// against snprintf("%25.15E"), and reading a free-format real against strtod.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "textio/edit.h"

namespace {

using namespace valkaron;

const double kValues[] = {-2.98386049047618,
                          1.004,
                          0.5,
                          -0.5,
                          2.0 / 3.0,
                          123456789.0,
                          0.05,
                          1.0e-20,
                          1.0e15,
                          -1.7e308,
                          3.14159265358979,
                          -0.0625,
                          42.0,
                          0.1000000000000009,
                          7.5e-5,
                          -1234.5678};
constexpr std::size_t kCount = sizeof kValues / sizeof kValues[0];

void BM_format_real8(benchmark::State& state) {
  char out[edit::REAL8_WIDTH];
  std::size_t i = 0;
  for (auto _ : state) {
    edit::format_real8(kValues[i], out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_format_real8);

void BM_snprintf_25_15E(benchmark::State& state) {
  char out[64];
  std::size_t i = 0;
  for (auto _ : state) {
    std::snprintf(out, sizeof out, "%25.15E", kValues[i]);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_snprintf_25_15E);

// Fields as a user types them, each followed by its separator.
const char* const kFields[] = {"-2.98386049047618 ",
                               "1.004 ",
                               "0.5 ",
                               "-3.5 ",
                               "123456789.0 ",
                               "5.0D-2 ",
                               "1e-20 ",
                               "2.5 ",
                               "3.14159265358979 ",
                               "-0.0625 ",
                               "42 ",
                               "0.1000000000000009 ",
                               "7.5e-5 ",
                               "-1234.5678 ",
                               "4 ",
                               "-2.5 "};
constexpr std::size_t kFieldCount = sizeof kFields / sizeof kFields[0];

double scan(const char* text) {
  edit::RealScan s;
  edit::scan_start(&s, text[0] >= '0' && text[0] <= '9');
  while (edit::scan_step(&s, *text) == edit::ScanStep::More) ++text;
  return edit::scan_value(&s);
}

void BM_scan_real(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scan(kFields[i]));
    i = (i + 1) % kFieldCount;
  }
}
BENCHMARK(BM_scan_real);

// strtod knows no D exponent: its fields use E.
void BM_strtod(benchmark::State& state) {
  std::vector<std::string> fields;
  for (const char* f : kFields) {
    std::string s = f;
    for (char& c : s)
      if (c == 'D') c = 'E';
    fields.push_back(s);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    char* end = nullptr;
    benchmark::DoNotOptimize(std::strtod(fields[i].c_str(), &end));
    benchmark::DoNotOptimize(end);
    i = (i + 1) % kFieldCount;
  }
}
BENCHMARK(BM_strtod);

}  // namespace

BENCHMARK_MAIN();
