// System services under Node.js, for the program run as `node
// valkaron-node.js`: the standard descriptors and files through Node's
// synchronous file calls (node_services.js), with the file names
// (sys/path_map.h), the descriptors' state, line ends and Windows numbers of
// errno values (sys/posix_like.h) of the POSIX build, so the program reads
// and writes the same files there. The environment comes from Node's
// (node_env.js). Node has no file locks: node_services.js holds a file
// through a lock file beside it.
#include <cstddef>

#include "sys/path_map.h"
#include "sys/posix_like.h"
#include "sys/sys.h"

// Node's side, in node_services.js (linked with --js-library). A failed
// opening gives minus its errno value.
extern "C" {
void node_setup();
int node_valid(int fd);
int node_is_char_device(int fd);
int node_isatty(int fd);
int node_is_folder(const char* name);
// Bytes read at offset (-1: the descriptor's own position); -1 on failure.
int node_read(int fd, char* buffer, int max, double offset);
int node_write(int fd, const char* bytes, int count, double offset);
// disposition: 0 open always, 1 open existing, 2 create new, 3 create always.
int node_open(const char* name, int disposition);
int node_open_read(const char* name);
int node_held(const char* name);
int node_same_file(const char* a, const char* b);
void node_unlink(const char* name);
int node_close(int fd);
void node_exit(int status);
}

namespace valkaron::sys {

namespace {

bool raw_read(Handle h, char* buffer, std::size_t max, std::size_t* got) {
  Descriptor* d = descriptor_of(h);
  const double offset = d != nullptr && d->positioned ? static_cast<double>(d->position) : -1.0;
  const int n = node_read(static_cast<int>(h), buffer, static_cast<int>(max), offset);
  if (n < 0) return false;
  if (d != nullptr && d->positioned) d->position += n;
  *got = static_cast<std::size_t>(n);
  return true;
}

// Reads at most max bytes: text with its line ends expanded, the bytes of
// a binary file unchanged.
bool read_bytes(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  return read_descriptor(h, raw_read, buffer, max, got);
}

bool is_folder(const char* folder) {
  return node_is_folder(folder) != 0;
}

// A descriptor becomes a handle; minus an errno value, the Windows number
// of the failed opening of path.
std::int32_t opened(int result, const char* path, bool missing_is_file, bool binary, Handle* out) {
  if (result < 0) return windows_error(-result, path, missing_is_file, is_folder);
  if (result >= TRACKED_DESCRIPTORS) {
    (void)node_close(result);
    return ERR_NO_MORE_FILES;
  }
  set_descriptor(result, Descriptor{LineEnds{false, false}, binary, true, 0});
  *out = static_cast<Handle>(result);
  return 0;
}

}  // namespace

Handle std_handle(StdStream which) {
  node_setup();
  const int fd = which == StdStream::Input ? 0 : 1;
  return node_valid(fd) != 0 ? static_cast<Handle>(fd) : INVALID_HANDLE;
}

bool is_char_device(Handle h) {
  return node_is_char_device(static_cast<int>(h)) != 0;
}

bool is_console(Handle h) {
  return node_isatty(static_cast<int>(h)) != 0;
}

bool read_console(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  return read_bytes(h, buffer, max, got);
}

bool read_file(Handle h, char* buffer, std::int32_t max, std::int32_t* got) {
  return read_bytes(h, buffer, max, got);
}

bool write(Handle h, const char* bytes, std::int32_t count) {
  if (count <= 0) return count == 0;
  Descriptor* d = descriptor_of(h);
  const bool positioned = d != nullptr && d->positioned;
  const double offset = positioned ? static_cast<double>(d->position) : -1.0;
  if (node_write(static_cast<int>(h), bytes, count, offset) == 0) return false;
  if (positioned) d->position += count;
  return true;
}

bool seek(Handle h, std::int64_t offset) {
  Descriptor* d = descriptor_of(h);
  if (d == nullptr || !d->positioned || offset < 0) return false;
  d->position = offset;
  return true;
}

void delete_file(const char* name) {
  node_setup();
  char path[PATH_CAPACITY];
  if (!map_path(name, path, sizeof path)) return;
  // A file that a running copy of the program holds is left alone.
  if (node_held(path) != 0) return;
  node_unlink(path);
}

std::int32_t create_open(const char* name, Disposition disposition, Handle* out) {
  node_setup();
  *out = INVALID_HANDLE;
  char path[PATH_CAPACITY];
  if (!map_path(name, path, sizeof path)) return ERR_PATH_NOT_FOUND;
  int how = 0;
  switch (disposition) {
    case Disposition::OpenAlways:
      how = 0;
      break;
    case Disposition::OpenExisting:
      how = 1;
      break;
    case Disposition::CreateNew:
      how = 2;
      break;
    case Disposition::CreateAlways:
      how = 3;
      break;
  }
  return opened(node_open(path, how), path, disposition == Disposition::OpenExisting, false, out);
}

bool system_file_name(const char* name, char* buffer, std::int32_t capacity) {
  return capacity > 0 && map_path(name, buffer, static_cast<std::size_t>(capacity));
}

bool same_file(const char* a, const char* b) {
  node_setup();
  char path_a[PATH_CAPACITY], path_b[PATH_CAPACITY];
  if (!map_path(a, path_a, sizeof path_a) || !map_path(b, path_b, sizeof path_b)) return false;
  return node_same_file(path_a, path_b) != 0;
}

std::int32_t open_read(const char* name, Handle* out) {
  node_setup();
  *out = INVALID_HANDLE;
  char path[PATH_CAPACITY];
  if (!map_path(name, path, sizeof path)) return ERR_PATH_NOT_FOUND;
  return opened(node_open_read(path), path, true, true, out);
}

bool close(Handle h) {
  set_descriptor(h, Descriptor{});
  return node_close(static_cast<int>(h)) != 0;
}

std::int32_t path_list(char* buffer, std::int32_t capacity) {
  return path_list_of_environment(buffer, capacity);
}

void exit_process(int status) {
  for (;;) node_exit(status);
}

}  // namespace valkaron::sys
