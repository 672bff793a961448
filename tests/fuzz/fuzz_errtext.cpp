// Fuzzing the error-text reader and the assembly of the report, from bytes
// in memory.
//
// Promise checked: whatever the bytes of the file and whatever the failure,
// checking the header, reading the fixed texts and the failure's message
// and assembling the report text never crashes and never reads or writes
// outside a 152-byte record or the 256-character message buffer (the
// sanitizers watch every access), and the text never exceeds 256
// characters. The input is laid out over the records the report reads
// (errtext_image.h); fuzz_errtext_file reads the same files through a file
// handle.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/errtext_image.h"

using namespace valkaron;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_errtext::Image image;
  fuzz_errtext::decode(data, size, &image);
  errtext::MemoryImage memory{image.bytes, image.size};
  (void)fuzz_errtext::assemble(errtext::memory_source(&memory), image);
  return 0;
}
