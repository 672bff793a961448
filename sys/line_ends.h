// Reads of text that turn every LF not preceded by a CR into CR LF, so that
// the runtime above sees the same line ends as from a Windows console or
// file. Shared by the services on POSIX and under Node.js.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sys/sys.h"

namespace valkaron::sys {

// What a handle's earlier reads left: a CR LF that is already there stays as
// it is, even when a read ends between the two.
struct LineEnds {
  bool last_was_cr;
  bool lf_pending;  // the LF of an expanded line end did not fit the last read
};

// Reads up to max raw bytes into buffer: false on failure, *got = 0 at the end.
using RawRead = bool (*)(Handle h, char* buffer, std::size_t max, std::size_t* got);

// Reads at most max bytes through raw, expanding line ends. False when the
// raw read failed.
bool read_with_line_ends(LineEnds* state, Handle h, RawRead raw, char* buffer, std::int32_t max,
                         std::int32_t* got);

}  // namespace valkaron::sys
