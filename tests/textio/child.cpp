// Child processes for the runtime's I/O tests (see child.h).
#include "tests/textio/child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace valkaron::testing_child {

namespace {

// Set only in the child, to the write end of its report pipe; in the parent it stays -1, so say()
// there writes nothing.
int report_fd = -1;
// If no descriptor becomes ready for 20 seconds, drain kills the child and records a timeout.
constexpr int TIMEOUT_MS = 20000;

// Loops because write may accept only part of the bytes. It retries after a signal, and on any
// other error or a zero-byte write it gives up silently.
void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// _exit skips atexit handlers, static destructors and stdio flushing, so nothing the child
// inherited from the parent runs or is written a second time.
[[noreturn]] void child_main(const Plan& plan, const std::function<void()>& body) {
  if (!plan.tmpdir.empty()) setenv("TMPDIR", plan.tmpdir.c_str(), 1);
  body();
  _exit(0);
}

// Retries waitpid after a signal. A child killed by signal 9 gives 137; a normal exit gives its
// status.
int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Reads every descriptor until it ends; packets keeps message boundaries.
void drain(int out_fd, bool packets, int rep_fd, Result* r, pid_t pid) {
  std::vector<pollfd> fds;
  if (out_fd >= 0) fds.push_back({out_fd, POLLIN, 0});
  fds.push_back({rep_fd, POLLIN, 0});
  // Counts the descriptors that are still open; poll ignores entries whose fd is negative, which
  // is how finished ones drop out.
  int open_count = static_cast<int>(fds.size());
  while (open_count > 0) {
    const int ready = poll(fds.data(), fds.size(), TIMEOUT_MS);
    if (ready < 0 && errno == EINTR) continue;
    // Zero ready descriptors means the timeout expired. The child is killed and drain stops,
    // leaving unread data behind; the caller's waitpid then collects the killed child.
    if (ready <= 0) {
      kill(pid, SIGKILL);
      r->report += "TIMEOUT\n";
      return;
    }
    for (pollfd& p : fds) {
      if (p.fd < 0 || p.revents == 0) continue;
      // For a packet socket, each read returns one whole packet, so each chunk is one write of the
      // child.
      char buffer[65536];
      const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {  // end, or EIO once a terminal's last holder is gone
        p.fd = -1;
        --open_count;
        continue;
      }
      std::string chunk(buffer, static_cast<std::size_t>(n));
      if (p.fd == rep_fd) {
        r->report += chunk;
      } else {
        r->output += chunk;
        if (packets) r->packets.push_back(chunk);
      }
    }
  }
}

// forkpty gives the child the terminal as standard input, output and error, so Out is not
// consulted here.
Result run_terminal(const Plan& plan, const std::function<void()>& body) {
  Result r;
  int rep[2];
  if (pipe(rep) != 0) std::abort();
  termios mode{};
  // CR typed on input becomes NL. Canonical mode without ECHO keeps typed lines out of the
  // collected output, and character 4 ends input.
  mode.c_iflag = ICRNL;
  mode.c_oflag = 0;  // no output processing: bytes pass as written
  mode.c_cflag = CS8 | CREAD;
  mode.c_lflag = ICANON;  // line mode, no echo
  mode.c_cc[VEOF] = 4;
  mode.c_cc[VMIN] = 1;
  cfsetispeed(&mode, B38400);
  cfsetospeed(&mode, B38400);
  winsize size{24, 80, 0, 0};
  // Standard input from a pipe instead of the terminal, when asked.
  int in_pipe[2] = {-1, -1};
  // Written before fork with nobody reading yet, so the input must fit in the pipe's buffer or
  // this write blocks.
  if (plan.in == In::Pipe) {
    if (pipe(in_pipe) != 0) std::abort();
    write_all(in_pipe[1], plan.input);
    close(in_pipe[1]);
  }
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, &mode, &size);
  if (pid < 0) std::abort();
  if (pid == 0) {
    close(rep[0]);
    report_fd = rep[1];
    if (in_pipe[0] >= 0) {
      dup2(in_pipe[0], 0);
      close(in_pipe[0]);
    }
    child_main(plan, body);
  }
  close(rep[1]);
  if (in_pipe[0] >= 0) close(in_pipe[0]);
  // All lines go in at once; the line discipline hands them to the child one line per read.
  if (plan.in == In::Terminal) write_all(master, plan.input);
  drain(master, false, rep[0], &r, pid);
  close(master);
  close(rep[0]);
  r.exit_status = wait_for(pid);
  return r;
}

}  // namespace

