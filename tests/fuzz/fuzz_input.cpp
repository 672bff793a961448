// Fuzzing the input statement on the console input unit.
//
// Promise checked: whatever bytes arrive on the standard input, a few input
// statements of one or two 8-byte reals, each ended by read_end, never
// crash and never read or write outside the unit's buffer or the variables
// (the sanitizers watch every access), and every statement ends with a
// status code the report knows (0, -1 or a failure code). The bytes come
// through a pipe put on descriptor 0; -max_len keeps them below the pipe's
// capacity, so writing them never blocks. close_all_units() resets the
// units after every input.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "textio/statements/statements.h"
#include "textio/textio.h"

namespace {

using namespace valkaron;

bool known_status(int status) {
  switch (status) {
    case IOS_OK:
    case IOS_END_OF_FILE:
    case IOS_NO_SEPARATOR:
    case IOS_NO_DIGITS:
    case IOS_REPEAT_ZERO:
    case IOS_READ_FAILED:
      return true;
    default:
      return false;
  }
}

// One statement reading `count` reals (1 or 2); the first failure stops
// the items, read_end always runs.
int read_statement(double* values, std::int32_t count) {
  int status = read_begin(UNIT_STDIN);
  for (std::int32_t i = 0; i < count && status == IOS_OK; ++i) status = read_real8(values + i, 1);
  const int end = read_end();
  return status != IOS_OK ? status : end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = write(fds[1], data + done, size - done);
    if (n <= 0) std::abort();  // -max_len is above the pipe's capacity
    done += static_cast<std::size_t>(n);
  }
  close(fds[1]);
  if (dup2(fds[0], 0) < 0) std::abort();
  close(fds[0]);

  double values[2] = {0.0, 0.0};
  const std::int32_t counts[] = {2, 1, 2, 1};
  for (std::int32_t count : counts) {
    const int status = read_statement(values, count);
    if (!known_status(status)) __builtin_trap();
    if (status != IOS_OK) break;
  }
  (void)rt::close_all_units();
  return 0;
}
