// The command-line options as a user meets them: --help and --version
// answer at once with exit status 0 and leave the coordinates file alone;
// the help says how to play, where the files are and what the exit
// statuses mean; any other argument is ignored and the session runs as
// without it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/transcript.h"

namespace valkaron::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view EARLIER_FILE = "an earlier file\r\n";

RunOptions with_arguments(std::vector<std::string> arguments) {
  return {.cwd = {}, .terminal = false, .file_size_limit = -1, .arguments = std::move(arguments)};
}

// Runs with an earlier coordinates file in place and checks that the run
// answered without opening it.
RunResult answer(const Sandbox& sandbox, const std::string& option) {
  std::ofstream(sandbox.coords_file(), std::ios::binary) << EARLIER_FILE;
  const RunResult run = run_piped(sandbox, "", with_arguments({option}));
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(read_file(sandbox.coords_file()), EARLIER_FILE) << option;
  EXPECT_EQ(count(run.output, "Press Enter"), 0u) << option;
  return run;
}

// The text with every run of blanks and line ends as one blank: the help
// breaks its paragraphs into lines wherever they fill up.
std::string flowed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

TEST(Options, HelpTellsHowToPlayAndWhereTheFilesAre) {
  Sandbox sandbox;
  const std::string help = without_cr(answer(sandbox, "--help").output);
  EXPECT_TRUE(help.starts_with("Usage: valkaron [--help | --version] [--trace FILE]\n")) << help;
  const std::string text = flowed(help);
  EXPECT_EQ(count(text, "the coordinates file c:\\temp\\coords.dat, which every run replaces"), 1u)
      << help;
  // Where the file goes in this sandbox: on POSIX file systems (natively
  // and under Node) the temporary folder the run was given; under Wine the
  // name is the place.
  const std::size_t here =
      count(text, "On this system the file is " + sandbox.coords_file().string() + ":");
  EXPECT_EQ(here, mode().name != "wine" ? 1u : 0u) << help;
  EXPECT_EQ(count(text, "Exit status: 0 a completed run 2 --trace without a file name"), 1u)
      << help;
  EXPECT_EQ(count(text, " 4 a failure report: bad input,"), 1u) << help;
  EXPECT_EQ(count(text, "in the current folder first, then in each folder of PATH in turn"), 1u)
      << help;
  // These builds carry no error texts of their own: without a file a
  // report takes its short form (failure_test.cpp), as the help says.
  EXPECT_EQ(count(text, "When neither holds it, a report shows only the error number."), 1u)
      << help;
  EXPECT_EQ(count(text, "built into the program"), 0u) << help;
  // Each option heads a line of its own, its explanation set off by blanks.
  for (const char* option : {"\n  --help  ", "\n  --version  ", "\n  --trace FILE  "})
    EXPECT_EQ(count(help, option), 1u) << option << help;
}

TEST(Options, VersionNamesTheProgramAndItsVersion) {
  Sandbox sandbox;
  EXPECT_EQ(without_cr(answer(sandbox, "--version").output), "VALKARON " VALKARON_E2E_VERSION "\n");
}

TEST(Options, OtherArgumentsLeaveTheSessionAsItIs) {
  const std::vector<std::string> ignored[] = {
      {"-h"},
      {"help", "-v", "--HELP"},
      {"--version=1", "c:\\temp\\other.dat", ""},
  };
  for (const std::vector<std::string>& arguments : ignored) {
    Sandbox sandbox;
    const RunResult run = run_piped(sandbox, read_data("full_run.in"), with_arguments(arguments));
    EXPECT_EQ(run.exit_status, 0) << arguments[0];
    EXPECT_EQ(run.output, read_data("full_run.out")) << arguments[0];
    EXPECT_EQ(read_file(sandbox.coords_file()), read_data("full_run_coords.dat")) << arguments[0];
  }
}

}  // namespace
}  // namespace valkaron::e2e
