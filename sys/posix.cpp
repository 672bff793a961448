// System services on POSIX: standard descriptors, reads with CR LF line ends
// (sys/line_ends.h), complete writes, positioning, and files opened without
// sharing through an exclusive flock. Program file names in Windows form are
// mapped by sys/path_map.h; the descriptors' state and the Windows numbers
// of errno values are shared with the Node.js services (sys/posix_like.h).
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sys/path_map.h"
#include "sys/posix_like.h"
#include "sys/sys.h"

namespace valkaron::sys {

namespace {

// A write to a closed pipe, or one past the file-size limit (ulimit -f),
// must fail with EPIPE or EFBIG rather than kill the process, so that it
// reaches the failure report as a full disk does.
void ignore_write_signals() {
  static const bool ignored = [] {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGPIPE, &action, nullptr) == 0 && sigaction(SIGXFSZ, &action, nullptr) == 0;
  }();
  (void)ignored;
}

// The real path of the folder of `path` (a mapped path) followed by the
// file's name in it, into out; false when the folder cannot be resolved.
bool resolved_path(const char* path, char* out, std::size_t capacity) {
  char folder[PATH_CAPACITY];
  char real[PATH_MAX];
  if (!parent_folder(path, folder, sizeof folder) || realpath(folder, real) == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  const int n = std::snprintf(out, capacity, "%s/%s", real, name);
  return n > 0 && static_cast<std::size_t>(n) < capacity;
}

bool is_folder(const char* folder) {
  struct stat st {};
  return stat(folder, &st) == 0 && S_ISDIR(st.st_mode);
}

// The Windows number of a failed opening or creation.
std::int32_t open_error(int error, const char* path, bool missing_is_file) {
  return windows_error(error, path, missing_is_file, is_folder);
}

void reset_state(int fd, bool binary) {
  set_descriptor(fd, Descriptor{LineEnds{false, false}, binary, false, 0});
}

bool raw_read(Handle h, char* buffer, std::size_t max, std::size_t* got) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(h), buffer, max);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) return false;
  }
}

// Reads at most max bytes: text with its line ends expanded, the bytes of
// a binary file unchanged. Descriptors past the tracked range are never the
// standard input.
bool read_lines(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  return read_descriptor(h, raw_read, buffer, max, got);
}

}  // namespace

Handle std_handle(StdStream which) {
  ignore_write_signals();
  const int fd = which == StdStream::Input ? STDIN_FILENO : STDOUT_FILENO;
  return fcntl(fd, F_GETFD) == -1 ? INVALID_HANDLE : static_cast<Handle>(fd);
}

bool is_char_device(Handle h) {
  struct stat st {};
  return fstat(static_cast<int>(h), &st) == 0 && S_ISCHR(st.st_mode);
}

bool is_console(Handle h) {
  return isatty(static_cast<int>(h)) == 1;
}

bool read_console(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  return read_lines(h, buffer, max, got);
}

bool read_file(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  return read_lines(h, buffer, max, got);
}

bool write(Handle h, const char* bytes, std::int32_t count) {
  ignore_write_signals();
  std::size_t done = 0;
  const std::size_t total = count > 0 ? static_cast<std::size_t>(count) : 0;
  while (done < total) {
    const ssize_t n = ::write(static_cast<int>(h), bytes + done, total - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

bool seek(Handle h, std::int64_t offset) {
  return lseek(static_cast<int>(h), static_cast<off_t>(offset), SEEK_SET) != static_cast<off_t>(-1);
}

void delete_file(const char* name) {
  char path[PATH_CAPACITY];
  if (!map_path(name, path, sizeof path)) return;
  // A file that another running instance holds keeps its lock: leave it.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return;
    }
    (void)unlink(path);
    ::close(fd);
    return;
  }
  if (errno != ENOENT) (void)unlink(path);
}

std::int32_t create_open(const char* name, Disposition disposition, Handle* out) {
  ignore_write_signals();
  *out = INVALID_HANDLE;
  char path[PATH_CAPACITY];
  if (!map_path(name, path, sizeof path)) return ERR_PATH_NOT_FOUND;
  int flags = O_RDWR | O_CLOEXEC | O_NOCTTY;
  switch (disposition) {
    case Disposition::OpenAlways:
    case Disposition::CreateAlways:
      flags |= O_CREAT;
      break;
    case Disposition::CreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
    case Disposition::OpenExisting:
      break;
  }
  const int fd = open(path, flags, 0666);
  if (fd < 0) return open_error(errno, path, disposition == Disposition::OpenExisting);
  // No sharing: another process holding the lock is a sharing violation.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return open_error(error, path, false);
  }
  // Emptied only once the lock is ours, never under another holder.
  if (disposition == Disposition::CreateAlways) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
      const int error = errno;
      ::close(fd);
      return open_error(error, path, false);
    }
  }
  reset_state(fd, false);
  *out = static_cast<Handle>(fd);
  return 0;
}

bool system_file_name(const char* name, char* buffer, std::int32_t capacity) {
  return capacity > 0 && map_path(name, buffer, static_cast<std::size_t>(capacity));
}

bool same_file(const char* a, const char* b) {
  char path_a[PATH_CAPACITY], path_b[PATH_CAPACITY];
  if (!map_path(a, path_a, sizeof path_a) || !map_path(b, path_b, sizeof path_b)) return false;
  struct stat st_a {}, st_b {};
  const bool exists_a = stat(path_a, &st_a) == 0;
  const bool exists_b = stat(path_b, &st_b) == 0;
  if (exists_a && exists_b) return st_a.st_dev == st_b.st_dev && st_a.st_ino == st_b.st_ino;
  if (exists_a || exists_b) return false;
  char resolved_a[PATH_CAPACITY + PATH_MAX], resolved_b[PATH_CAPACITY + PATH_MAX];
  return resolved_path(path_a, resolved_a, sizeof resolved_a) &&
         resolved_path(path_b, resolved_b, sizeof resolved_b) &&
         std::strcmp(resolved_a, resolved_b) == 0;
}

std::int32_t open_read(const char* name, Handle* out) {
  *out = INVALID_HANDLE;
  char path[PATH_CAPACITY];
  if (!map_path(name, path, sizeof path)) return ERR_PATH_NOT_FOUND;
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return open_error(errno, path, true);
  reset_state(fd, true);
  *out = static_cast<Handle>(fd);
  return 0;
}

bool close(Handle h) {
  reset_state(static_cast<int>(h), false);
  // On Linux the descriptor is gone even when close reports EINTR.
  return ::close(static_cast<int>(h)) == 0 || errno == EINTR;
}

std::int32_t path_list(char* buffer, std::int32_t capacity) {
  return path_list_of_environment(buffer, capacity);
}

void exit_process(int status) {
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace valkaron::sys
