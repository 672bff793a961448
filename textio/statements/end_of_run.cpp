// The end of the run: the pause text on the standard output, one line read
// from the standard input and discarded, then the exit with the status.
#include "sys/sys.h"
#include "textio/textio.h"

namespace valkaron {
namespace {

constexpr char PAUSE_TEXT[] = "\nProgram completed\nPress Enter to Continue.";
constexpr std::int32_t PAUSE_LINE_LIMIT = 80;

void (*pending_action)() = nullptr;

}  // namespace

void before_end_of_run(void (*action)()) {
  pending_action = action;
}

void end_of_run(int exit_status) {
  if (pending_action != nullptr) {
    void (*const action)() = pending_action;
    pending_action = nullptr;
    action();
  }
  const sys::Handle out = sys::std_handle(sys::StdStream::Output);
  if (out != sys::INVALID_HANDLE) (void)sys::write(out, PAUSE_TEXT, sizeof PAUSE_TEXT - 1);

  // Whatever the reading brings (a line, the end of the input, a failure,
  // no standard input at all) the run ends the same way.
  const sys::Handle in = sys::std_handle(sys::StdStream::Input);
  if (in != sys::INVALID_HANDLE) {
    char line[PAUSE_LINE_LIMIT];
    std::int32_t got = 0;
    if (sys::is_console(in))
      (void)sys::read_console(in, line, PAUSE_LINE_LIMIT, &got);
    else
      (void)sys::read_file(in, line, PAUSE_LINE_LIMIT, &got);
  }
  sys::exit_process(exit_status);
}

}  // namespace valkaron
