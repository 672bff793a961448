// What the services on POSIX (posix.cpp) and under Node.js (node.cpp) share
// besides file names and line ends: the state they keep per descriptor,
// reading through it, and the Windows numbers of errno values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sys/line_ends.h"
#include "sys/sys.h"

namespace valkaron::sys {

// Descriptors from 0 up to this have state of their own; the others pass
// their bytes unchanged.
inline constexpr int TRACKED_DESCRIPTORS = 1024;

// The state of a descriptor: the line ends of text, or bytes unchanged, and
// under Node, which reads and writes a file at a given offset, the file's
// position.
struct Descriptor {
  LineEnds line_ends;
  bool binary;      // opened by open_read: bytes pass unchanged
  bool positioned;  // a file whose position is kept here (Node)
  std::int64_t position;
};

// The state of h; nullptr past the tracked range.
Descriptor* descriptor_of(Handle h);

// Sets the state of h, where it is tracked.
void set_descriptor(Handle h, const Descriptor& state);

// Reads at most max bytes through raw: text with its line ends expanded,
// the bytes of a binary file or of an untracked descriptor unchanged.
bool read_descriptor(Handle h, RawRead raw, char* buffer, std::int32_t max, std::int32_t* got);

// The Windows number of a failed opening, creation, lock or truncation of
// path, from the errno value. A missing name is a missing folder unless
// missing_is_file: then the file is missing where its folder exists
// (is_folder tells, on the folder of a mapped path).
std::int32_t windows_error(int error, const char* path, bool missing_is_file,
                           bool (*is_folder)(const char* folder));

}  // namespace valkaron::sys
