// A subscript outside 1..NUMROOTS inside CALC ends the run with the
// subscript failure report (error 16), whose traceback names CALC and then
// the main procedure, and exit status 4. Runs each case in a child process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "main/main.h"
#include "textio/textio.h"

namespace valkaron {
namespace {

struct BadSubscript {
  const char* what;
  std::int32_t I;
  std::int32_t NUMROOTS;
};

// In the child: the report goes to standard output, so send it where the
// death test looks; the pause reads an empty input; and no error-text file
// can be found, so the report takes its short form.
[[noreturn]] void calc_in_child(const BadSubscript& c, const double* roots) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  freopen("/dev/null", "r", stdin);
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  setenv("PATH", "/nonexistent-valkaron-path", 1);
  set_fp_environment();
  ProcedureScope main_procedure("VALKARON");
  double X0 = 0.0;
  double X1 = 0.0;
  double X = 0.0;
  CALC(c.I, c.NUMROOTS, roots, X0, X1, X);
  std::_Exit(0);
}

TEST(CalcSubscripts, OutOfRangeEndsTheRunWithTheReport) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const double roots[9] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};
  const BadSubscript cases[] = {
      {"set 0", 0, 7},
      {"set 8 of 7", 8, 7},
      {"negative set", -1, 7},
      {"first set of a single root", 1, 1},
      {"largest set number", INT32_MAX, 7},
  };
  for (const BadSubscript& c : cases) {
    EXPECT_EXIT(calc_in_child(c, roots), ::testing::ExitedWithCode(4),
                "^Cannot open error file \"MSGRT\\.EER\", error # 16\r\nCALC\r\nVALKARON\\.\r\n")
        << c.what;
  }
}

}  // namespace
}  // namespace valkaron
