// The command-line options as a user meets them: --help and --version
// answer at once with exit status 0 and leave the coordinates file alone;
// any other argument is ignored and the session runs as without it.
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

TEST(Options, HelpTellsHowToPlayAndWhereTheFilesAre) {
  Sandbox sandbox;
  const std::string help = without_cr(answer(sandbox, "--help").output);
  EXPECT_TRUE(help.starts_with("Usage: valkaron [--help | --version]\n")) << help;
  // Where the file goes in this sandbox: on POSIX file systems (natively
  // and under Node) the temporary folder the run was given, under Wine the
  // name itself.
  const std::string coords = mode().name != "wine" ? "  c:\\temp\\coords.dat, on this system " +
                                                         sandbox.coords_file().string() + "\n"
                                                   : "  c:\\temp\\coords.dat\n";
  EXPECT_EQ(count(help, coords), 1u) << help;
  EXPECT_EQ(count(help, "Exit status: 0 after a completed run, 4 after a failure report"), 1u)
      << help;
  EXPECT_EQ(count(help, "MSGRT.EER"), 1u) << help;
  EXPECT_EQ(count(help, "in the current folder first, then in each folder of PATH"), 1u) << help;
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
