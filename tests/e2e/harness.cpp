// Process handling of the end-to-end harness: sandboxes, pipes, a
// pseudo-terminal, reading with deadlines, and the exit status.
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/mode.h"

// Read when merging environments, and replaced in the child just before exec.
extern char** environ;

namespace valkaron::e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The harness's environment with `overrides` (NAME=value) applied.
std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
  // A map lets an override replace an inherited variable of the same name and yields the entries
  // sorted by name; environment entries without '=' are dropped.
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const std::string& entry : overrides) {
    const auto eq = entry.find('=');
    vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
  return out;
}

// The pointers point into `strings`, which must outlive the result and not change size; the
// trailing null ends the list as exec requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// In the child: switch to `cwd`, the environment and the file-size limit,
// then run the command.
[[noreturn]] void exec_child(std::vector<std::string> argv, std::vector<std::string> env,
                             const fs::path& cwd, long long file_size_limit = -1) {
  // Exit codes 126 and 127 follow the shell's rule: 126 when setup fails, 127 when the command
  // cannot be run.
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
  if (file_size_limit >= 0) {
    // Soft and hard limits alike, so the program cannot raise the limit again; a limit of 0 makes
    // any write of file data fail.
    const rlimit limit{static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  std::vector<char*> args = pointers(argv);
  std::vector<char*> vars = pointers(env);
  // execvp searches PATH in the environment just installed and passes it on to the program.
  environ = vars.data();
  // The parent ignores SIGPIPE, and an ignored signal stays ignored across exec, so the program
  // gets the default back.
  signal(SIGPIPE, SIG_DFL);
  execvp(args[0], args.data());
  _exit(127);
}

// Reads then return EAGAIN instead of blocking, so pump never stalls on a quiet program.
void set_nonblocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  // Setting -1 marks the descriptor closed for the fd >= 0 tests elsewhere and makes a second call
  // harmless.
  fd = -1;
}

}  // namespace

int run_command(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Standard input and output go to /dev/null while standard error is inherited.
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    exec_child(argv, merged_environment(environment), {});
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // -1 both when fork fails and when the command ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

milliseconds scaled(milliseconds base) {
  // A base of 10000 ms with a factor of 3 waits 30000 ms.
  return base * mode().time_factor;
}

// --- sandbox ----------------------------------------------------------------

Sandbox::Sandbox() {
  std::string pattern = (fs::temp_directory_path() / "valkaron-e2e-XXXXXX").string();
  // mkdtemp replaces the X's with a unique name and creates the folder.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  prepare_sandbox(root_);
}

Sandbox::~Sandbox() {
  release_sandbox(root_);
  std::error_code ignored;
  // The error_code form keeps the destructor from throwing.
  fs::remove_all(root_, ignored);
}

fs::path Sandbox::coords_file() const {
  return coords_file_in(root_);
}

void Sandbox::remove_temp_folder() {
  make_temp_missing(root_);
  // Remembered so that environment(), taken when each process starts, reflects the missing folder.
  temp_missing_ = true;
}

std::vector<std::string> Sandbox::environment() const {
  return sandbox_environment(root_, temp_missing_);
}

// --- process ----------------------------------------------------------------

Process::Process(const Sandbox& sandbox, const RunOptions& options) : terminal_(options.terminal) {
  // Writing to a program that has exited then fails with EPIPE in send rather than ending the test
  // process.
  signal(SIGPIPE, SIG_IGN);
  const fs::path cwd = options.cwd.empty() ? sandbox.root() : options.cwd;
  std::vector<std::string> argv = command_line();
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> env = merged_environment(sandbox.environment());
  if (terminal_) {
    struct winsize size = {};
    size.ws_row = 50;
    size.ws_col = 132;
    int master = -1;
    // On a terminal the program's error output also goes to the terminal, so no separate error
    // stream is read.
    pid_ = forkpty(&master, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      if (mode().raw_terminal) {
        termios settings;
        tcgetattr(STDIN_FILENO, &settings);
        // Raw mode turns off echo, line editing and output translation, so the output holds
        // exactly the bytes the program wrote.
        cfmakeraw(&settings);
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
      }
      exec_child(argv, env, cwd, options.file_size_limit);
    }
    // One master descriptor serves both directions, and a non-blocking one, so send can meet
    // EAGAIN here.
    input_fd_ = master;
    output_fd_ = master;
  } else {
    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      // Only the duplicated standard descriptors stay open in the child, so closing the parent's
      // write end is all it takes for the program to see the end of its input.
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
      exec_child(argv, env, cwd, options.file_size_limit);
    }
    // Without closing the child's ends here the parent would never read the end of output or
    // error.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_fd_ = in[1];
    output_fd_ = out[0];
    error_fd_ = err[0];
  }
  set_nonblocking(output_fd_);
  if (error_fd_ >= 0) set_nonblocking(error_fd_);
}

Process::~Process() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    // Killing and reaping leaves no zombie behind.
    reap(true);
  }
  // A shared terminal descriptor is closed once, through output_fd_.
  if (input_fd_ != output_fd_) close_fd(input_fd_);
  close_fd(output_fd_);
  close_fd(error_fd_);
}

