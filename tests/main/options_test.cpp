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

enum class Answer { None, Usage, Version };

struct ArgumentCase {
  std::vector<const char*> arguments;  // after the program's name
  Answer answer;
};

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
    const std::optional<int> status = answer_option(static_cast<int>(argv.size()), argv.data());
    const std::string printed = ::testing::internal::GetCapturedStdout();
    switch (c.answer) {
      case Answer::None:
        EXPECT_FALSE(status.has_value()) << shown;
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
TEST(AnswerOption, AnAnswerThatCannotBeWrittenGivesStatusOne) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const char* option : {"--help", "--version"}) {
    const char* argv[] = {"valkaron", option};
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
