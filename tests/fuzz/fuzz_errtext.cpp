// Fuzzing the error-text file reader and the assembly of the report.
//
// Promise checked: whatever the bytes of the file, checking the header,
// reading the fixed texts and the message of every failure code and
// assembling the report text never crashes and never reads or writes
// outside a 152-byte record or the 256-character message buffer (the
// sanitizers watch every access); the text never exceeds 256 characters;
// and the records read through a file handle (seek + read) give the same
// report as the same bytes read from memory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textio/errtext.h"
#include "textio/report.h"
#include "sys/sys.h"
#include "textio/textio.h"

namespace {

using namespace valkaron;

constexpr std::int32_t CODES[] = {
    15,    114,   115,   138,   141,   16483, 16505, 16506, 16514, 16520, 16521,
    16533, 16534, 16543, 18525, 18555, 18556, 22639, 22640, 22653, -1,    -2,
};

std::string temp_name() {
  const char* dir = std::getenv("TMPDIR");
  const std::string folder = dir && *dir ? dir : "/tmp";
  return folder + "/fuzz_errtext_" + std::to_string(getpid()) + ".eer";
}

struct Report {
  report::Assembly assembly;
  report::Text text;
};

void assemble_all(const errtext::Source& source, std::int32_t extra_code, Report* out,
                  std::size_t count) {
  report::FileState state = report::FileState::Incompatible;
  errtext::FixedTexts texts{};
  if (errtext::header_matches(source)) {
    errtext::read_fixed_texts(source, &texts);
    state = report::FileState::Ready;
  }
  const char* procedures[] = {"OPENCOORDS", "VALKARON"};
  for (std::size_t i = 0; i < count; ++i) {
    report::Failure f{};
    f.code = report::reported_code(i < std::size(CODES) ? CODES[i] : extra_code);
    f.unit.present = true;
    f.unit.console_unit = (i % 2) == 0;
    f.unit.number = f.unit.console_unit ? UNIT_CONSOLE_INPUT : 3;
    std::strcpy(f.unit.name, f.unit.console_unit ? "STDIN" : "c:\\temp\\coords.dat");
    f.unit.record_number = static_cast<std::int32_t>(i);
    f.unit.column = 7;
    f.statement = (i % 3) == 0 ? 0 : 120;
    f.source_file = "marlowSEEK.cpp";
    f.procedures = procedures;
    f.procedure_count = static_cast<std::int32_t>(i % 3);
    out[i].text = report::Text{};
    out[i].assembly = report::assemble(f, state, &source, texts, &out[i].text);
    if (out[i].text.length < 0 || out[i].text.length > report::MESSAGE_CAPACITY) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t COUNT = std::size(CODES) + 1;
  std::int32_t extra_code = 0;
  if (size >= 2) extra_code = data[0] | (data[1] << 8);

  errtext::MemoryImage image{data, size};
  static Report from_memory[COUNT];
  assemble_all(errtext::memory_source(&image), extra_code, from_memory, COUNT);

  // The same bytes as a file, read through the services layer.
  static const std::string name = temp_name();
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return 0;
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return 0;
  sys::Handle handle = sys::INVALID_HANDLE;
  if (sys::open_read(name.c_str(), &handle) != 0) return 0;
  static Report from_file[COUNT];
  assemble_all(errtext::handle_source(&handle), extra_code, from_file, COUNT);
  sys::close(handle);
  std::remove(name.c_str());

  for (std::size_t i = 0; i < COUNT; ++i) {
    if (from_memory[i].assembly != from_file[i].assembly ||
        from_memory[i].text.length != from_file[i].text.length ||
        std::memcmp(from_memory[i].text.bytes, from_file[i].text.bytes,
                    static_cast<std::size_t>(from_memory[i].text.length)) != 0)
      __builtin_trap();
  }
  return 0;
}
