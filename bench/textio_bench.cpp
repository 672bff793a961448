// Text I/O edit functions against the libraries, one value per iteration,
// cycling through 4,096 values of mixed magnitude and sign so that no
// branch predictor learns them:
//   the free-format real field       against std::to_chars (scientific, 15
//                                    significant digits) and snprintf
//   reading a free-format real field against std::from_chars and strtod,
//                                    on a mix of 1 to 17 digits and on
//                                    fields of 15 significant digits
// For a run with medians:
//   textio_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "textio/numbers/numbers.h"

namespace {

using namespace valkaron;

constexpr std::size_t kCount = 4096;  // a power of two

std::uint64_t next_random(std::uint64_t* state) {
  std::uint64_t z = (*state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Fields as a user types them, each followed by a blank: 1 to 17 digits,
// half of them negative, a point in most, an exponent in half of them with
// any of the letters e, E, d and D and an optional sign.
std::vector<std::string> make_fields() {
  std::uint64_t state = 12;
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < kCount; ++i) {
    std::string f;
    if (next_random(&state) & 1) f += '-';
    const int digits = 1 + static_cast<int>(next_random(&state) % 17);
    const int point =
        (next_random(&state) % 4 == 0)
            ? -1
            : static_cast<int>(next_random(&state) % static_cast<unsigned>(digits + 1));
    for (int k = 0; k < digits; ++k) {
      if (k == point) f += '.';
      f += static_cast<char>('0' + next_random(&state) % 10);
    }
    if (point == digits) f += '.';
    if (next_random(&state) & 1) {
      f += "eEdD"[next_random(&state) % 4];
      const std::uint64_t sign = next_random(&state) % 3;
      if (sign == 1) f += '-';
      if (sign == 2) f += '+';
      f += std::to_string(next_random(&state) % 40);
    }
    fields.push_back(f + ' ');
  }
  return fields;
}

const std::vector<std::string>& fields() {
  static const std::vector<std::string> all = make_fields();
  return all;
}

// Fields of 15 significant digits as the program prints them and a
// learner pastes them back ("-2.99999998395320", "0.746838059573207D-003"):
// the real field from its first character on (a short one keeps the
// blanks that follow it), of values with 53 random significand bits
// between 1e-4 and 1e4, half of them negative, each followed by a blank.
std::vector<std::string> make_printed_fields() {
  std::uint64_t state = 56;
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < kCount; ++i) {
    const std::uint64_t r = next_random(&state);
    const double unit = 1.0 + static_cast<double>(r >> 11) * 0x1p-53;
    const int decade = static_cast<int>(next_random(&state) % 9) - 4;
    double x = unit * std::pow(10.0, decade);
    if (r & 1) x = -x;
    char out[edit::REAL8_WIDTH];
    edit::format_real8(x, out);
    std::string f(out, sizeof out);
    fields.push_back(f.substr(f.find_first_not_of(' ')) + ' ');
  }
  return fields;
}

const std::vector<std::string>& printed_fields() {
  static const std::vector<std::string> all = make_printed_fields();
  return all;
}

// Fields for the C library: E for D and without the blank.
std::vector<std::string> for_library(const std::vector<std::string>& ours) {
  std::vector<std::string> out;
  for (std::string f : ours) {
    for (char& c : f)
      if (c == 'D' || c == 'd') c = 'E';
    f.pop_back();
    out.push_back(f);
  }
  return out;
}

// The mixed fields for the C library.
const std::vector<std::string>& library_fields() {
  static const std::vector<std::string> all = for_library(fields());
  return all;
}

const std::vector<std::string>& library_printed_fields() {
  static const std::vector<std::string> all = for_library(printed_fields());
  return all;
}

// Values to print: a quarter read from the fields above (short decimals), a
// half with 53 random significand bits between 1e-20 and 1e20, and a
// quarter with random bits anywhere in the double range (subnormals, the
// largest values).
const std::vector<double>& values() {
  static const std::vector<double> all = [] {
    std::uint64_t state = 34;
    std::vector<double> out;
    for (std::size_t i = 0; i < kCount; ++i) {
      const std::uint64_t r = next_random(&state);
      double x;
      if (i % 4 == 0) {
        x = std::strtod(library_fields()[i].c_str(), nullptr);
      } else if (i % 4 == 3) {
        std::uint64_t bits = r & 0xFFEFFFFFFFFFFFFFULL;  // finite
        std::memcpy(&x, &bits, sizeof x);
      } else {
        const double unit = 1.0 + static_cast<double>(r >> 11) * 0x1p-53;
        const int decade = static_cast<int>(next_random(&state) % 41) - 20;
        x = unit * std::pow(10.0, decade);
        if (r & 1) x = -x;
      }
      out.push_back(x);
    }
    return out;
  }();
  return all;
}

void BM_format_real8(benchmark::State& state) {
  const std::vector<double>& v = values();
  char out[edit::REAL8_WIDTH];
  std::size_t i = 0;
  for (auto _ : state) {
    edit::format_real8(v[i], out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
    i = (i + 1) & (kCount - 1);
  }
}
BENCHMARK(BM_format_real8);

// 15 significant digits, as in the real field.
void BM_to_chars_scientific_14(benchmark::State& state) {
  const std::vector<double>& v = values();
  char out[64];
  std::size_t i = 0;
  for (auto _ : state) {
    const std::to_chars_result r =
        std::to_chars(out, out + sizeof out, v[i], std::chars_format::scientific, 14);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
    i = (i + 1) & (kCount - 1);
  }
}
BENCHMARK(BM_to_chars_scientific_14);

void BM_snprintf_25_15E(benchmark::State& state) {
  const std::vector<double>& v = values();
  char out[64];
  std::size_t i = 0;
  for (auto _ : state) {
    std::snprintf(out, sizeof out, "%25.15E", v[i]);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
    i = (i + 1) & (kCount - 1);
  }
}
BENCHMARK(BM_snprintf_25_15E);

// A field and its separator, as the input statement hands them over.
double scan(const char* text, std::int32_t length) {
  edit::RealScan s;
  edit::scan_start(&s, text[0] >= '0' && text[0] <= '9');
  std::int32_t fed;
  edit::scan_chars(&s, text, length, &fed);
  return edit::scan_value(&s);
}

void scan_fields(benchmark::State& state, const std::vector<std::string>& all) {
  std::vector<const char*> text;
  std::vector<std::int32_t> length;
  for (const std::string& f : all) {
    text.push_back(f.c_str());
    length.push_back(static_cast<std::int32_t>(f.size()));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scan(text[i], length[i]));
    i = (i + 1) & (kCount - 1);
  }
}

void from_chars_fields(benchmark::State& state, const std::vector<std::string>& all) {
  std::vector<const char*> first, last;
  for (const std::string& f : all) {
    first.push_back(f.c_str());
    last.push_back(f.c_str() + f.size());
  }
  std::size_t i = 0;
  for (auto _ : state) {
    double v;
    const std::from_chars_result r = std::from_chars(first[i], last[i], v);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::DoNotOptimize(v);
    i = (i + 1) & (kCount - 1);
  }
}

void BM_scan_real(benchmark::State& state) {
  scan_fields(state, fields());
}
BENCHMARK(BM_scan_real);

void BM_from_chars(benchmark::State& state) {
  from_chars_fields(state, library_fields());
}
BENCHMARK(BM_from_chars);

void BM_scan_real_15_digits(benchmark::State& state) {
  scan_fields(state, printed_fields());
}
BENCHMARK(BM_scan_real_15_digits);

void BM_from_chars_15_digits(benchmark::State& state) {
  from_chars_fields(state, library_printed_fields());
}
BENCHMARK(BM_from_chars_15_digits);

void BM_strtod(benchmark::State& state) {
  std::vector<const char*> text;
  for (const std::string& f : library_fields()) text.push_back(f.c_str());
  std::size_t i = 0;
  for (auto _ : state) {
    char* end = nullptr;
    benchmark::DoNotOptimize(std::strtod(text[i], &end));
    benchmark::DoNotOptimize(end);
    i = (i + 1) & (kCount - 1);
  }
}
BENCHMARK(BM_strtod);

}  // namespace

BENCHMARK_MAIN();
