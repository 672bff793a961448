// Program file names in Windows form on a POSIX file system, shared by the
// services on POSIX and under Node.js: "c:\temp\..." lands in the temporary
// directory ($TMPDIR, else /tmp), other names lose their drive letter and
// get forward slashes; the PATH list is handed up with ';' between folders.
#pragma once

#include <cstddef>
#include <cstdint>

namespace valkaron::sys {

inline constexpr std::size_t PATH_CAPACITY = 4096;

// Maps a program file name onto the file system, NUL-terminated, into out.
// False when it does not fit.
bool map_path(const char* name, char* out, std::size_t capacity);

// The folder of the file at path (a mapped path) into out: "." for a bare
// name, "/" for a file in the root. False when it does not fit.
bool parent_folder(const char* path, char* out, std::size_t capacity);

// Copies PATH, folders separated by ';', NUL-terminated, into buffer.
// Returns its length, 0 when PATH is missing or does not fit.
std::int32_t path_list_of_environment(char* buffer, std::int32_t capacity);

}  // namespace valkaron::sys
