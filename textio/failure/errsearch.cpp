// Finding the error-text file: "MSGRT.EER" in the current directory, then
// "msgrt.eer" in each directory of PATH (';' between directories, a '\'
// added when a directory does not end with one, empty entries and
// directories longer than 1014 characters skipped). Names are
// case-sensitive on POSIX systems, so there both spellings are tried in
// each place.
#include <cstring>

#include "textio/failure/errtext.h"

namespace valkaron::errtext {
namespace {

constexpr std::int32_t DIRECTORY_LIMIT = 1014;
constexpr char UPPER_NAME[] = "MSGRT.EER";
constexpr char LOWER_NAME[] = "msgrt.eer";
constexpr std::int32_t NAME_LENGTH = 9;
// PATH as Windows allows it at most: 32767 characters and the NUL.
constexpr std::int32_t PATH_CAPACITY = 32768;

#ifdef _WIN32
constexpr bool CASE_SENSITIVE = false;
#else
constexpr bool CASE_SENSITIVE = true;
#endif

bool try_open(const char* name, sys::Handle* out) {
  sys::Handle handle = sys::INVALID_HANDLE;
  if (sys::open_read(name, &handle) != 0 || handle == sys::INVALID_HANDLE) return false;
  *out = handle;
  return true;
}

// Tries `directory` (length bytes, not NUL-terminated) with the file name.
bool try_directory(const char* directory, std::int32_t length, sys::Handle* out) {
  if (length <= 0 || length > DIRECTORY_LIMIT) return false;
  char name[DIRECTORY_LIMIT + 1 + NAME_LENGTH + 1];
  std::memcpy(name, directory, static_cast<std::size_t>(length));
  std::int32_t n = length;
  if (name[n - 1] != '\\') name[n++] = '\\';
  std::memcpy(name + n, LOWER_NAME, NAME_LENGTH + 1);
  if (try_open(name, out)) return true;
  if (!CASE_SENSITIVE) return false;
  std::memcpy(name + n, UPPER_NAME, NAME_LENGTH + 1);
  return try_open(name, out);
}

}  // namespace

bool find_file(sys::Handle* out) {
  if (try_open(UPPER_NAME, out)) return true;
  if (CASE_SENSITIVE && try_open(LOWER_NAME, out)) return true;

  static char list[PATH_CAPACITY];
  std::int32_t length = sys::path_list(list, PATH_CAPACITY);
  if (length <= 0) return false;
  if (length > PATH_CAPACITY - 1) length = PATH_CAPACITY - 1;
  std::int32_t start = 0;
  while (start <= length) {
    std::int32_t end = start;
    while (end < length && list[end] != ';' && list[end] != '\0') ++end;
    if (try_directory(list + start, end - start, out)) return true;
    if (end >= length || list[end] == '\0') break;
    start = end + 1;
  }
  return false;
}

}  // namespace valkaron::errtext
