// Failure reports as a run shows them: each failure runs in a child process
// whose standard output, current directory and PATH the test controls; the
// output bytes and the exit status are checked exactly.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/report/child.h"
#include "tests/report/process_fixture.h"
#include "textio/textio.h"

namespace valkaron::testing_support {
namespace {

// The long form of the failed opening with the project's own texts.
const std::string OPENING_LONG_FORM =
    "The file cannot be opened or created: check that its folder exists and is\r\n"
    " writable (error 137 in file I/O), FILE=/nonexistent-valkaron/coords.dat,\r\n"
    " UNIT=3"
    ".\r\n In statement 25 of marlowSEEK.cpp"
    "\r\n in procedure OPENCOORDS\r\n called from VALKARON.\r\n" +
    PAUSE;

TEST_F(ReportProcess, ShortFormWithoutErrorFile) {
  const ChildResult r = run_child(setup(), [] {
    ProcedureScope main_program("VALKARON");
    fail_opening();
  });
  EXPECT_EQ(r.output, "Cannot open error file \"MSGRT.EER\", error # 137\r\nVALKARON.\r\n" + PAUSE);
  EXPECT_EQ(r.exit_status, 4);
}

TEST_F(ReportProcess, LongFormFromTheCurrentDirectory) {
  write_file(cwd_ + "/MSGRT.EER", generated_file());
  const ChildResult r = run_child(setup(), main_program_fails_opening);
  EXPECT_EQ(r.output, OPENING_LONG_FORM);
  EXPECT_EQ(r.exit_status, 4);
}

TEST_F(ReportProcess, IncompatibleHeader) {
  std::string file = generated_file();
  file[7] = '2';  // "#msgrt 2.00"
  write_file(cwd_ + "/MSGRT.EER", file);
  const ChildResult r = run_child(setup(), main_program_fails_opening);
  EXPECT_EQ(r.output,
            "Incompatible error file \"MSGRT.EER\", error # 137\r\nOPENCOORDS\r\nVALKARON.\r\n" +
                PAUSE);
  EXPECT_EQ(r.exit_status, 4);
}

TEST_F(ReportProcess, MissingErrorText) {
  // The file ends before the message of failure 136 and the fixed texts.
  write_file(cwd_ + "/MSGRT.EER", generated_file().substr(0, 136 * 152));
  const ChildResult r = run_child(setup(), main_program_fails_opening);
  EXPECT_EQ(r.output,
            "Missing error text, error # 137\r\nOPENCOORDS\r\nVALKARON.\r\n" + PAUSE);
  EXPECT_EQ(r.exit_status, 4);
}

TEST_F(ReportProcess, EndOfInputShowsUnitAndRecord) {
  write_file(cwd_ + "/MSGRT.EER", generated_file());
  const ChildResult r = run_child(setup(), [] {
    ProcedureScope main_program("VALKARON");
    double low = 0.0, high = 0.0;
    mark_statement(130, "marlowSEEK.cpp");
    int status = read_begin(UNIT_STDIN);
    if (status == 0) status = read_real8(&low, 1);
    if (status == 0) status = read_real8(&high, 1);
    const int end = read_end();
    check_status(status != 0 ? status : end);
  });
  EXPECT_EQ(r.output,
            "The input ended before VALKARON had every value it asked for (error 94 in file\r\n"
            " I/O), FILE=STDIN, UNIT=* RECORD=1, column 0"
            ".\r\n In statement 130 of marlowSEEK.cpp"
            "\r\n in procedure VALKARON.\r\n" +
                PAUSE);
  EXPECT_EQ(r.exit_status, 4);
}

TEST_F(ReportProcess, SubscriptFailure) {
  write_file(cwd_ + "/MSGRT.EER", generated_file());
  const ChildResult r = run_child(setup(), [] {
    ProcedureScope main_program("VALKARON");
    subscript_failure(77, "marlowSEEK.cpp");
  });
  EXPECT_EQ(r.output,
            "A subscript is out of range: an array element outside its bounds was used\r\n"
            " (error 16)"
            ".\r\n In statement 77 of marlowSEEK.cpp"
            "\r\n in procedure VALKARON.\r\n" +
                PAUSE);
  EXPECT_EQ(r.exit_status, 4);
}

TEST_F(ReportProcess, OpenConsoleLineIsEndedBeforeTheReport) {
  const ChildResult r = run_child(setup(), [] {
    ProcedureScope main_program("VALKARON");
    mark_statement(10, "marlowSEEK.cpp");
    int status = write_begin(UNIT_STDOUT);
    if (status == 0) status = write_text("Hello", 5, 1);
    const int end = write_end();
    check_status(status != 0 ? status : end);
    subscript_failure(11, "marlowSEEK.cpp");
  });
  EXPECT_EQ(r.output, "\r\nHello\r\nCannot open error file \"MSGRT.EER\", error # 16\r\nVALKARON.\r\n" +
                          PAUSE);
  EXPECT_EQ(r.exit_status, 4);
}

TEST_F(ReportProcess, UnknownEscapeEndsTheRunAtOnce) {
  std::string file = generated_file();
  const std::string bad = "Bad %x escape";
  file.replace(136 * 152, bad.size() + 1, bad + '\0');
  write_file(cwd_ + "/MSGRT.EER", file);
  const ChildResult r = run_child(setup(), main_program_fails_opening);
  EXPECT_EQ(r.output, "Error # ");
  EXPECT_EQ(r.exit_status, 4);
}

TEST_F(ReportProcess, RecordBytesPassUnchanged) {
  // Line ends inside a record are bytes like any other: the record is not
  // read as text.
  std::string file = generated_file();
  const std::string text = "Cannot\nopen\r";
  file.replace(136 * 152, text.size() + 1, text + '\0');
  write_file(cwd_ + "/MSGRT.EER", file);
  const ChildResult r = run_child(setup(), main_program_fails_opening);
  EXPECT_EQ(r.output,
            "Cannot\nopen\r (error 137 in file I/O), FILE=/nonexistent-valkaron/coords.dat,\r\n"
            " UNIT=3"
            ".\r\n In statement 25 of marlowSEEK.cpp"
            "\r\n in procedure OPENCOORDS\r\n called from VALKARON.\r\n" +
                PAUSE);
  EXPECT_EQ(r.exit_status, 4);
}

// Where the file lies and how PATH names its folder.
struct Placement {
  const char* what;
  const char* file_name;  // in the PATH folder, or in the current one
  bool in_current_directory;
  int padding;           // the PATH folder is made this long (0: as it is)
  // "%" stands for the PATH folder, "#" for a folder name of 5000
  // characters; nullptr: no PATH.
  const char* path_format;
  bool found;
};

const Placement PLACEMENTS[] = {
    {"lower-case name in the current directory", "msgrt.eer", true, 0, "%", true},
    {"PATH folder after a missing one", "msgrt.eer", false, 0, "/nonexistent-valkaron;%", true},
    {"upper-case name in a PATH folder", "MSGRT.EER", false, 0, "%", true},
    {"PATH folder ending in a backslash", "msgrt.eer", false, 0, "%\\", true},
    {"empty entries around the folder", "msgrt.eer", false, 0, ";;%;", true},
    {"after a 5000-character entry", "msgrt.eer", false, 0, "#;%", true},
    {"folder of 1014 characters", "msgrt.eer", false, 1014, "%", true},
    {"folder of 1015 characters is skipped", "msgrt.eer", false, 1015, "%", false},
    {"other name in the folder", "msgrt.txt", false, 0, "%", false},
    {"no PATH at all", "msgrt.eer", false, 0, nullptr, false},
};

// Names the case in test listings.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.what; }

class FileLookup : public ReportProcess, public testing::WithParamInterface<Placement> {};

// Makes a folder below the test's folder whose full name has exactly
// `length` characters, in parts of at most 200 characters.
std::string folder_of_length(const TempDir& dir, int length) {
  const int remaining = length - static_cast<int>(dir.path().size());
  const int parts = (remaining + 200) / 201;  // each part is a slash and 1 to 200 characters
  const int letters = remaining - parts;
  std::string relative;
  for (int i = 0; i < parts; ++i) {
    const int n = letters / parts + (i < letters % parts ? 1 : 0);
    relative += (i ? "/" : "") + std::string(static_cast<std::size_t>(n), 'd');
  }
  return dir.sub(relative);
}

TEST_P(FileLookup, CurrentDirectoryThenPath) {
  const Placement& p = GetParam();
  std::string folder = path_dir_;
  if (p.padding > 0) {
    folder = folder_of_length(dir_, p.padding);
    ASSERT_EQ(static_cast<int>(folder.size()), p.padding);
  }
  write_file((p.in_current_directory ? cwd_ : folder) + "/" + p.file_name, generated_file());

  ChildSetup s = setup();
  if (p.path_format) {
    std::string path;
    for (const char* c = p.path_format; *c; ++c) {
      if (*c == '%')
        path += folder;
      else if (*c == '#')
        path += "/" + std::string(4999, 'x');
      else
        path += *c;
    }
    s.path = path;
  } else {
    s.path.reset();
  }
  const ChildResult r = run_child(s, main_program_fails_opening);
  if (p.found)
    EXPECT_EQ(r.output, OPENING_LONG_FORM) << p.what;
  else
    EXPECT_EQ(r.output, "Cannot open error file \"MSGRT.EER\", error # 137\r\nOPENCOORDS\r\nVALKARON.\r\n" +
                            PAUSE)
        << p.what;
  EXPECT_EQ(r.exit_status, 4);
}

INSTANTIATE_TEST_SUITE_P(Table, FileLookup, testing::ValuesIn(PLACEMENTS));

}  // namespace
}  // namespace valkaron::testing_support
