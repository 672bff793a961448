// The --trace option of the console programs: the trace file is created
// before the coordinates file is opened, receives the rows of each pass
// once its three methods have run, and is closed before the end-of-run
// pause, after a completed run and after a failure report alike. Its
// failures never touch the run: a file that cannot be created, or that is
// the coordinates file, stops the program before the banner; a later failing write is told once on the
// standard error, and the rest of the trace is dropped.
#include <cstdio>
#include <string>

#include "main/main.h"
#include "main/observer.h"
#include "main/options.h"
#include "main/trace.h"
#include "sys/sys.h"
#include "textio/textio.h"

namespace valkaron {

namespace {

struct TraceFile {
  const char* name;
  sys::Handle handle;
  bool failed;
  std::string rows;  // one pass's rows, its storage kept between passes
};

TraceFile trace_file{nullptr, sys::INVALID_HANDLE, false, {}};

void tell(const char* what, const char* name) {
  std::fprintf(stderr, "valkaron: %s the trace file %s\n", what, name);
  std::fflush(stderr);
}

void write_rows(std::string_view rows) {
  if (trace_file.failed || trace_file.handle == sys::INVALID_HANDLE) return;
  // One write per pass, in pieces that fit a system write.
  constexpr std::size_t PIECE = 1u << 20;
  for (std::size_t at = 0; at < rows.size(); at += PIECE) {
    const std::size_t n = rows.size() - at < PIECE ? rows.size() - at : PIECE;
    if (!sys::write(trace_file.handle, rows.data() + at, static_cast<std::int32_t>(n))) {
      trace_file.failed = true;
      tell("cannot write", trace_file.name);
      return;
    }
  }
}

void write_pass(void*, const PassTrace& trace) {
  trace_file.rows.clear();
  append_trace_rows(trace, trace_file.rows);
  write_rows(trace_file.rows);
}

void close_trace_file() {
  if (trace_file.handle == sys::INVALID_HANDLE) return;
  const bool closed = sys::close(trace_file.handle);
  trace_file.handle = sys::INVALID_HANDLE;
  if (!closed && !trace_file.failed) tell("cannot write", trace_file.name);
}

}  // namespace

std::optional<int> start_trace(int argc, const char* const* argv) {
  const Arguments arguments = read_arguments(argc, argv);
  if (!arguments.trace) return std::nullopt;
  const char* const name = arguments.trace_file;
  if (name == nullptr) {
    const std::string usage = usage_text();
    std::fputs(usage.c_str(), stderr);
    return 2;
  }

  // Created, the trace file would replace the coordinates file that the
  // run then cannot open.
  if (sys::same_file(name, COORDS_FILE_NAME.data())) {
    std::fprintf(stderr, "valkaron: the trace file %s is the coordinates file\n", name);
    std::fflush(stderr);
    return 2;
  }

  sys::Handle handle = sys::INVALID_HANDLE;
  if (sys::create_open(name, sys::Disposition::CreateAlways, &handle) != 0) {
    tell("cannot create", name);
    return 2;
  }
  trace_file = {name, handle, false, {}};
  write_rows(TRACE_HEADER);
  install_observer({nullptr, nullptr, nullptr, write_pass});
  before_end_of_run(close_trace_file);
  return std::nullopt;
}

}  // namespace valkaron
