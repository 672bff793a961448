// Whole runs of the program as a user makes them: a scripted run through a
// pipe checked byte for byte, the same run typed at a terminal, and a run
// whose input uses the free format's other forms and repeats a stage.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/transcript.h"

namespace valkaron::e2e {
namespace {

std::string_view without_trailing_blanks(std::string_view text) {
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

constexpr std::string_view HYPHENS =
    "\r\n--------------------------------------------------------------------\r\n";

TEST(ScriptedRun, ConsoleAndCoordinatesFileMatchTheExpectedBytes) {
  Sandbox sandbox;
  const RunResult run = run_piped(sandbox, read_data("full_run.in"));
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output, read_data("full_run.out"));
  EXPECT_EQ(read_file(sandbox.coords_file()), read_data("full_run_coords.dat"));
}

TEST(ScriptedRun, EveryStageAcceptsOnceInOrder) {
  Sandbox sandbox;
  const RunResult run = run_piped(sandbox, read_data("full_run.in"));
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  std::size_t at = 0;
  for (int k = 1; k <= 7; ++k) {
    const std::string found = "\r\nRoot " + std::to_string(k) + " was found.";
    const auto next = run.output.find(found, at);
    ASSERT_NE(next, std::string::npos) << found;
    at = next + found.size();
    EXPECT_EQ(count(run.output, found), 1u) << found;
  }
  // The separator follows stages 1 to 6; the coordinates follow stage 7.
  EXPECT_EQ(count(run.output, HYPHENS), 6u);
  // An empty record, the y value of set 1 (one 25-character field), then its
  // progress line.
  EXPECT_EQ(run.output.substr(at, 4), "\r\n\r\n");
  EXPECT_EQ(run.output.substr(at + 4 + 25, 42), "\r\nWriting coordinate set  1... Complete!\r\n");
  EXPECT_EQ(count(run.output, " Complete!\r\n\r\n\r\n"), 7u);
  EXPECT_TRUE(run.output.ends_with("\r\nCoordinates written to C:\\temp\\coords.dat\r\n" +
                                   std::string(PAUSE)));
}

TEST(TerminalRun, PromptsShowBeforeTheAnswerAndThePauseWaitsForEnter) {
  Sandbox sandbox;
  const std::vector<std::string> typed = script_lines(read_data("full_run.in"));
  Process program(sandbox, {.cwd = {}, .terminal = true});
  for (std::size_t i = 0; i + 1 < typed.size(); ++i) {
    // A terminal may draw a trailing blank as a cursor movement.
    const std::string_view prompt =
        without_trailing_blanks(i % 2 == 0 ? RANGE_PROMPT : GUESS_PROMPT);
    ASSERT_TRUE(program.wait_for(prompt, milliseconds(10000)))
        << "line " << i + 1 << " waits for: " << prompt << "\nscreen:\n"
        << program.output();
    program.send(typed[i] + mode().enter);
  }
  ASSERT_TRUE(program.wait_for(PAUSE_PROMPT, milliseconds(10000))) << program.output();
  EXPECT_TRUE(program.still_running_after(scaled(milliseconds(500))))
      << "the pause did not wait for Enter";
  program.send(mode().enter);
  EXPECT_EQ(program.wait_exit(milliseconds(10000)), 0) << program.errors();
  EXPECT_EQ(read_file(sandbox.coords_file()), read_data("full_run_coords.dat"));
  if (mode().plain_terminal) {
    EXPECT_EQ(without_cr(program.output()), terminal_screen(read_data("full_run.out"), typed));
  }
}

// Commas, a value on the next line, a blank line, values past the last one
// needed, a reversed interval, a repeat count, a slash that keeps the
// guess, exponent letters, and stage 5 asked twice: the tip interval 0..2
// sends the secant method to the negative root. The accepted roots are
// those of the plain run, and so is the file.
TEST(VariedInput, ReadsEveryFormAndRepeatsTheRejectedStage) {
  Sandbox sandbox;
  const RunResult run = run_piped(sandbox, read_data("varied_run.in"));
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output, read_data("varied_run.out"));
  EXPECT_EQ(read_file(sandbox.coords_file()), read_data("full_run_coords.dat"));
}

TEST(VariedInput, RepeatedStageShowsItsHeadingOnceAndItsTipEachPass) {
  Sandbox sandbox;
  const RunResult run = run_piped(sandbox, read_data("varied_run.in"));
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(count(run.output, "\r\nRoot 5\r\n"), 1u);
  EXPECT_EQ(count(run.output, "\r\nTIP: Try looking between 0.0 and 2.0.\r\n\r\n"), 2u);
  // The rejected pass prints no message: the empty record after its results
  // is followed by the tip of the next pass.
  const std::string rejected = through(run.output, "Secant Method result:        ", 1);
  ASSERT_FALSE(rejected.empty());
  const std::string after = run.output.substr(rejected.size() + 25);
  EXPECT_TRUE(after.starts_with("\r\n\r\nTIP: Try looking between 0.0 and 2.0."))
      << after.substr(0, 80);
  EXPECT_EQ(count(run.output, "was found."), 7u);
}

}  // namespace
}  // namespace valkaron::e2e
