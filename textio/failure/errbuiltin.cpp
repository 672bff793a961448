// The error-text file built into the program, where the build carries one.
#include "textio/failure/errtext.h"

#if VALKARON_BUILTIN_ERROR_TEXT
#include "sys/builtin_error_text.h"
#endif

namespace valkaron::errtext {

bool builtin_file([[maybe_unused]] MemoryImage* out) {
#if VALKARON_BUILTIN_ERROR_TEXT
  *out = MemoryImage{sys::BUILTIN_ERROR_TEXT, sys::BUILTIN_ERROR_TEXT_SIZE};
  return true;
#else
  return false;
#endif
}

}  // namespace valkaron::errtext
