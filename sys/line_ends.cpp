// Reads of text with every bare LF turned into CR LF.
#include "sys/line_ends.h"

namespace valkaron::sys {

// Each raw byte takes at most two places, so at most half of the room is
// asked for; a single free place may leave the LF pending.
bool read_with_line_ends(LineEnds* state, Handle h, RawRead raw, char* buffer, std::int32_t max,
                         std::int32_t* got) {
  *got = 0;
  if (max <= 0) return true;
  std::int32_t used = 0;
  if (state->lf_pending) {
    buffer[used++] = '\n';
    state->lf_pending = false;
    state->last_was_cr = false;
    if (used == max) {
      *got = used;
      return true;
    }
  }
  const std::int32_t room = max - used;
  const std::size_t ask = static_cast<std::size_t>(room >= 2 ? room / 2 : 1);
  char bytes[4096];
  const std::size_t limit = ask < sizeof bytes ? ask : sizeof bytes;
  std::size_t n = 0;
  // A pending LF already delivered something: do not block for more.
  if (used == 0 && !raw(h, bytes, limit, &n)) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\n' && !state->last_was_cr) {
      buffer[used++] = '\r';
      if (used == max) {
        state->lf_pending = true;
        state->last_was_cr = true;
        break;
      }
    }
    buffer[used++] = c;
    state->last_was_cr = c == '\r';
  }
  *got = used;
  return true;
}

}  // namespace valkaron::sys
