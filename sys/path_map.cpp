// Program file names in Windows form on a POSIX file system.
#include "sys/path_map.h"

#include <cstdlib>
#include <cstring>

namespace valkaron::sys {

namespace {

bool equal_ignoring_case(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

const char* temporary_directory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
}

}  // namespace

bool map_path(const char* name, char* out, std::size_t capacity) {
  std::size_t used = 0;
  // The test keeps one byte free, so the NUL written after the loop always fits.
  auto put = [&](const char* text, std::size_t n) {
    if (used + n >= capacity) return false;
    std::memcpy(out + used, text, n);
    used += n;
    return true;
  };
  // name[1] is read only when name[0] is a letter, so an empty name is safe.
  const bool drive =
      ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) && name[1] == ':';
  const char* rest = drive ? name + 2 : name;
  // Short-circuiting reads rest[5] only after four letters matched, so a shorter name stops at its
  // NUL; "c:\Temp\x" with TMPDIR unset becomes "/tmp/x", since rest keeps its separator, while
  // "c:\temporary" falls through.
  if (drive && (rest[0] == '\\' || rest[0] == '/') && equal_ignoring_case(rest + 1, "temp", 4) &&
      (rest[5] == '\0' || rest[5] == '\\' || rest[5] == '/')) {
    const char* dir = temporary_directory();
    if (!put(dir, std::strlen(dir))) return false;
    rest += 5;
  }
  // Other names keep everything after the drive: "d:\data\f" becomes "/data/f".
  for (; *rest != '\0'; ++rest) {
    const char c = *rest == '\\' ? '/' : *rest;
    if (!put(&c, 1)) return false;
  }
  out[used] = '\0';
  return true;
}

bool parent_folder(const char* path, char* out, std::size_t capacity) {
  const std::size_t length = std::strlen(path);
  // The +2 leaves room for "." and its NUL even when path is shorter, as for "".
  if (length + 2 > capacity) return false;
  std::memcpy(out, path, length + 1);
  char* slash = std::strrchr(out, '/');
  // "a/b" gives "a", "/b" gives "/", "b" gives ".".
  if (slash == nullptr) {
    std::memcpy(out, ".", 2);
  } else if (slash == out) {
    slash[1] = '\0';
  } else {
    *slash = '\0';
  }
  return true;
}

std::int32_t path_list_of_environment(char* buffer, std::int32_t capacity) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || capacity <= 0) return 0;
  const std::size_t length = std::strlen(path);
  if (length + 1 > static_cast<std::size_t>(capacity)) return 0;
  // "/usr/bin:/bin" becomes "/usr/bin;/bin" and returns 13; an empty PATH also returns 0.
  for (std::size_t i = 0; i < length; ++i) buffer[i] = path[i] == ':' ? ';' : path[i];
  buffer[length] = '\0';
  return static_cast<std::int32_t>(length);
}

}  // namespace valkaron::sys
