// The project's error-text file MSGRT.EER built into the program, in the
// builds that carry it (the web page's, and the packaged programs'): its
// bytes are generated at build time by sys/embed_error_text.cmake.
#pragma once

#include <cstddef>

namespace valkaron::sys {

extern const unsigned char BUILTIN_ERROR_TEXT[];
extern const std::size_t BUILTIN_ERROR_TEXT_SIZE;

}  // namespace valkaron::sys
