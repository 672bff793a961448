// Runs that end with a failure report: exit status 4, the report after the
// console output so far, the pause, and what the coordinates file holds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>

#include "tests/e2e/error_text.h"
#include "tests/e2e/full_disk.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/transcript.h"

namespace valkaron::e2e {
namespace {

namespace fs = std::filesystem;

std::string full_transcript() {
  return read_data("full_run.out");
}

// The first `n` lines of the full script.
std::string first_lines(std::size_t n) {
  std::string script;
  const std::vector<std::string> lines = script_lines(read_data("full_run.in"));
  for (std::size_t i = 0; i < n && i < lines.size(); ++i) script += lines[i] + "\r\n";
  return script;
}

void write_file(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

TEST(MissingTempFolder, StopsBeforeTheBannerWithoutAFile) {
  Sandbox sandbox;
  sandbox.remove_temp_folder();
  const RunResult run = run_piped(sandbox, "\r\n");
  EXPECT_EQ(run.exit_status, 4) << run.errors;
  EXPECT_EQ(run.output, short_report(137) + std::string(PAUSE));
  EXPECT_FALSE(fs::exists(sandbox.coords_file()));
}

// A run that fails while a statement reads: everything up to the prompt the
// statement answers, the open console line ended, the report, the pause.
// The file was replaced at the start and holds nothing.
struct InputFailure {
  const char* what;
  std::size_t script_lines;  // lines of the full script typed first...
  const char* then;          // ...and what follows them
  std::string_view prompt;   // the prompt the failing statement answers...
  std::size_t occurrence;    // ...and which of its occurrences
  int number_shown;
};

void PrintTo(const InputFailure& c, std::ostream* os) {
  *os << c.what;
}

class FailingInput : public ::testing::TestWithParam<InputFailure> {};

TEST_P(FailingInput, EndsWithTheReportAndAnEmptyFile) {
  const InputFailure& c = GetParam();
  Sandbox sandbox;
  write_file(sandbox.coords_file(), "an earlier file\r\n");
  const RunResult run = run_piped(sandbox, first_lines(c.script_lines) + c.then);
  EXPECT_EQ(run.exit_status, 4) << run.errors;
  const std::string before = through(full_transcript(), c.prompt, c.occurrence);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(run.output, before + "\r\n" + short_report(c.number_shown) + std::string(PAUSE));
  ASSERT_TRUE(fs::exists(sandbox.coords_file()));
  EXPECT_EQ(fs::file_size(sandbox.coords_file()), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, FailingInput,
    ::testing::Values(
        InputFailure{"a letter for the lower bound", 0, "abc\r\n", RANGE_PROMPT, 1, 113},
        InputFailure{"a letter for the upper bound", 0, "-3.5 abc\r\n", RANGE_PROMPT, 1, 113},
        InputFailure{"a letter after a number", 0, "-3.5x -2.5\r\n", RANGE_PROMPT, 1, 112},
        InputFailure{"a repeat count of zero", 0, "0*1.5\r\n", RANGE_PROMPT, 1, 126},
        InputFailure{"no input at all", 0, "", RANGE_PROMPT, 1, 94},
        InputFailure{"input ends after one bound", 0, "-3.5\r\n", RANGE_PROMPT, 1, 94},
        InputFailure{"input ends before the guess", 1, "", GUESS_PROMPT, 1, 94},
        InputFailure{"a letter for the guess of stage 4", 7, "x\r\n", GUESS_PROMPT, 4, 113},
        InputFailure{"input ends in stage 7", 13, "", GUESS_PROMPT, 7, 94}),
    [](const ::testing::TestParamInfo<InputFailure>& param_info) {
      std::string name;
      for (const char* p = param_info.param.what; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

TEST(SecondInstance, StopsWithSharingFailureAndLeavesTheFirstOnesFileAlone) {
  Sandbox sandbox;
  Process first(sandbox, {});
  // The first one has opened the file before it prints the banner.
  ASSERT_TRUE(first.wait_for(RANGE_PROMPT, milliseconds(10000))) << first.output();

  const RunResult second = run_piped(sandbox, read_data("full_run.in"));
  EXPECT_EQ(second.exit_status, 4) << second.errors;
  EXPECT_EQ(second.output, short_report(160) + std::string(PAUSE));
  EXPECT_TRUE(fs::exists(sandbox.coords_file()));

  first.send(read_data("full_run.in"));
  first.close_input();
  EXPECT_EQ(first.wait_exit(milliseconds(30000)), 0) << first.errors();
  EXPECT_EQ(first.output(), full_transcript());
  EXPECT_EQ(read_file(sandbox.coords_file()), read_data("full_run_coords.dat"));
}

// The coordinates file is written out when it is closed, after the closing
// message. When the system refuses that write, past a file-size limit
// (ulimit -f) or on a full file system, the run ends with the write failure
// report in place of the pause of a completed run.
void expect_write_failure_report(const RunResult& run) {
  EXPECT_EQ(run.exit_status, 4) << run.errors;
  const std::string completed = full_transcript();
  ASSERT_TRUE(completed.ends_with(PAUSE));
  EXPECT_EQ(run.output, completed.substr(0, completed.size() - PAUSE.size()) + short_report(125) +
                            std::string(PAUSE));
}

TEST(FailedWrite, PastTheFileSizeLimit) {
  if (mode().name != "linux") {
    GTEST_SKIP() << "the limit would bind Wine's own server as well, which it ends";
  }
  Sandbox sandbox;
  const RunResult run = run_piped(sandbox, read_data("full_run.in"),
                                  {.cwd = {}, .terminal = false, .file_size_limit = 0});
  expect_write_failure_report(run);
  ASSERT_TRUE(fs::exists(sandbox.coords_file()));
  EXPECT_EQ(fs::file_size(sandbox.coords_file()), 0u);
}

TEST(FailedWrite, OnAFullFileSystem) {
  Sandbox sandbox;
  const FullFileSystem full(sandbox.coords_file().parent_path());
  if (!full.unavailable().empty()) GTEST_SKIP() << "no full file system: " << full.unavailable();
  expect_write_failure_report(run_piped(sandbox, read_data("full_run.in")));
  EXPECT_TRUE(fs::exists(sandbox.coords_file()));
}

// With the project's error-text file in the current folder the report reads
// in full: the message, the file and unit, the statement that opened the
// file, and the traceback.
TEST(LongReport, NamesTheFileUnitAndOpeningStatement) {
  const fs::path folder = error_text_folder();
  ASSERT_TRUE(fs::exists(folder / "MSGRT.EER")) << folder;
  const ErrorText texts = load_error_text(folder / "MSGRT.EER");
  Sandbox sandbox;
  sandbox.remove_temp_folder();
  const RunResult run = run_piped(sandbox, "\r\n", {.cwd = folder, .terminal = false});
  EXPECT_EQ(run.exit_status, 4) << run.errors;

  const std::int32_t line = source_line_of(source_folder() / "main" / "marlowSEEK.cpp",
                                           "checked(__LINE__, open_coords_file)");
  ASSERT_GT(line, 0);
  const std::string report = texts.message(136) + ", FILE=c:\\temp\\coords.dat, UNIT=3" + ".\r\n" +
                             texts.record(257) + std::to_string(line) + texts.record(256) +
                             "marlowSEEK.cpp" + "\r\n" + texts.record(259) + "VALKARON" + ".\r\n";
  ASSERT_TRUE(run.output.ends_with(PAUSE)) << run.output;
  const std::string shown = run.output.substr(0, run.output.size() - PAUSE.size());
  // The report is gathered in 256 characters; the line breaks it inserts
  // count among them.
  if (shown.size() >= 256) {
    EXPECT_TRUE(unbroken(report).starts_with(unbroken(shown))) << shown;
  } else {
    EXPECT_EQ(unbroken(shown), unbroken(report));
  }
  EXPECT_FALSE(fs::exists(sandbox.coords_file()));
}

}  // namespace
}  // namespace valkaron::e2e
