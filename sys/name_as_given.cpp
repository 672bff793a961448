// The file names of the systems that take a program file name as it is
// given (Windows, and the page, which keeps its files under their program
// names as Windows does).
#include <cstring>

#include "sys/sys.h"

namespace valkaron::sys {

bool system_file_name(const char* name, char* buffer, std::int32_t capacity) {
  const std::size_t length = std::strlen(name);
  if (capacity <= 0 || length >= static_cast<std::size_t>(capacity)) return false;
  std::memcpy(buffer, name, length + 1);
  return true;
}

}  // namespace valkaron::sys
