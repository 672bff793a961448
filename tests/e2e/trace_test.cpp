// --trace FILE as a user meets it: the session, its exit status and the
// coordinates file are what they are without the option; FILE holds a row
// for every start value and iterate of every method of every pass, the same
// bytes on every build; its failures are told on the standard error and
// never change the run.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/transcript.h"

namespace valkaron::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view HEADER = "stage,pass,method,step,x,fx\n";

RunOptions tracing(std::vector<std::string> arguments, long long file_size_limit = -1) {
  return {.cwd = {}, .terminal = false, .file_size_limit = file_size_limit,
          .arguments = std::move(arguments)};
}

// FNV-1a, 64 bits: a fingerprint of the whole trace of the scripted run.
std::uint64_t fingerprint(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

struct Row {
  int stage;
  int pass;
  std::string method;
  long step;
  std::string x;
  std::string fx;
};

std::vector<Row> rows_of(const std::string& trace) {
  std::vector<Row> rows;
  std::istringstream in(trace.substr(HEADER.size()));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string stage, pass, method, step, x, fx;
    std::getline(fields, stage, ',');
    std::getline(fields, pass, ',');
    std::getline(fields, method, ',');
    std::getline(fields, step, ',');
    std::getline(fields, x, ',');
    std::getline(fields, fx, ',');
    rows.push_back({std::stoi(stage), std::stoi(pass), method, std::stol(step), x, fx});
  }
  return rows;
}

// Each pass holds its three methods in the order they run, each with its
// start values (two for the interval methods) and then steps 1, 2, ...
void expect_well_formed(const std::vector<Row>& rows) {
  const char* third[] = {"householder", "poly1", "schroder", "halley", "secant", "poly5", "poly4"};
  std::size_t i = 0;
  while (i < rows.size()) {
    const int stage = rows[i].stage, pass = rows[i].pass;
    ASSERT_TRUE(stage >= 1 && stage <= 7) << "row " << i;
    for (const std::string& method : {std::string("newton"), std::string("bisection"),
                                     std::string(third[stage - 1])}) {
      const long starts = method == "bisection" || method == "secant" ? 2 : 1;
      long step = 0, seen_starts = 0;
      ASSERT_LT(i, rows.size());
      ASSERT_EQ(rows[i].method, method) << "stage " << stage << " pass " << pass << " row " << i;
      for (; i < rows.size() && rows[i].stage == stage && rows[i].pass == pass && rows[i].method == method;
           ++i) {
        if (rows[i].step == 0) {
          ++seen_starts;
          ASSERT_EQ(step, 0) << "row " << i;
        } else {
          ASSERT_EQ(rows[i].step, ++step) << "row " << i;
        }
      }
      EXPECT_EQ(seen_starts, starts) << method << ", stage " << stage;
    }
  }
}

// A number as this machine's C++ library writes the shortest decimal that
// reads back to the same double.
std::string library_shortest(const std::string& text) {
  const double x = std::strtod(text.c_str(), nullptr);
  char out[64];
  const auto r = std::to_chars(out, out + sizeof out, x);
  return std::string(out, r.ptr);
}

TEST(Trace, ScriptedRunIsUnchangedAndItsTraceIsComplete) {
  Sandbox sandbox;
  const RunResult run = run_piped(sandbox, read_data("full_run.in"), tracing({"--trace", "trace.csv"}));
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output, read_data("full_run.out"));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(read_file(sandbox.coords_file()), read_data("full_run_coords.dat"));

  const std::string trace = read_file(sandbox.root() / "trace.csv");
  ASSERT_TRUE(trace.starts_with(HEADER));
  EXPECT_EQ(trace.find('\r'), std::string::npos);
  const std::vector<Row> rows = rows_of(trace);
  expect_well_formed(rows);
  // Stage 1 from -3.0: Newton's method flips between two doubles until its
  // limit (1002 updates), the bisection makes 1001 midpoints, Householder's
  // method runs to its limit too.
  std::size_t newton = 0, bisection = 0, householder = 0;
  for (const Row& r : rows) {
    if (r.stage != 1) continue;
    newton += r.method == "newton";
    bisection += r.method == "bisection";
    householder += r.method == "householder";
  }
  EXPECT_EQ(newton, 1 + 1002u);
  EXPECT_EQ(bisection, 2 + 1001u);
  EXPECT_EQ(householder, 1 + 1002u);
  for (const Row& r : rows) {
    for (const std::string& number : {r.x, r.fx})
      if (number != "nan") {
        ASSERT_EQ(number, library_shortest(number));
      }
  }
  EXPECT_EQ(rows.front().x, "-3");
  EXPECT_EQ(rows.front().fx, "-3.2178477053325146e-08");
  EXPECT_EQ(rows[1].x, "-2.999999983953199");
  // Every build writes the same bytes.
  EXPECT_EQ(trace.size(), 369763u);
  EXPECT_EQ(fingerprint(trace), 0xb7616ce67eab1ec7ULL) << std::hex << fingerprint(trace);
}

