// --help and --version: which arguments answer and which are left to the
// dialogue, what is printed, and the status when the answer cannot be
// written.
#include "main/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace valkaron {
namespace {

// The three outcomes an answer_option case can expect: no answer, so the arguments are left to the
// dialogue, the usage text, or the version text.
enum class Answer { None, Usage, Version };

// One argument list and the outcome expected of it; each test puts the program's name in front
// before calling.
struct ArgumentCase {
  std::vector<const char*> arguments;  // after the program's name
  Answer answer;
};

// The argument after --trace is the trace file's name, whatever it reads;
// the first --trace counts, and an empty name is no name.
TEST(ReadArguments, TraceTakesTheNextArgumentAsItsFile) {
  // answer is the option read_arguments should report, or null for none; trace tells whether
  // --trace was seen; file is the trace file's name, or null where there is none.
  const struct {
    std::vector<const char*> arguments;
    const char* answer;
    bool trace;
    const char* file;
  } cases[] = {
      {{}, nullptr, false, nullptr},
      {{"--trace", "t.csv"}, nullptr, true, "t.csv"},
      {{"--trace"}, nullptr, true, nullptr},
      {{"--trace", ""}, nullptr, true, nullptr},
      {{"--trace", "--help"}, nullptr, true, "--help"},
      {{"--help", "--trace", "t.csv"}, "--help", true, "t.csv"},
      {{"--trace", "a.csv", "--trace", "b.csv", "--version"}, "--version", true, "a.csv"},
      {{"--TRACE", "t.csv", "--trace=t.csv"}, nullptr, false, nullptr},
  };
  for (const auto& c : cases) {
    // argv starts with the program's name, so the options under test begin at index 1 and argc
    // counts that name too.
    std::vector<const char*> argv = {"valkaron"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const Arguments a = read_arguments(static_cast<int>(argv.size()), argv.data());
    const std::string shown = ::testing::PrintToString(c.arguments);
    // A null pointer on either side becomes "none", so an absent answer compares as a string
    // instead of being dereferenced, and a present one is compared by its text, not its address.
    EXPECT_EQ(a.answer == nullptr ? std::string("none") : std::string(a.answer),
              c.answer == nullptr ? std::string("none") : std::string(c.answer)) << shown;
    EXPECT_EQ(a.trace, c.trace) << shown;
    EXPECT_EQ(a.trace_file == nullptr ? std::string("none") : std::string(a.trace_file),
              c.file == nullptr ? std::string("none") : std::string(c.file)) << shown;
  }
}

// The cases show that prefixes, case changes, suffixes and single dashes never answer, that
// arguments before the first exact option are skipped, and that the first of --help and --version
// wins.
TEST(AnswerOption, OnlyTheExactOptionsAnswerAndTheFirstCounts) {
  const ArgumentCase cases[] = {
      {{}, Answer::None},
      {{"-h"}, Answer::None},
      {{"help", "version"}, Answer::None},
      {{"--HELP", "--Version"}, Answer::None},
      {{"--help=1", "--version2", "---help", ""}, Answer::None},
      {{"--help"}, Answer::Usage},
      {{"--version"}, Answer::Version},
      {{"play", "-h", "--help"}, Answer::Usage},
      {{"--help", "--version"}, Answer::Usage},
      {{"x", "--version", "--help"}, Answer::Version},
  };
  for (const ArgumentCase& c : cases) {
    std::vector<const char*> argv = {"valkaron"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string shown;
    for (const char* a : c.arguments) shown += std::string(" '") + a + "'";
    ::testing::internal::CaptureStdout();
    // An empty optional means no option answered; this call also writes to stdout, which is
    // captured so that the printed text can be checked against the status.
    const std::optional<int> status = answer_option(static_cast<int>(argv.size()), argv.data());
    const std::string printed = ::testing::internal::GetCapturedStdout();
    switch (c.answer) {
      case Answer::None:
        EXPECT_FALSE(status.has_value()) << shown;
        // With no answer nothing may be printed, so the dialogue starts on a clean console.
        EXPECT_EQ(printed, "") << shown;
        break;
      case Answer::Usage:
        EXPECT_EQ(status, 0) << shown;
        EXPECT_EQ(printed, usage_text()) << shown;
        break;
      case Answer::Version:
        EXPECT_EQ(status, 0) << shown;
        EXPECT_EQ(printed, version_text()) << shown;
        break;
    }
  }
}

#ifndef _WIN32
// Closing stdout makes the answer's write fail; each call runs in a death-test child, so the
// closed descriptor never reaches the test process.
TEST(AnswerOption, AnAnswerThatCannotBeWrittenGivesStatusOne) {
  // The fast style forks the child straight from this point instead of running the test binary
  // again.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const char* option : {"--help", "--version"}) {
    const char* argv[] = {"valkaron", option};
    // std::_Exit ends the child with the returned status without flushing stdio, so exit code 1
    // has to come from answer_option itself; -1 stands for no answer and can never match 1.
    EXPECT_EXIT(
        {
          close(STDOUT_FILENO);
          std::_Exit(answer_option(2, argv).value_or(-1));
        },
        ::testing::ExitedWithCode(1), "")
        << option;
  }
}
#endif

}  // namespace
}  // namespace valkaron