// The size passed to vsnprintf keeps one byte spare for the newline. Output of 2000 characters is
// cut to 1022 plus '\n', and each call makes a single write of the whole line.
void say(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line - 1, format, args);
  va_end(args);
  if (n < 0) return;
  std::size_t length =
      static_cast<std::size_t>(n) < sizeof line - 1 ? static_cast<std::size_t>(n) : sizeof line - 2;
  line[length++] = '\n';
  write_all(report_fd, std::string(line, length));
}

void say_codes(std::initializer_list<int> codes) {
  std::string line;
  // {0, -1, 5} gives the line "0 -1 5".
  for (int code : codes) line += (line.empty() ? "" : " ") + std::to_string(code);
  say("%s", line.c_str());
}

Result run(const Plan& asked, const std::function<void()>& body) {
  // Every child gets a fresh temporary folder unless the test gives one.
  Plan plan = asked;
  // The folder outlives the child and is removed when run returns, after the child has been waited
  // for.
  std::optional<TempDir> own;
  if (plan.tmpdir.empty()) {
    own.emplace();
    plan.tmpdir = own->path;
  }
  // A terminal on either side sends both input and output through the pseudo-terminal.
  if (plan.in == In::Terminal || plan.out == Out::Terminal) return run_terminal(plan, body);
  Result r;
  int rep[2];
  if (pipe(rep) != 0) std::abort();
  int in_pipe[2] = {-1, -1};
  if (plan.in == In::Pipe) {
    if (pipe(in_pipe) != 0) std::abort();
    write_all(in_pipe[1], plan.input);  // small inputs fit the pipe
    close(in_pipe[1]);
  }
  int out[2] = {-1, -1};
  std::string out_file;
  switch (plan.out) {
    case Out::Pipe:
      if (pipe(out) != 0) std::abort();
      break;
    case Out::Packets:
      if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, out) != 0) std::abort();
      break;
    // The child gets a write end with no reader. Writes there raise SIGPIPE, which ends the child
    // with 141 unless the signal is handled or ignored, in which case they fail with EPIPE.
    case Out::ClosedPipe:
      if (pipe(out) != 0) std::abort();
      close(out[0]);
      out[0] = -1;
      break;
    // The child writes straight into the file; its bytes are read back after the child exits.
    case Out::File:
      out_file = plan.tmpdir + "/stdout.bin";
      out[1] = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out[1] < 0) std::abort();
      break;
    case Out::Missing:
    case Out::Terminal:
      break;
  }
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    close(rep[0]);
    report_fd = rep[1];
    if (plan.in == In::Pipe) {
      dup2(in_pipe[0], 0);
      close(in_pipe[0]);
    } else {
      // Neither Missing nor Terminal provides a pipe here (Terminal never reaches this point), so
      // descriptor 0 is left closed.
      close(0);
    }
    if (out[1] >= 0) {
      dup2(out[1], 1);
      close(out[1]);
    } else {
      close(1);
    }
    if (out[0] >= 0) close(out[0]);
    // The report descriptor must not land on 0 or 1, which the tests control.
    if (report_fd <= 1) report_fd = fcntl(report_fd, F_DUPFD_CLOEXEC, 3);
    child_main(plan, body);
  }
  // The parent drops its write ends so that reads see end of input once the child exits.
  close(rep[1]);
  if (in_pipe[0] >= 0) close(in_pipe[0]);
  if (out[1] >= 0) close(out[1]);
  // For File, ClosedPipe and Missing, out[0] is -1, so only the report is read.
  drain(out[0], plan.out == Out::Packets, rep[0], &r, pid);
  if (out[0] >= 0) close(out[0]);
  close(rep[0]);
  r.exit_status = wait_for(pid);
  if (plan.out == Out::File) r.output = read_file(out_file);
  return r;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/valkaron-textio-XXXXXX";
  // mkdtemp rewrites the Xs in place, so it needs a writable, NUL-terminated copy of the pattern.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) std::abort();
  path = name.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload does not throw; a failed removal is ignored.
  std::filesystem::remove_all(path, ignored);
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace valkaron::testing_child
