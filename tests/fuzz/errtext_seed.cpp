// Writes the error-text fuzzers' seeds (errtext_image.h) from an error-text
// file: one for each failure the program reports, in turn with each way of
// placing it, named after the file and the failure.
//   errtext_seed FILE.EER FOLDER
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fuzz/errtext_image.h"

int main(int argc, char** argv) {
  using namespace valkaron::fuzz_errtext;
  if (argc != 3) {
    std::fprintf(stderr, "usage: errtext_seed FILE.EER FOLDER\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<unsigned char> file(FILE_SIZE);
  const std::size_t have = std::fread(file.data(), 1, file.size(), in);
  std::fclose(in);
  std::vector<std::uint8_t> out(ENCODED_SIZE);
  std::string base = argv[1];
  base = base.substr(base.find_last_of('/') + 1);
  std::uint8_t placing = 0;
  for (std::int32_t code : PROGRAM_CODES) {
    const std::size_t n = encode(file.data(), have, code, placing, out.data());
    placing = static_cast<std::uint8_t>((placing + 1) % 12);
    const std::string name = std::string(argv[2]) + "/" + base + "-" + std::to_string(code);
    std::FILE* o = std::fopen(name.c_str(), "wb");
    if (!o || std::fwrite(out.data(), 1, n, o) != n || std::fclose(o) != 0) {
      std::perror(name.c_str());
      return 1;
    }
  }
  return 0;
}
