// The end of the run: the pause text in one piece, one line read from the
// standard input, and the exit with the given status.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/report/child.h"
#include "tests/report/process_fixture.h"
#include "textio/textio.h"

namespace valkaron::testing_support {
namespace {

TEST(EndOfRun, PauseTextAndExitStatus) {
  const struct {
    int status;
    const char* input;
    bool no_stdin;
  } cases[] = {
      {0, "\n", false},
      {4, "\r\n", false},
      {0, "", false},   // the input has ended
      {4, "", true},    // no standard input
      {1, "typed text\n", false},
  };
  for (const auto& c : cases) {
    ChildSetup s;
    s.path = "";
    s.input = c.input;
    s.no_stdin = c.no_stdin;
    const int status = c.status;
    const ChildResult r = run_child(s, [status] { end_of_run(status); });
    EXPECT_EQ(r.output, PAUSE) << c.status << " " << c.input;
    EXPECT_EQ(r.exit_status, c.status) << c.input;
  }
}

// A child whose standard input stays open until the test writes to it.
class PausedChild : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(in_), 0);
    ASSERT_EQ(pipe(out_), 0);
    std::fflush(nullptr);  // nothing buffered here may reach the child's output
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      dup2(in_[0], 0);
      dup2(out_[1], 1);
      close(in_[1]);
      close(out_[0]);
      end_of_run(7);
    }
    close(out_[1]);
  }
  void TearDown() override {
    close(in_[0]);
    if (in_[1] >= 0) close(in_[1]);
    close(out_[0]);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The child's exit status, or -1 when it has not ended within the time.
  int wait_for_exit(int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 10) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -1;
  }
  std::string output() {
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out_[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  int in_[2] = {-1, -1};
  int out_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool exited_ = false;
};

TEST_F(PausedChild, WaitsForALine) {
  EXPECT_EQ(wait_for_exit(300), -1);  // still waiting for Enter
  ASSERT_EQ(write(in_[1], "\n", 1), 1);
  EXPECT_EQ(wait_for_exit(5000), 7);
  EXPECT_EQ(output(), PAUSE);
}

TEST_F(PausedChild, ReadsAtMost80Bytes) {
  const std::string typed(200, 'k');
  ASSERT_EQ(write(in_[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  EXPECT_EQ(wait_for_exit(5000), 7);
  // What the pause did not take is still in the pipe.
  close(in_[1]);
  in_[1] = -1;
  std::string rest;
  char buffer[256];
  ssize_t n;
  while ((n = read(in_[0], buffer, sizeof buffer)) > 0) rest.append(buffer, static_cast<std::size_t>(n));
  EXPECT_GE(rest.size(), 120u);
  EXPECT_LT(rest.size(), 200u);
  EXPECT_EQ(output(), PAUSE);
}

}  // namespace
}  // namespace valkaron::testing_support
