// The per-descriptor state and the errno mapping of the POSIX and Node.js
// services (sys/posix_like.h).
#include "sys/posix_like.h"

#include <cerrno>

#include "sys/path_map.h"

namespace valkaron::sys {

namespace {

Descriptor descriptors[TRACKED_DESCRIPTORS];

}  // namespace

Descriptor* descriptor_of(Handle h) {
  if (h < 0 || h >= TRACKED_DESCRIPTORS) return nullptr;
  return &descriptors[h];
}

void set_descriptor(Handle h, const Descriptor& state) {
  if (Descriptor* d = descriptor_of(h)) *d = state;
}

bool read_descriptor(Handle h, RawRead raw, char* buffer, std::int32_t max, std::int32_t* got) {
  *got = 0;
  if (max <= 0) return true;
  Descriptor* d = descriptor_of(h);
  if (d == nullptr || d->binary) {
    std::size_t n = 0;
    if (!raw(h, buffer, static_cast<std::size_t>(max), &n)) return false;
    *got = static_cast<std::int32_t>(n);
    return true;
  }
  return read_with_line_ends(&d->line_ends, h, raw, buffer, max, got);
}

std::int32_t windows_error(int error, const char* path, bool missing_is_file,
                           bool (*is_folder)(const char* folder)) {
  switch (error) {
    case ENOENT: {
      if (!missing_is_file) return ERR_PATH_NOT_FOUND;
      // The file is missing when its folder exists; else the folder is.
      char folder[PATH_CAPACITY];
      if (!parent_folder(path, folder, sizeof folder)) return ERR_PATH_NOT_FOUND;
      return is_folder(folder) ? ERR_FILE_NOT_FOUND : ERR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ERR_PATH_NOT_FOUND;
    case EEXIST:
      return ERR_FILE_EXISTS;
    case EMFILE:
    case ENFILE:
      return ERR_NO_MORE_FILES;
    case EROFS:
      return ERR_WRITE_PROTECT;
    case EWOULDBLOCK:
      return ERR_SHARING_VIOLATION;
    default:  // EACCES, EPERM, EISDIR and the rest
      return ERR_ACCESS_DENIED;
  }
}

}  // namespace valkaron::sys
