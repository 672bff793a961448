// Fuzzing the error-text reader through a file handle against the same
// bytes in memory.
//
// Promise checked: the records read through the services layer (seek and
// read on an open file) give the same report, byte for byte, as the same
// file read from memory, wherever the file ends; and neither crashes or
// reads outside its buffers. The input is laid out as for fuzz_errtext
// (errtext_image.h); each input is written to a file, so this fuzzer is the
// slower of the two.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sys/sys.h"
#include "tests/fuzz/errtext_image.h"

namespace {

using namespace valkaron;

std::string temp_name() {
  const char* dir = std::getenv("TMPDIR");
  const std::string folder = dir && *dir ? dir : "/tmp";
  return folder + "/fuzz_errtext_" + std::to_string(getpid()) + ".eer";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_errtext::Image image;
  fuzz_errtext::decode(data, size, &image);
  errtext::MemoryImage memory{image.bytes, image.size};
  const fuzz_errtext::Report from_memory =
      fuzz_errtext::assemble(errtext::memory_source(&memory), image);

  static const std::string name = temp_name();
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return 0;
  const bool written = image.size == 0 || std::fwrite(image.bytes, 1, image.size, f) == image.size;
  if (std::fclose(f) != 0 || !written) return 0;
  sys::Handle handle = sys::INVALID_HANDLE;
  if (sys::open_read(name.c_str(), &handle) != 0) return 0;
  const fuzz_errtext::Report from_file = fuzz_errtext::assemble(errtext::handle_source(&handle), image);
  sys::close(handle);
  std::remove(name.c_str());

  if (from_memory.assembly != from_file.assembly || from_memory.text.length != from_file.text.length ||
      std::memcmp(from_memory.text.bytes, from_file.text.bytes,
                  static_cast<std::size_t>(from_memory.text.length)) != 0)
    __builtin_trap();
  return 0;
}
