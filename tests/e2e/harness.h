// End-to-end harness: runs the built program as a user would, each run in a
// fresh sandbox, through pipes or under a pseudo-terminal, and collects what
// it printed and how it ended.
//
// The program and the way to run it come from the environment when set:
// VALKARON_E2E_EXE (default: the executable CMake passes in) and
// VALKARON_E2E_MODE ("linux", the default, or "wine", which also reads
// VALKARON_E2E_WINE_TEMPLATE). Everything that depends on the mode lives in
// mode.cpp.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace valkaron::e2e {

using std::chrono::milliseconds;

// How the program is run: the command line, the environment of a sandbox,
// where the coordinates file lands. Filled from the environment once.
struct Mode {
  std::string name;  // "linux" or "wine"
  std::filesystem::path exe;
  std::filesystem::path wine_template;  // wine mode: the prefix to copy
  std::vector<std::string> runner;      // linux mode: a command before the program's
  // What a user presses for Enter at a terminal.
  std::string enter;
  // The terminal passes every key as typed (no line editing, no CR to LF
  // translation): the program's console layer edits lines itself.
  bool raw_terminal;
  // Every wait is multiplied by this (Wine starts slowly).
  int time_factor;
  // A terminal shows exactly the program's bytes and the echo of what is
  // typed (Wine's console adds control sequences of its own).
  bool plain_terminal;
};
const Mode& mode();

// A fresh folder per test; removed when the test ends.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Where the program's "c:\temp\coords.dat" lands.
  std::filesystem::path coords_file() const;
  // Makes the temporary folder of "c:\temp" missing.
  void remove_temp_folder();
  // Environment variables (NAME=value) that place the run in this sandbox.
  std::vector<std::string> environment() const;

 private:
  std::filesystem::path root_;
  bool temp_missing_ = false;
};

struct RunOptions {
  // Current directory of the program: the sandbox root when empty, so no
  // error-text file is found there.
  std::filesystem::path cwd;
  // Run under a pseudo-terminal instead of pipes.
  bool terminal = false;
  // The largest file the program may write (ulimit -f), in bytes; no limit
  // when negative.
  long long file_size_limit = -1;
  // Command-line arguments after the program's name.
  std::vector<std::string> arguments = {};
};

// A running program. Output is collected as it is read.
class Process {
 public:
  Process(const Sandbox& sandbox, const RunOptions& options);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Sends bytes to the program's input.
  void send(std::string_view bytes);
  // Ends the program's input (pipes only).
  void close_input();
  // Reads until the output after the last match contains `text`; false when
  // it did not appear in time or the program ended first.
  bool wait_for(std::string_view text, milliseconds timeout);
  // True when the program is still running after `duration`.
  bool still_running_after(milliseconds duration);
  // Reads to the end and returns the exit status; -1 when the program had to
  // be killed after `timeout`, -2 when a signal ended it.
  int wait_exit(milliseconds timeout);

  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }

 private:
  void pump(milliseconds timeout);
  void reap(bool block);

  pid_t pid_ = -1;
  int input_fd_ = -1;
  int output_fd_ = -1;
  int error_fd_ = -1;
  bool terminal_ = false;
  bool exited_ = false;
  int status_ = -1;
  std::string output_;
  std::string errors_;
  std::size_t matched_ = 0;
};

struct RunResult {
  std::string output;
  std::string errors;
  int exit_status;
};

// Runs the program through pipes with `input` as its whole standard input.
RunResult run_piped(const Sandbox& sandbox, std::string_view input, const RunOptions& options = {});

// Test data shipped with the suite (tests/e2e/data).
std::string read_data(std::string_view name);
// The whole content of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// Where the project's own error-text file MSGRT.EER was generated.
std::filesystem::path error_text_folder();
// The project's source tree.
std::filesystem::path source_folder();

// Milliseconds scaled by the mode's time factor.
milliseconds scaled(milliseconds base);

}  // namespace valkaron::e2e
