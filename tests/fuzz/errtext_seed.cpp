// Writes the fuzzers' compact form (errtext_image.h) of an error-text file:
//   errtext_seed FILE.EER OUT
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tests/fuzz/errtext_image.h"

int main(int argc, char** argv) {
  using namespace valkaron::fuzz_errtext;
  if (argc != 3) {
    std::fprintf(stderr, "usage: errtext_seed FILE.EER OUT\n");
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
  const std::size_t n = encode(file.data(), have, out.data());
  // The size field says "the whole file" only when it is whole.
  if (have < FILE_SIZE) {
    out[2] = static_cast<std::uint8_t>(have & 0xFF);
    out[3] = static_cast<std::uint8_t>(have >> 8);
  }
  std::FILE* o = std::fopen(argv[2], "wb");
  if (!o || std::fwrite(out.data(), 1, n, o) != n || std::fclose(o) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
