// Child processes for the failure report tests.
#include "tests/report/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace valkaron::testing_support {

// Writes the input into a pipe, then forks. The child gets that pipe (or no descriptor 0) as
// standard input and the other pipe as standard output, then runs the body. The parent collects
// everything the child writes until end of output, then waits for it. Returns an empty output and
// -1 when a pipe or the fork fails.
ChildResult run_child(const ChildSetup& setup, const std::function<void()>& body) {
  int out[2];
  int in[2];
  if (pipe(out) != 0) return {"", -1};
  if (pipe(in) != 0) {
    close(out[0]);
    close(out[1]);
    return {"", -1};
  }
  // The input is small: it fits the pipe before the child reads it.
  if (!setup.input.empty() &&
      write(in[1], setup.input.data(), setup.input.size()) != static_cast<ssize_t>(setup.input.size()))
    return {"", -1};
  // The write end is closed before the fork so no process holds it, and a child reading past the
  // bytes sees end of input instead of blocking.
  close(in[1]);

  // Output the test program has buffered must not reach the child's output
  // when the child flushes its streams at exit.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return {"", -1};
  if (pid == 0) {
    // After dup2, descriptor 1 is the only write end the child holds, so the parent's read loop
    // ends when the child exits.
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    if (setup.no_stdin) {
      close(0);
    } else {
      dup2(in[0], 0);
    }
    close(in[0]);
    // A failed chdir exits with 98, distinct from the 99 of a body that returns.
    if (!setup.directory.empty() && chdir(setup.directory.c_str()) != 0) _exit(98);
    if (setup.path)
      setenv("PATH", setup.path->c_str(), 1);
    else
      unsetenv("PATH");
    body();
    _exit(99);
  }
  // The parent must drop its own write end; otherwise read would never return 0 and the loop below
  // would not end.
  close(out[1]);
  close(in[0]);
  std::string output;
  char buffer[4096];
  // A read error ends the loop like end of output, keeping what was read so far.
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return {output, -1};
  if (WIFEXITED(status)) return {output, WEXITSTATUS(status)};
  // A killed child maps to 1000 plus the signal number, so SIGKILL (9) gives 1009, outside the 0
  // to 255 range of exit statuses.
  if (WIFSIGNALED(status)) return {output, 1000 + WTERMSIG(status)};
  return {output, -1};
}

// mkdtemp replaces the trailing XXXXXX inside the string's own buffer and creates the folder, so
// the pattern then holds the real name.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "valkaron-report-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// The name may contain slashes: create_directories makes every missing level, and an existing
// folder is not an error.
std::string TempDir::sub(const std::string& name) const {
  const std::string p = path_ + "/" + name;
  std::filesystem::create_directories(p);
  return p;
}

// A file that cannot be opened also leaves the stream failed, so both failures throw.
void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + name);
}

std::string read_file(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + name);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace valkaron::testing_support
