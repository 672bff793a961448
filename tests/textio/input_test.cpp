// Input statements in a child process: the typed lines of a two-value
// statement followed by a one-value statement, blank lines, end of input,
// failure statuses and their column, CR LF input, terminal input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/textio/child.h"
#include "tests/textio/io_helpers.h"
#include "textio/statements/statements.h"
#include "textio/textio.h"

namespace valkaron::testing_child {
namespace {

// The variables start at these distinct values so that a report shows which ones a statement left
// alone; for example, "two commas" expects low 11 and high 22 after a status of 0.
constexpr double LOW = 11.0, HIGH = 22.0, GUESS = 33.0;  // values before reading

// Hexadecimal floating point prints every bit of the double, so the reports compare values exactly
// with no decimal rounding.
std::string show(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// The bounds statement, then (when it succeeded) the guess statement.
void read_bounds_then_guess() {
  double low = LOW, high = HIGH, guess = GUESS;
  // Each item is read only while the statement still has status 0, but read_end is always called.
  // Its status overwrites the item's status and is the one that gets reported.
  int status = read_begin(5);
  if (status == 0) status = read_real8(&low, 1);
  if (status == 0) status = read_real8(&high, 1);
  status = read_end();
  say("%d %s %s", status, show(low).c_str(), show(high).c_str());
  // On a failure the runtime's failure unit is reported and the guess statement is skipped. The
  // table test cuts the report at "unit" and compares only the first line.
  if (status != 0) {
    const rt::FailureUnit f = rt::failure_unit();
    say("unit %d %d %s record %d column %d", f.present, f.console_unit, f.name, f.record_number,
        f.column);
    return;
  }
  // The guess statement starts on a new record. That is why "extra value dropped" still reads 99:
  // the 7 left on the first record is never seen.
  status = read_begin(5);
  if (status == 0) status = read_real8(&guess, 1);
  status = read_end();
  say("%d %s", status, show(guess).c_str());
}

// Expected outcome of one typed input. The status is the bounds statement's read_end result, and
// guess is only checked when that status is 0.
struct LineCase {
  const char* label;
  const char* typed;
  int status;
  double low, high, guess;
};

// A failing case expects only the bounds line, because the failure unit line is cut off before the
// comparison.
std::string expected_report(const LineCase& c) {
  std::string r = std::to_string(c.status) + " " + show(c.low) + " " + show(c.high) + "\n";
  if (c.status == 0) r += "0 " + show(c.guess) + "\n";
  return r;
}

class TypedLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TypedLines, FillTheVariables) {
  const LineCase& c = GetParam();
  TempDir tmp;
  Plan s;
  s.input = c.typed;
  s.tmpdir = tmp.path;
  const Result r = run(s, read_bounds_then_guess);
  // If no "unit" line exists, find gives npos and substr keeps the whole report.
  const std::string report = r.report.substr(0, r.report.find("unit"));
  EXPECT_EQ(report, expected_report(c)) << c.label;
  EXPECT_EQ(r.exit_status, 0);
}

// Nulls (a comma, a slash, "2*" with nothing after it) leave a variable at its starting value. A
// repeat count fills as many variables as the statement has left, and the rest of the record is
// dropped. A status of -1 means input ended before the statement was complete. Overflow and
// underflow give infinity and zero with status 0, not a failure.
const LineCase kLines[] = {
    {"blank separated", "-3.5 -2.5\n99\n", 0, -3.5, -2.5, 99},
    {"comma separated", "-3.5,-2.5\n99\n", 0, -3.5, -2.5, 99},
    {"second value on the next line", "-3.5\n-2.5\n99\n", 0, -3.5, -2.5, 99},
    {"extra value dropped", "-3.5 -2.5 7\n99\n", 0, -3.5, -2.5, 99},
    {"leading comma", ", -2.5\n99\n", 0, LOW, -2.5, 99},
    {"two commas", ",,\n99\n", 0, LOW, HIGH, 99},
    {"slash", "/\n99\n", 0, LOW, HIGH, 99},
    {"value then slash", "5/ 6\n99\n", 0, 5, HIGH, 99},
    {"one comma then a line", ",\n-2.5\n99\n", 0, LOW, -2.5, 99},
    {"repeat count", "2*1.5\n99\n", 0, 1.5, 1.5, 99},
    {"repeat of nothing", "2*\n99\n", 0, LOW, HIGH, 99},
    {"repeat beyond the statement", "3*7 8\n99\n", 0, 7, 7, 99},
    {"repeat then a value", "1*4 5\n99\n", 0, 4, 5, 99},
    {"repeat count zero", "0*1.5\n99\n", 22653, LOW, HIGH, 0},
    {"exponent letters", "1.5e1 -1.5D1\n99\n", 0, 15, -15, 99},
    {"exponent sign only", "1.5+1 15.\n99\n", 0, 15, 15, 99},
    {"point first and empty exponent", ".5 1.5e\n99\n", 0, 0.5, 1.5, 99},
    {"letters", "abc\n99\n", 22640, LOW, HIGH, 0},
    {"letter after a number", "1.5x\n99\n", 22639, LOW, HIGH, 0},
    {"second value bad", "1 2x\n99\n", 22639, 1, HIGH, 0},
    {"out of range", "1e400 1e-400\n99\n", 0, INFINITY, 0.0, 99},
    {"blank lines skipped", "\n   \n\t\n-1 -2\n\n99\n", 0, -1, -2, 99},
    {"tabs", "\t-1\t-2\t\n99\n", 0, -1, -2, 99},
    {"CR LF lines", "-3.5 -2.5\r\n99\r\n", 0, -3.5, -2.5, 99},
    {"CR LF blank line", "-3.5\r\n\r\n-2.5\r\n99\r\n", 0, -3.5, -2.5, 99},
    {"no input at all", "", -1, LOW, HIGH, 0},
    {"input ends after one value", "1.5\n", -1, 1.5, HIGH, 0},
    {"input ends inside a record", "1.5", -1, 1.5, HIGH, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, TypedLines, ::testing::ValuesIn(kLines));

// The missing final newline does not stop the first statement. Only the second one, finding no
// record, returns -1 and keeps GUESS.
TEST(Input, EndOfInputAfterACompleteStatement) {
  // "1.5 2.5" then the end: the guess statement finds no record at all.
  TempDir tmp;
  Plan s;
  s.input = "1.5 2.5";
  s.tmpdir = tmp.path;
  const Result r = run(s, read_bounds_then_guess);
  EXPECT_EQ(r.report, "0 " + show(1.5) + " " + show(2.5) + "\n-1 " + show(GUESS) + "\n");
}

// Record numbers count input lines and the column points at the failing character; for example,
// "1.5x" fails at column 4, the x. In the last case, records 1 and 2 are used up by the first pair
// of statements, so the second bounds statement meets the end at record 3, column 0.
TEST(Input, FailureKeepsTheRecordAndColumn) {
  const struct {
    const char* typed;
    const char* unit;
  } cases[] = {
      {"1.5x\n", "unit 1 1 STDIN record 1 column 4\n"},
      {"\n  abc\n", "unit 1 1 STDIN record 2 column 3\n"},
      {"\n\n0*4\n", "unit 1 1 STDIN record 3 column 2\n"},
      {"1 2 3\n7 8\n", "unit 1 1 STDIN record 3 column 0\n"},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    Plan s;
    s.input = c.typed;
    s.tmpdir = tmp.path;
    // Two rounds let an end of input that only the second bounds statement meets still produce the
    // failure unit line.
    const Result r = run(s, [] {
      read_bounds_then_guess();
      read_bounds_then_guess();
    });
    // The ASSERT stops this case before substr runs on an absent line.
    const std::size_t at = r.report.find("unit");
    ASSERT_NE(at, std::string::npos) << c.typed << r.report;
    EXPECT_EQ(r.report.substr(at, r.report.find('\n', at) + 1 - at), c.unit) << c.typed;
  }
}

// In each case, every later call of a failed statement returns the same status as the call that
// failed.
TEST(Input, UnitAndSystemFailures) {
  TempDir tmp;
  const struct {
    const char* label;
    In in;
    std::function<void()> body;
    const char* report;
  } cases[] = {
      {"standard input missing", In::Missing,
       [] {
         double v = 0;
         say_codes({read_begin(5), read_real8(&v, 1), read_end()});
       },
       "16520 16520 16520\n"},
      {"reading the console output unit", In::Pipe,
       [] {
         say_codes({read_begin(6), read_end()});
       },
       "18555 18555\n"},
      {"the system read fails", In::Pipe,
       [] {
         // Putting a directory descriptor on descriptor 0 makes read_begin still succeed. The
         // failure shows up only at read_real8, which is where the system read happens.
         const int folder = open("/", O_RDONLY | O_DIRECTORY);
         dup2(folder, 0);
         double v = 0;
         say_codes({read_begin(5), read_real8(&v, 1), read_end()});
       },
       "0 18555 18555\n"},
      {"unit not connected", In::Pipe,
       [] {
         say_codes({read_begin(9), read_end()});
       },
       "138 138\n"},
      {"unit number out of range", In::Pipe,
       [] {
         say_codes({read_begin(-7), read_end()});
       },
       "114 114\n"},
  };
  for (const auto& c : cases) {
    Plan s;
    s.in = c.in;
    s.tmpdir = tmp.path;
    const Result r = run(s, c.body);
    EXPECT_EQ(r.report, c.report) << c.label;
  }
}

// This is a round trip through a file unit. Two reals and a text record are written, the file is
// closed and reopened "OLD", then three statements read it. The real written with 15 digits reads
// back as the identical double, "  1e3 " gives 1000, and the third statement meets the end and
// returns -1.
TEST(Input, ReadsBackAFileUnit) {
  TempDir tmp;
  Plan s;
  s.tmpdir = tmp.path;
  const Result r = run(s, [] {
    say("%d", open_coords());
    say("%d", print(3, {R(-2.98386049047618), R(0.05)}));
    say("%d", print(3, {T("  1e3 ")}));
    say("%d", close_unit(3));
    say("%d", open_coords("OLD"));
    double a = 0, b = 0, c = 0;
    int status = read_begin(3);
    if (status == 0) status = read_real8(&a, 1);
    if (status == 0) status = read_real8(&b, 1);
    say("%d", read_end());
    status = read_begin(3);
    if (status == 0) status = read_real8(&c, 1);
    say("%d %s %s %s", read_end(), show(a).c_str(), show(b).c_str(), show(c).c_str());
    status = read_begin(3);
    if (status == 0) status = read_real8(&c, 1);
    say("%d", read_end());
  });
  // Six zeros come from open, two prints, close, reopen and the first read_end. The next line has
  // the second read_end's 0 and the three values.
  EXPECT_EQ(r.report, "0\n0\n0\n0\n0\n0\n0 " + show(-2.98386049047618) + " " + show(0.05) + " " +
                          show(1000.0) + "\n-1\n");
}

TEST(Input, TerminalLinesTypedOneByOne) {
  TempDir tmp;
  Plan s;
  s.in = In::Terminal;
  s.out = Out::Terminal;
  s.tmpdir = tmp.path;
  // Typed ahead: the terminal hands them over one line per read.
  s.input = "\n-3.5\n-2.5 4\n99\n";
  // The blank line is skipped and the 4 after -2.5 is dropped with its record, so guess takes 99.
  // The expected output shows that reading adds no line break: each record brings its own CRLF,
  // and the stop adds the last one.
  const Result r = run(s, [] {
    say("%d", print(6, {T("Enter the interval:")}));
    read_bounds_then_guess();
    say("%d", print(6, {T("done")}));
    say("%d", stop_run(nullptr, 0));
  });
  EXPECT_EQ(r.report, "0\n0 " + show(-3.5) + " " + show(-2.5) + "\n0 " + show(99.0) + "\n0\n0\n");
  EXPECT_EQ(r.output, "\r\nEnter the interval:\r\ndone\r\n");
}

TEST(Input, TerminalEndOfInput) {
  TempDir tmp;
  Plan s;
  s.in = In::Terminal;
  s.out = Out::Terminal;
  s.tmpdir = tmp.path;
  // Control-D is the terminal's end-of-file character, so the first read returns -1 with low and
  // high unchanged.
  s.input = "\x04";
  const Result r = run(s, read_bounds_then_guess);
  EXPECT_EQ(r.report.substr(0, r.report.find("unit")), "-1 " + show(LOW) + " " + show(HIGH) + "\n");
}

// After a record with the no-advance marker, a typed line has already moved
// the cursor: the next record adds no line break and no blank. Without a
// typed line on the terminal it continues the line after one blank.
TEST(Input, ConsoleInputAfterTheNoAdvanceMarker) {
  const struct {
    In in;
    const char* output;
  } cases[] = {
      {In::Terminal, "\r\nWriting coordinate set  1...Complete!\r\n"},
      {In::Pipe, "\r\nWriting coordinate set  1... Complete!\r\n"},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    Plan s;
    s.in = c.in;
    s.out = Out::Terminal;
    s.tmpdir = tmp.path;
    s.input = "1\n";
    const Result r = run(s, [] {
      // PROGRESS ends with the no-advance marker, and the integer field of width 2 prints 1 as "
      // 1".
      say("%d", print(6, {T("Writing coordinate set "), I(1), T("...")}, &PROGRESS));
      double v = 0;
      say_codes({read_begin(5), read_real8(&v, 1), read_end()});
      say("%d", print(6, {T("Complete!")}));
      say("%d", stop_run(nullptr, 0));
    });
    // The three zeros are read_begin, read_real8 and read_end.
    EXPECT_EQ(r.report, "0\n0 0 0\n0\n0\n");
    EXPECT_EQ(r.output, c.output);
  }
}

}  // namespace
}  // namespace valkaron::testing_child
