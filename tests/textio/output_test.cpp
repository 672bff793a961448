// Output statements in a child process: record layout on the console and in
// files, the margin rule, the fixed layout with its no-advance marker,
// carriage control, one system write per console record, failure statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/textio/child.h"
#include "tests/textio/io_helpers.h"
#include "textio/statements/statements.h"
#include "textio/textio.h"

namespace valkaron::testing_child {
namespace {

// Every console record starts with this pair; every file record ends with it.
const std::string CRLF = "\r\n";

// Each test gets its own TempDir. The coordinates file is read back as coords.dat inside it.
class Output : public ::testing::Test {
 protected:
  TempDir tmp;
  Plan plan(Out out) {
    Plan s;
    s.out = out;
    s.tmpdir = tmp.path;
    return s;
  }
};

// The console writes each record's line break before the record, not after it. An empty statement
// writes only the break, and stop_run adds the final CRLF.
TEST_F(Output, ConsoleRecordsBeginWithTheirLineBreakAndStayOpen) {
  const Result r = run(plan(Out::Pipe), [] {
    say("%d", print(6, {T("Newton's Method result:      "), R(-2.98386049047618)}));
    say("%d", print(6, {}));
    say("%d", print(6, {I(1), I(-1)}));
    say("%d", stop_run(nullptr, 0));
  });
  EXPECT_EQ(r.report, "0\n0\n0\n0\n");
  // A real takes a 25-column field: "result:" is followed by the text's 6 blanks and then the
  // field's 3 leading blanks. Integers take 12 columns each.
  EXPECT_EQ(r.output, CRLF + "Newton's Method result:         -2.98386049047618     " + CRLF +
                          CRLF + "           1          -1" + CRLF);
  EXPECT_EQ(r.exit_status, 0);
}

// Nothing goes to the console here, and close_unit writes the file.
TEST_F(Output, FileRecordsEndWithCrLfAndKeepTrailingBlanks) {
  const Result r = run(plan(Out::Pipe), [] {
    say("%d", open_coords());
    say("%d", print(3, {T("x: "), R(0.5)}));
    say("%d", print(3, {}));
    say("%d", print(3, {T("N: "), I(-7)}));
    say("%d", close_unit(3));
  });
  EXPECT_EQ(r.report, "0\n0\n0\n0\n0\n");
  EXPECT_EQ(r.output, "");
  const std::string file = read_file(tmp.path + "/coords.dat");
  EXPECT_EQ(file, "x:    0.500000000000000     " + CRLF + CRLF + "N:           -7" + CRLF);
  // "x: " is 3 columns and the real field is 25, so the first CRLF comes at offset 28; the
  // trailing blanks are not trimmed.
  EXPECT_EQ(file.find(CRLF), 28u);
}

// Items of the given widths, and the lines they land on (item indexes).
struct MarginCase {
  // Item widths, then the expected records as lists of item indexes: first for the console, then
  // for the file.
  const char* label;
  std::vector<int> widths;
  std::vector<std::vector<int>> console_lines;
  std::vector<std::vector<int>> file_lines;
};

class Margin : public Output, public ::testing::WithParamInterface<MarginCase> {};

// Item i is width copies of the letter 'a'+i, so every item can be told apart in the output.
std::string item_text(int index, int width) {
  return std::string(static_cast<std::size_t>(width), static_cast<char>('a' + index));
}

// The same items go to the console and to the file. The two can disagree: in "one then 80" the
// console starts a new record for the 80-wide item, while the file keeps both on one line.
TEST_P(Margin, ItemsThatWouldPassColumn80StartANewRecord) {
  const MarginCase& c = GetParam();
  std::vector<Item> items;
  for (std::size_t i = 0; i < c.widths.size(); ++i)
    items.push_back(T(item_text(static_cast<int>(i), c.widths[i])));
  const Result r = run(plan(Out::Pipe), [&] {
    say("%d", open_coords());
    say("%d", print(6, items));
    say("%d", print(3, items));
    say("%d", stop_run(nullptr, 0));
  });
  EXPECT_EQ(r.report, "0\n0\n0\n0\n");
  std::string console, file;
  // Each expected console line starts with CRLF, and the final CRLF from stop_run is appended
  // below. File lines instead end with CRLF.
  for (const auto& line : c.console_lines) {
    console += CRLF;
    for (int i : line) console += item_text(i, c.widths[static_cast<std::size_t>(i)]);
  }
  for (const auto& line : c.file_lines) {
    for (int i : line) file += item_text(i, c.widths[static_cast<std::size_t>(i)]);
    file += CRLF;
  }
  EXPECT_EQ(r.output, console + CRLF) << c.label;
  EXPECT_EQ(read_file(tmp.path + "/coords.dat"), file) << c.label;
}

// Two items of 40 fill exactly 80 columns and stay together; four of 20 fit and the fifth starts a
// new record. An item wider than 80 is never split and takes a record of its own.
const MarginCase kMarginCases[] = {
    {"three of 30", {30, 30, 30}, {{0, 1}, {2}}, {{0, 1}, {2}}},
    {"exactly 80", {40, 40}, {{0, 1}}, {{0, 1}}},
    {"one then 80", {1, 80}, {{0}, {1}}, {{0, 1}}},
    {"two then 79", {2, 79}, {{0}, {1}}, {{0}, {1}}},
    {"a long first item is never split", {87}, {{0}}, {{0}}},
    {"a long item after another", {5, 87, 3}, {{0}, {1}, {2}}, {{0}, {1}, {2}}},
    {"many short",
     {20, 20, 20, 20, 20, 20, 20, 20, 20},
     {{0, 1, 2, 3}, {4, 5, 6, 7}, {8}},
     {{0, 1, 2, 3}, {4, 5, 6, 7}, {8}}},
};

INSTANTIATE_TEST_SUITE_P(Table, Margin, ::testing::ValuesIn(kMarginCases));

TEST_F(Output, RealsAndIntegersFollowTheMarginRule) {
  const Result r = run(plan(Out::Pipe), [] {
    say("%d", print(6, {R(1.0), R(2.0), R(3.0), R(4.0), I(5)}));
    say("%d", stop_run(nullptr, 0));
  });
  EXPECT_EQ(r.report, "0\n0\n");
  const std::string one = "    1.00000000000000     ", two = "    2.00000000000000     ",
                    three = "    3.00000000000000     ", four = "    4.00000000000000     ";
  // Three 25-column reals fill 75 columns, so a fourth would pass 80 and starts the next record.
  // The 12-column integer then fits after it.
  EXPECT_EQ(r.output, CRLF + one + two + three + CRLF + four + "           5" + CRLF);
}

// With the fixed layout, the leading blank field becomes the console's line break but stays a
// blank in the file. After the no-advance marker, the next console record continues the line after
// one blank, while in the file "Complete!" starts a new line.
TEST_F(Output, ProgressRecordLeavesTheLineOpenForTheNextRecord) {
  const Result r = run(plan(Out::Pipe), [] {
    say("%d", open_coords());
    // Unit 6 first, then unit 3.
    for (int unit : {6, 3}) {
      say("%d", print(unit, {T("Writing coordinate set "), I(1), T("...")}, &PROGRESS));
      say("%d", print(unit, {T("Complete!")}));
    }
    // Set 100 does not fit the field of 2.
    say("%d", print(6, {T("Writing coordinate set "), I(100), T("...")}, &PROGRESS));
    // 100 is too wide for the field of 2, so the field prints as "**".
    say("%d", stop_run(nullptr, 0));
  });
  EXPECT_EQ(r.report, "0\n0\n0\n0\n0\n0\n0\n");
  // The last record carries the marker: the stop adds no line end.
  EXPECT_EQ(r.output, CRLF + "Writing coordinate set  1... Complete!" + CRLF +
                          "Writing coordinate set **...");
  EXPECT_EQ(read_file(tmp.path + "/coords.dat"),
            " Writing coordinate set  1..." + CRLF + "Complete!" + CRLF);
}

// With a fixed layout, the first character of the record is used as carriage control and is not
// printed. "+" gives a bare carriage return, "0" two line breaks, "1" a break and a form feed, and
// "&" nothing. An unlisted character such as "x" acts like a blank.
TEST_F(Output, CarriageControlCharacterOfTheFirstField) {
  const FixedField fields[] = {{FieldKind::Text, 0, 0}};
  const FixedLayout text_only{fields, 1};
  const struct {
    const char* first;
    const char* written;
  } cases[] = {
      {" ", "\r\n"}, {"+", "\r"}, {"0", "\r\n\r\n"}, {"1", "\r\n\f"}, {"&", ""}, {"x", "\r\n"},
  };
  for (const auto& c : cases) {
    const Result r = run(plan(Out::Pipe), [&] {
      say("%d", print(6, {T(std::string(c.first) + "text")}, &text_only));
    });
    EXPECT_EQ(r.report, "0\n") << c.first;
    EXPECT_EQ(r.output, std::string(c.written) + "text") << c.first;
  }
}

// Packets records each system write separately. The 60- and 30-character texts cannot share a
// record, so they become two writes. The last CRLF is stop_run's own write.
TEST_F(Output, EveryConsoleRecordIsOneSystemWrite) {
  const Result r = run(plan(Out::Packets), [] {
    say("%d", print(6, {T("Enter the interval:")}));
    say("%d", print(6, {}));
    say("%d", print(6, {T("x"), R(0.05), I(3)}));
    say("%d", print(6, {T(std::string(60, 'a')), T(std::string(30, 'b'))}));
    say("%d", stop_run(nullptr, 0));
  });
  EXPECT_EQ(r.report, "0\n0\n0\n0\n0\n");
  // The real 0.05 prints in exponent form in its 25 columns, after the one-column "x" and before
  // the 12-column integer.
  const std::vector<std::string> expected = {
      CRLF + "Enter the interval:",
      CRLF,
      CRLF + "x   0.500000000000000D-001           3",
      CRLF + std::string(60, 'a'),
      CRLF + std::string(30, 'b'),
      CRLF,
  };
  EXPECT_EQ(r.packets, expected);
}

TEST_F(Output, FileIsWrittenWhenItsBufferIsFullAndAtClosing) {
  const std::string path = tmp.path + "/coords.dat";
  const Result r = run(plan(Out::Pipe), [&] {
    say("%d", open_coords());
    const std::string record(78, 'r');  // 80 bytes with its line end
    int status = 0;
    // Each record is 80 bytes including its CRLF, so 102 records make 8160 bytes and the file on
    // disk is still empty.
    for (int i = 0; i < 102 && status == 0; ++i) status = print(3, {T(record)});
    say("%d %zu", status, read_file(path).size());  // 8160 bytes, none handed over
    // The 103rd record brings the total to 8240, past 8192, so exactly 8192 bytes are written. The
    // remaining 48 are written by close_unit.
    status = print(3, {T(record)});                 // 8240: the first 8192 go
    say("%d %zu", status, read_file(path).size());
    say("%d", close_unit(3));
  });
  EXPECT_EQ(r.report, "0\n0 0\n0 8192\n0\n");
  std::string expected;
  for (int i = 0; i < 103; ++i) expected += std::string(78, 'r') + CRLF;
  EXPECT_EQ(read_file(path), expected);
}

TEST_F(Output, FailureStatuses) {
  const struct {
    const char* label;
    Out out;
    std::function<void()> body;
    const char* report;
  } cases[] = {
      {"unit number out of range", Out::Pipe,
       [] {
         // Both 40000 and -3 fail with 114, and the next statement works normally.
         say_codes({write_begin(40000), write_end()});
         say_codes({write_begin(-3), write_end()});
         say("%d", print(6, {T("after")}));
       },
       "114 114\n114 114\n0\n"},
      {"statement while another is active", Out::Pipe,
       [] {
         // After the nested begin fails, the item and the end that follow also return 115, and
         // that end closes only the failed statement. The outer statement then accepts "ok" and
         // ends with 0.
         say("%d", write_begin(6));
         say("%d", write_begin(6));
         say("%d", write_text("no", 2, 1));
         say("%d", write_end());
         say("%d", write_text("ok", 2, 1));
         say("%d", write_end());
         say("%d", open_coords());
       },
       "0\n115\n115\n115\n0\n0\n0\n"},
      {"unit not connected", Out::Pipe,
       [] {
         // Once print has ended the statement, a stray item returns 138 again and the stray end
         // returns 0.
         say("%d", print(7, {T("x")}));
         say("%d", write_text("x", 1, 1));
         say("%d", write_end());
       },
       "138\n138\n0\n"},
      {"writing to the console input unit", Out::Pipe,
       [] {
         // Writing to unit 5 and writing to UNIT_CONSOLE_INPUT both fail with 18556.
         say_codes({print(5, {T("x")}), print(UNIT_CONSOLE_INPUT, {T("x")})});
       },
       "18556 18556\n"},
      {"standard output missing", Out::Missing,
       [] {
         say("%d", print(6, {T("x")}));
         const rt::FailureUnit f = rt::failure_unit();
         say("%d %d %s", f.present, f.console_unit, f.name);
       },
       "16520\n1 1 STDOUT\n"},
      {"writing to a closed pipe", Out::ClosedPipe,
       [] {
         // The failure unit names STDOUT with number -1. stop_run also fails, because its final
         // line break goes to the same closed pipe.
         const int status = print(6, {T("lost")});
         const rt::FailureUnit f = rt::failure_unit();
         say("%d %d %d %s %d", status, f.present, f.console_unit, f.name, f.number);
         say("%d", stop_run(nullptr, 0));
       },
       "18556 1 1 STDOUT -1\n18556\n"},
  };
  for (const auto& c : cases) {
    const Result r = run(plan(c.out), c.body);
    EXPECT_EQ(r.report, c.report) << c.label;
    // The process exits with status 0 in every case, even after writing to a closed pipe.
    EXPECT_EQ(r.exit_status, 0) << c.label;
  }
}

// A failed nested begin leaves the active statement's text intact: "ab" and "cd" end up in one
// record.
TEST_F(Output, NestedStatementLeavesTheActiveOneIntact) {
  const Result r = run(plan(Out::Pipe), [] {
    say("%d", write_begin(6));
    say("%d", write_text("ab", 2, 1));
    say_codes({write_begin(6), write_end()});
    say("%d", write_text("cd", 2, 1));
    say("%d", write_end());
  });
  EXPECT_EQ(r.report, "0\n0\n115 115\n0\n0\n");
  // Without stop_run, no final CRLF is written.
  EXPECT_EQ(r.output, CRLF + "abcd");
}

// A terminal gets the same bytes as a pipe: the record's leading CRLF and stop_run's closing one.
TEST_F(Output, TerminalGetsTheSameBytes) {
  Plan s = plan(Out::Terminal);
  s.in = In::Pipe;
  const Result r = run(s, [] {
    say("%d", print(6, {T("Root 1 was found.")}));
    say("%d", stop_run(nullptr, 0));
  });
  EXPECT_EQ(r.report, "0\n0\n");
  EXPECT_EQ(r.output, CRLF + "Root 1 was found." + CRLF);
}

}  // namespace
}  // namespace valkaron::testing_child