TEST(Trace, FailureReportKeepsTheCompletePassesAndTheStatus) {
  // Stage 1 accepts; the interval of stage 2 is not a number.
  const std::string input = "-3.5 -2.5\r\n-3.0\r\nabc\r\n\r\n";
  Sandbox plain_box;
  const RunResult plain = run_piped(plain_box, input);
  Sandbox sandbox;
  const RunResult run = run_piped(sandbox, input, tracing({"--trace", "trace.csv"}));
  EXPECT_EQ(run.exit_status, 4);
  EXPECT_EQ(plain.exit_status, 4);
  EXPECT_EQ(run.output, plain.output);
  const std::string trace = read_file(sandbox.root() / "trace.csv");
  ASSERT_TRUE(trace.starts_with(HEADER));
  const std::vector<Row> rows = rows_of(trace);
  expect_well_formed(rows);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().stage, 1);
  EXPECT_EQ(rows.back().method, "householder");
}

TEST(Trace, WithoutAFileNameTheUsageAndStatusTwo) {
  Sandbox sandbox;
  const RunResult run = run_piped(sandbox, "", tracing({"--trace"}));
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(without_cr(run.errors).starts_with("Usage: valkaron")) << run.errors;
  EXPECT_FALSE(fs::exists(sandbox.coords_file()));
}

TEST(Trace, AFileThatCannotBeCreatedStopsBeforeTheBanner) {
  Sandbox sandbox;
  const RunResult run = run_piped(sandbox, read_data("full_run.in"),
                                  tracing({"--trace", "no-such-folder/trace.csv"}));
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.output, "");
  const std::string errors = without_cr(run.errors);
  EXPECT_EQ(count(errors, "\n"), 1u) << errors;
  EXPECT_EQ(count(errors, "no-such-folder/trace.csv"), 1u) << errors;
  EXPECT_FALSE(fs::exists(sandbox.coords_file()));
}

// The coordinates file named as the trace file, however the name reaches
// it: refused before the banner with one line and status 2, the file as it
// was (an earlier run's, or none). Created, the trace file would have
// replaced it, and the run could not have opened it.
TEST(Trace, TheCoordinatesFileIsRefusedAsTheTraceFile) {
  Sandbox sandbox;
  const fs::path coords = sandbox.coords_file();
  std::vector<std::string> names = {"c:\\temp\\coords.dat", "C:/TEMP/coords.dat"};
  // The system's own names for it, where the run and this test share the
  // file system's names (under Wine the program's name is the place).
  if (mode().name != "wine") {
    names.push_back(coords.string());
    names.push_back((coords.parent_path() / "." / "coords.dat").string());
    fs::create_directories(coords.parent_path() / "elsewhere");
    names.push_back((coords.parent_path() / "elsewhere" / ".." / "coords.dat").string());
    fs::create_directory_symlink(coords.parent_path(), sandbox.root() / "temp-link");
    names.push_back((sandbox.root() / "temp-link" / "coords.dat").string());
  }
  for (const bool earlier : {true, false}) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name + (earlier ? ", with an earlier file" : ", with none"));
      if (earlier) {
        std::ofstream(coords, std::ios::binary) << "an earlier file\r\n";
      } else {
        fs::remove(coords);
      }
      const RunResult run = run_piped(sandbox, read_data("full_run.in"), tracing({"--trace", name}));
      EXPECT_EQ(run.exit_status, 2);
      EXPECT_EQ(run.output, "");
      const std::string errors = without_cr(run.errors);
      EXPECT_EQ(count(errors, "\n"), 1u) << errors;
      EXPECT_EQ(count(errors, "coordinates file"), 1u) << errors;
      if (earlier) {
        EXPECT_EQ(read_file(coords), "an earlier file\r\n");
      } else {
        EXPECT_FALSE(fs::exists(coords));
      }
    }
  }
  // A link to the file itself, where it exists: the same file.
  if (mode().name != "wine") {
    std::ofstream(coords, std::ios::binary) << "an earlier file\r\n";
    fs::create_symlink(coords, sandbox.root() / "coords-link.dat");
    const RunResult run = run_piped(sandbox, read_data("full_run.in"),
                                    tracing({"--trace", (sandbox.root() / "coords-link.dat").string()}));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(read_file(coords), "an earlier file\r\n");
  }
  // A file of the same name in another folder is a trace file like any other.
  const fs::path other = sandbox.root() / "other";
  fs::create_directories(other);
  RunOptions options = tracing({"--trace", "coords.dat"});
  options.cwd = other;
  const RunResult run = run_piped(sandbox, read_data("full_run.in"), options);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(read_file(coords), read_data("full_run_coords.dat"));
  EXPECT_TRUE(read_file(other / "coords.dat").starts_with(HEADER));
}

TEST(Trace, AFailingWriteIsToldOnceAndTheRunGoesOn) {
  if (mode().name != "linux") GTEST_SKIP() << "the file-size limit binds the program itself only natively";
  // Room for the coordinates file, not for the first pass's rows.
  Sandbox sandbox;
  const RunResult run =
      run_piped(sandbox, read_data("full_run.in"), tracing({"--trace", "trace.csv"}, 20000));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, read_data("full_run.out"));
  EXPECT_EQ(read_file(sandbox.coords_file()), read_data("full_run_coords.dat"));
  const std::string errors = without_cr(run.errors);
  EXPECT_EQ(count(errors, "\n"), 1u) << errors;
  EXPECT_EQ(count(errors, "trace.csv"), 1u) << errors;
}

}  // namespace
}  // namespace valkaron::e2e
