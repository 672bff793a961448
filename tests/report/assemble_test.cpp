// Assembly of the failure report text from an error-text file image: the
// long form with its parts, the escapes, the short forms, the traceback,
// the line breaking of each counting segment and the 256-character cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/report/image.h"
#include "textio/failure/failure.h"

namespace valkaron::report {
namespace {

using testing_support::Image;
using testing_support::MemorySource;

std::string rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Record and column default to 0. The RECORD part still appears with column 0 when the code
// carries the record bit.
rt::FailureUnit file_unit(std::int32_t number, const char* name, std::int32_t record = 0,
                          std::int32_t column = 0) {
  rt::FailureUnit u{};
  u.present = true;
  u.number = number;
  std::strncpy(u.name, name, rt::NAME_CAPACITY);
  u.record_number = record;
  u.column = column;
  return u;
}

// Number -2 together with the console flag prints as "UNIT=*" in place of a number, as the console
// long-form case expects.
rt::FailureUnit console_unit(const char* name, std::int32_t record, std::int32_t column) {
  rt::FailureUnit u = file_unit(-2, name, record, column);
  u.console_unit = true;
  return u;
}

// A failure with its procedures, innermost first.
struct Case {
  // The default code gives record 136's "Cannot open" text of standard_image, with numbers 137 and
  // kind 1, so most long-form cases expect "(numbers 137 K1)".
  std::int32_t code = IOS_OPEN_FAILED;
  rt::FailureUnit unit{};
  std::int32_t statement = 0;
  std::string source_file = "marlowSEEK.cpp";
  std::vector<const char*> procedures{"VALKARON"};
};

struct Result {
  Assembly assembly;
  std::string text;
};

// Fills in a Failure from the case and runs assemble on an image-backed source. The fixed texts
// are read only in the Ready state; other states pass them zeroed, as a missing or incompatible
// file would leave them. Every test that goes through here also checks that the output length
// stays within MESSAGE_CAPACITY. The string and vector pointers placed in f point into c, which
// outlives the call.
Result run(const Case& c, FileState state, const Image& image) {
  MemorySource m(image);
  errtext::FixedTexts texts{};
  if (state == FileState::Ready) errtext::read_fixed_texts(m.source, &texts);
  Failure f{};
  f.code = c.code;
  f.unit = c.unit;
  f.statement = c.statement;
  f.source_file = c.source_file.c_str();
  f.procedures = c.procedures.data();
  f.procedure_count = static_cast<std::int32_t>(c.procedures.size());
  Text out{};
  const Assembly a = assemble(f, state, &m.source, texts, &out);
  EXPECT_LE(out.length, MESSAGE_CAPACITY);
  return {a, std::string(out.bytes, static_cast<std::size_t>(out.length))};
}

// Kind 1 prints as K1 and any other kind as K0. Message 93 has no numbers, so the console case
// shows no "(numbers" part.
Image standard_image() {
  Image image;
  image.fixed_texts()
      .message(136, "Cannot open", 1, {137})
      .message(93, "Input ended")
      .message(15, "Subscript", 0, {16})
      .message(99, "Status", 0, {1, 2, 3, 4});
  return image;
}

// Negative statuses map to codes of their own, for example -1 to 18525, whose failure number is
// 93, the "Input ended" record. Positive statuses pass through unchanged, and -3 stays -3 with
// failure number 253.
TEST(Codes, ReportedCodeAndFailureNumber) {
  const struct {
    std::int32_t status, code, number;
  } cases[] = {
      {-1, 18525, 93},       {-2, 22620, 92},       {15, 15, 15},
      {16520, 16520, 136},   {16483, 16483, 99},    {22653, 22653, 125},
      {114, 114, 114},       {-3, -3, 253},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reported_code(c.status), c.code) << c.status;
    EXPECT_EQ(failure_number(reported_code(c.status)), c.number) << c.status;
  }
}

TEST(LongForm, FileUnitStatementAndTraceback) {
  Case c;
  c.unit = file_unit(3, "c:\\temp\\coords.dat");
  c.statement = 25;
  const Result r = run(c, FileState::Ready, standard_image());
  EXPECT_EQ(r.assembly, Assembly::Complete);
  EXPECT_EQ(r.text,
            "Cannot open (numbers 137 K1), FILE=c:\\temp\\coords.dat, UNIT=3"
            ".\r\n In statement 25 of marlowSEEK.cpp"
            "\r\n in procedure VALKARON.\r\n");
}

TEST(LongForm, ConsoleUnitWithRecordAndColumn) {
  Case c;
  c.code = IOS_EOF_REPORTED;
  c.unit = console_unit("STDIN", 4, 7);
  c.statement = 130;
  const Result r = run(c, FileState::Ready, standard_image());
  EXPECT_EQ(r.text,
            "Input ended, FILE=STDIN, UNIT=* RECORD=4, column 7"
            ".\r\n In statement 130 of marlowSEEK.cpp"
            "\r\n in procedure VALKARON.\r\n");
}

// Statement 0 leaves out the "In statement" segment. The FILE and UNIT part needs both the I/O bit
// in the code and a present unit, and RECORD and column need the record bit as well.
TEST(LongForm, UnitPartOnlyForIoCodesWithAUnit) {
  const struct {
    const char* what;
    std::int32_t code;
    bool unit_present;
    const char* expected;
  } cases[] = {
      {"code without the I/O bit", IOS_SUBSCRIPT, true,
       "Subscript (numbers 16 K0)\r\n in procedure VALKARON.\r\n"},
      {"I/O code without a unit", IOS_OPEN_FAILED, false,
       "Cannot open (numbers 137 K1)\r\n in procedure VALKARON.\r\n"},
      {"I/O code without the record bit", IOS_OPEN_FAILED, true,
       "Cannot open (numbers 137 K1), FILE=data.txt, UNIT=12\r\n in procedure VALKARON.\r\n"},
      {"I/O code with the record bit", IOS_EOF_REPORTED, true,
       "Input ended, FILE=data.txt, UNIT=12 RECORD=9, column 0\r\n in procedure VALKARON.\r\n"},
  };
  for (const auto& k : cases) {
    Case c;
    c.code = k.code;
    if (k.unit_present) c.unit = file_unit(12, "data.txt", 9, 0);
    EXPECT_EQ(run(c, FileState::Ready, standard_image()).text, k.expected) << k.what;
  }
}

// With no procedures there is no traceback, so the period closes the first segment itself.
TEST(LongForm, NumbersJoinedByPointsAndKindText) {
  Case c;
  c.code = IOS_BAD_KEYWORD;
  c.procedures = {};
  EXPECT_EQ(run(c, FileState::Ready, standard_image()).text,
            "Status (numbers 1.2.3.4 K0).\r\n");
}

// Only the first name gets "in procedure"; each later one gets "called from" on its own line, and
// the period follows the outermost.
TEST(Traceback, InnermostFirstWithTheLaterLabel) {
  Case c;
  c.code = IOS_SUBSCRIPT;
  c.procedures = {"CALC", "COORDS", "VALKARON"};
  EXPECT_EQ(run(c, FileState::Ready, standard_image()).text,
            "Subscript (numbers 16 K0)"
            "\r\n in procedure CALC\r\n called from COORDS\r\n called from VALKARON.\r\n");
}

struct EscapeCase {
  const char* message;
  Assembly assembly;
  const char* expected;  // the report's first segment
};

// "%&" writes a literal percent, and the two other listed escapes insert texts. Any other
// character after %, or a % at the very end, gives BadEscape, and then no text is compared.
const EscapeCase ESCAPE_CASES[] = {
    {"a%\x13z", Assembly::Complete, "a<E19>z"},
    {"a%\x14z", Assembly::Complete, "a K0)z"},
    {"100%&", Assembly::Complete, "100%"},
    {"%&%&%\x13", Assembly::Complete, "%%<E19>"},
    {"50%x", Assembly::BadEscape, nullptr},
    {"ends with %", Assembly::BadEscape, nullptr},
    {"%%", Assembly::BadEscape, nullptr},
    {"%\x15", Assembly::BadEscape, nullptr},
};

// Names the case in test listings.
void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::string(c.message));
}

class Escapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escapes, InsertTextsOrEndTheRun) {
  const EscapeCase& e = GetParam();
  Image image = standard_image();
  // The record is zero-filled before the message is written, so the message ends inside the record
  // and no stray bytes show up as numbers or kind; the Hostile test shows what happens without
  // that fill.
  image.put(200, std::string(errtext::RECORD_SIZE, '\0')).put(200, e.message);
  Case c;
  c.code = 200;
  c.procedures = {};
  const Result r = run(c, FileState::Ready, image);
  EXPECT_EQ(r.assembly, e.assembly);
  if (e.expected) {
    EXPECT_EQ(r.text, std::string(e.expected) + ".\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Escapes, testing::ValuesIn(ESCAPE_CASES));

// In every state the short form gives the number 137 and a bare procedure list, and it leaves out
// the file unit and the statement.
TEST(ShortForms, NumberShownAndBareTraceback) {
  Image missing = standard_image();
  missing.truncate(136 * 152);  // record 136 and the fixed texts are gone
  const struct {
    FileState state;
    const Image* image;
    const char* expected;
  } cases[] = {
      {FileState::NotFound, &missing,
       "Cannot open error file \"MSGRT.EER\", error # 137\r\nVALKARON.\r\n"},
      {FileState::Incompatible, &missing,
       "Incompatible error file \"MSGRT.EER\", error # 137\r\nVALKARON.\r\n"},
      {FileState::Ready, &missing, "Missing error text, error # 137\r\nVALKARON.\r\n"},
  };
  for (const auto& k : cases) {
    Case c;
    c.unit = file_unit(3, "c:\\temp\\coords.dat");
    c.statement = 25;
    const Result r = run(c, k.state, *k.image);
    EXPECT_EQ(r.assembly, Assembly::Complete);
    EXPECT_EQ(r.text, k.expected);
  }
}

// An empty image behaves as a missing file, and the end-of-file code is reported as number 94.
TEST(ShortForms, EndOfFileShowsNumber94) {
  Case c;
  c.code = reported_code(IOS_END_OF_FILE);
  EXPECT_EQ(run(c, FileState::NotFound, Image(0)).text,
            "Cannot open error file \"MSGRT.EER\", error # 94\r\nVALKARON.\r\n");
}

// A segment breaks at its last blank before the 80th character, and the continuation starts with a
// blank. The count restarts at each segment's start, so three lines of 81 to 84 characters each
// break once, where a running count would not.
TEST(LineBreaking, EachSegmentCountsFromItsStart) {
  // Each segment is just over 79 characters and breaks once; together
  // they still fit the buffer.
  // Segment 1: 50 + 1 + 30 = 81 characters.
  const std::string message = rep('m', 50) + " " + rep('n', 30);
  Image image = standard_image();
  image.message(70, message);
  Case c;
  c.code = 70;
  c.statement = 12;
  // Segment 2: 3 + 14 + 2 + 4 + 58 = 81 characters, its CR LF included.
  c.source_file = rep('s', 30) + " " + rep('t', 27);
  // Segment 3: 2 + 14 + 4 + 2 + 13 + 46 + 3 = 84 characters.
  const std::string outer = rep('o', 30) + " " + rep('p', 15);
  c.procedures = {"CALC", outer.c_str()};
  const std::string text = run(c, FileState::Ready, image).text;
  EXPECT_EQ(text, rep('m', 50) + "\r\n " + rep('n', 30) +
                      ".\r\n In statement 12 of " + rep('s', 30) + "\r\n " + rep('t', 27) +
                      "\r\n in procedure CALC\r\n called from " + rep('o', 30) + "\r\n " +
                      rep('p', 15) + ".\r\n");
  // 252 stays under the 256 cut, so the test sees every break and not the truncation.
  EXPECT_EQ(text.size(), 252u);
}

// The long file name pushes the text to 290 characters. After the break at " of ", the unbroken
// name is cut at 79 characters per line, the first piece being 78 after its leading blank. The
// result is truncated at 256, so the traceback is lost.
TEST(Buffer, ReportIsCutAt256Characters) {
  Case c;
  c.unit = file_unit(3, "c:\\temp\\coords.dat");
  c.statement = 25;
  c.source_file = rep('f', 200);
  const Result r = run(c, FileState::Ready, standard_image());
  ASSERT_EQ(r.text.size(), 256u);
  // Segment 2 breaks at the blank of " of ", then the name has no blank and
  // is cut at 79; the traceback no longer fits.
  const std::string expected = "Cannot open (numbers 137 K1), FILE=c:\\temp\\coords.dat, UNIT=3" +
                               std::string(".\r\n In statement 25 of") + "\r\n " + rep('f', 78) +
                               "\r\n" + rep('f', 79) + "\r\n" + rep('f', 43);
  // Checks the arithmetic of the expected string, so that the substr really cuts it.
  ASSERT_EQ(expected.size(), 290u);
  EXPECT_EQ(r.text, expected.substr(0, 256));
}

// With no zero byte anywhere in the record, the text and the numbers both come from the 'x' bytes,
// and the assembly still completes.
TEST(Hostile, MessageRecordWithoutZeroBytes) {
  Image image = standard_image();
  image.put(77, rep('x', errtext::RECORD_SIZE));
  Case c;
  c.code = 77;
  c.procedures = {};
  const Result r = run(c, FileState::Ready, image);
  EXPECT_EQ(r.assembly, Assembly::Complete);
  // 147 characters of text, then the numbers 120.120.120.120 with the kind
  // 0 text since the kind byte is not 1; no blank in the first 80, so the
  // first line is cut at 79.
  EXPECT_EQ(r.text, rep('x', 79) + "\r\n" + rep('x', 68) + " (numbers\r\n 120.120.120.120 K0)" +
                        ".\r\n");
}

}  // namespace
}  // namespace valkaron::report