void Process::send(std::string_view bytes) {
  if (input_fd_ < 0) return;
  while (!bytes.empty()) {
    const ssize_t n = write(input_fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // Draining the program's output can let it go on reading; a partial write continues with
        // the rest.
        pump(milliseconds(10));
        continue;
      }
      return;  // the program has gone: what it did not read is lost, as for a user
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Process::close_input() {
  // Closing the terminal master would cut off the output too, so on a terminal the input stays
  // open.
  if (!terminal_) close_fd(input_fd_);
}

void Process::reap(bool block) {
  if (exited_) return;
  int status = 0;
  pid_t r;
  do {
    // With WNOHANG a result of 0 means still running, and exited_ stays false.
    r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    exited_ = true;
    // -2 marks a program ended by a signal, apart from -1 for a timeout.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }
}

// Reads what is available within `timeout`; returns early once something
// was read or both outputs have ended.
void Process::pump(milliseconds timeout) {
  pollfd fds[2];
  nfds_t count = 0;
  if (output_fd_ >= 0) fds[count++] = {output_fd_, POLLIN, 0};
  if (error_fd_ >= 0) fds[count++] = {error_fd_, POLLIN, 0};
  if (count == 0) {
    // Without descriptors, a short sleep keeps polling loops from spinning.
    usleep(static_cast<useconds_t>(std::min<long long>(timeout.count(), 20) * 1000));
    return;
  }
  const int ready = poll(fds, count, static_cast<int>(timeout.count()));
  if (ready <= 0) return;
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].revents == 0) continue;
    const bool is_output = fds[i].fd == output_fd_;
    char buffer[4096];
    // One read of up to 4096 bytes per ready descriptor per call; callers loop for more.
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      (is_output ? output_ : errors_).append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // End of a pipe, or EIO on the terminal once the program has ended.
      if (is_output) {
        // Clearing input_fd_ first keeps send and the destructor from using a descriptor closed
        // here.
        if (input_fd_ == output_fd_) input_fd_ = -1;
        close_fd(output_fd_);
      } else {
        close_fd(error_fd_);
      }
    }
  }
}

bool Process::wait_for(std::string_view text, milliseconds timeout) {
  const auto deadline = Clock::now() + scaled(timeout);
  while (true) {
    // Searching from matched_ makes successive calls find successive occurrences: output "A? A?"
    // satisfies wait_for("A?") twice, then no more.
    const auto at = output_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    if (output_fd_ < 0 && error_fd_ < 0) return false;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pump(std::min(left, milliseconds(100)));
    // The last pump may have appended the final bytes just before the end of output.
    if (output_fd_ < 0) {
      // Nothing more can come; look once more at what was read.
      const auto last = output_.find(text, matched_);
      if (last == std::string::npos) return false;
      matched_ = last + text.size();
      return true;
    }
  }
}

bool Process::still_running_after(milliseconds duration) {
  const auto deadline = Clock::now() + duration;
  // Unlike the other waits, the duration here is not scaled.
  while (Clock::now() < deadline) {
    reap(false);
    if (exited_) return false;
    pump(milliseconds(20));
  }
  reap(false);
  return !exited_;
}

int Process::wait_exit(milliseconds timeout) {
  const auto deadline = Clock::now() + scaled(timeout);
  while (true) {
    reap(false);
    if (exited_) break;
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      reap(true);
      // A killed program reports -1, whatever reap recorded.
      return -1;
    }
    pump(milliseconds(50));
  }
  // Take the rest of the output; a helper the program left behind may hold
  // a pipe open, so do not wait for its end for long.
  const auto drain_deadline = Clock::now() + milliseconds(1000);
  while ((output_fd_ >= 0 || error_fd_ >= 0) && Clock::now() < drain_deadline) {
    const std::size_t before = output_.size() + errors_.size();
    pump(milliseconds(50));
    // On a terminal, a pass that reads nothing ends the drain instead of waiting for the end.
    if (terminal_ && output_.size() + errors_.size() == before) break;
  }
  return status_;
}

RunResult run_piped(const Sandbox& sandbox, std::string_view input, const RunOptions& options) {
  // The whole input is written, then closed, so the program sees the end of its input after the
  // last line.
  RunOptions piped = options;
  piped.terminal = false;
  Process p(sandbox, piped);
  p.send(input);
  p.close_input();
  const int status = p.wait_exit(milliseconds(30000));
  return {p.output(), p.errors(), status};
}

// --- files ------------------------------------------------------------------

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A file that cannot be opened gives an empty string.
  content << in.rdbuf();
  return content.str();
}

std::string read_data(std::string_view name) {
  const fs::path path = fs::path(VALKARON_E2E_DATA_DIR) / name;
  // Throwing keeps a missing data file from passing as empty content.
  if (!fs::exists(path)) throw std::runtime_error("missing test data " + path.string());
  return read_file(path);
}

fs::path error_text_folder() {
  return VALKARON_E2E_ERROR_TEXT_DIR;
}

fs::path source_folder() {
  return VALKARON_E2E_SOURCE_DIR;
}

}  // namespace valkaron::e2e
