// The fuzzers' error-text file and failure: a compact input laid out over
// the records that one report reads.
//
// A report reads record 0 (the header), the fixed-text records 256 to 268
// and the message record of its failure, each at offset 152 times its
// number. A raw file that reaches the fixed texts is 40,888 bytes, nearly
// all of them never read, and mutating those is what made a raw-bytes
// fuzzer slow. So an input is:
//   bytes 0-1  the failure code (little-endian, signed: -1 and -2 are the
//              end of the file and of a record);
//   byte  2    how the failure is placed: bit 0 a console unit (or the
//              coordinates file), bit 1 a statement number, bits 2-3 the
//              number of procedures in the traceback (0 to 2);
//   bytes 3-4  the file's size in bytes (little-endian); above the size of
//              all 269 records, the whole file;
//   then       152 bytes for each slot: record 0, the failure's message
//              record, records 256 to 268.
// Missing bytes are zero, as are the records no slot names; when the
// message record is record 0, the header's slot keeps it. Every byte the
// reader can look at is reachable, and so is every place where the file
// may end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textio/failure/errtext.h"
#include "textio/failure/failure.h"
#include "textio/textio.h"

namespace valkaron::fuzz_errtext {

// The failures the program reports, for the seeds.
inline constexpr std::int32_t PROGRAM_CODES[] = {
    15,    114,   115,   138,   141,   16483, 16505, 16506, 16514, 16520, 16521,
    16533, 16534, 16543, 18525, 18555, 18556, 22639, 22640, 22653, -1,    -2,
};

inline constexpr std::int32_t RECORDS = errtext::LAST_RECORD + 1;
inline constexpr std::size_t FILE_SIZE = static_cast<std::size_t>(RECORDS) * errtext::RECORD_SIZE;
inline constexpr std::size_t PREFIX = 5;
inline constexpr std::int32_t FIXED_FIRST = errtext::REC_OF;
inline constexpr std::size_t SLOTS = 2 + (errtext::LAST_RECORD - FIXED_FIRST + 1);
inline constexpr std::size_t ENCODED_SIZE = PREFIX + SLOTS * errtext::RECORD_SIZE;

struct Image {
  std::int32_t code;
  std::uint8_t placing;
  std::size_t size;                // the file's length
  unsigned char bytes[FILE_SIZE];  // the file's bytes (those past size are never read)
  std::int32_t written[SLOTS];     // the records the last decode wrote, to be cleared
  std::size_t written_count;
};

// The record that slot s names, for the given failure code.
inline std::int32_t slot_record(std::size_t s, std::int32_t code) {
  if (s == 0) return 0;
  if (s == 1) return report::failure_number(report::reported_code(code));
  return FIXED_FIRST + static_cast<std::int32_t>(s - 2);
}

// Lays the input out in image, which starts zeroed (a static one) and is
// used for nothing else; clearing only the records the last input wrote is
// what keeps this cheap.
inline void decode(const std::uint8_t* data, std::size_t size, Image* image) {
  for (std::size_t i = 0; i < image->written_count; ++i)
    std::memset(image->bytes + static_cast<std::size_t>(image->written[i]) * errtext::RECORD_SIZE, 0,
                errtext::RECORD_SIZE);
  image->written_count = 0;
  image->code = size >= 2 ? static_cast<std::int16_t>(data[0] | (data[1] << 8)) : 0;
  image->placing = size >= 3 ? data[2] : 0;
  const std::size_t length = size >= 5 ? static_cast<std::size_t>(data[3] | (data[4] << 8)) : FILE_SIZE;
  image->size = length < FILE_SIZE ? length : FILE_SIZE;
  bool taken[RECORDS] = {};
  const std::uint8_t* payload = data + PREFIX;
  const std::size_t available = size > PREFIX ? size - PREFIX : 0;
  for (std::size_t s = 0; s < SLOTS; ++s) {
    const std::size_t from = s * errtext::RECORD_SIZE;
    if (from >= available) break;
    const std::int32_t record = slot_record(s, image->code);
    if (taken[record]) continue;
    taken[record] = true;
    image->written[image->written_count++] = record;
    const std::size_t n = available - from < static_cast<std::size_t>(errtext::RECORD_SIZE)
                              ? available - from
                              : static_cast<std::size_t>(errtext::RECORD_SIZE);
    std::memcpy(image->bytes + static_cast<std::size_t>(record) * errtext::RECORD_SIZE,
                payload + from, n);
  }
}

// The compact input of a whole file (file_size bytes of it) with the given
// failure and placing: the seeds made from the project's own file.
inline std::size_t encode(const unsigned char* file, std::size_t file_size, std::int32_t code,
                          std::uint8_t placing, std::uint8_t* out) {
  const auto c = static_cast<std::uint16_t>(static_cast<std::int16_t>(code));
  const std::size_t length = file_size < FILE_SIZE ? file_size : 0xFFFF;
  out[0] = static_cast<std::uint8_t>(c & 0xFF);
  out[1] = static_cast<std::uint8_t>(c >> 8);
  out[2] = placing;
  out[3] = static_cast<std::uint8_t>(length & 0xFF);
  out[4] = static_cast<std::uint8_t>(length >> 8);
  std::size_t n = PREFIX;
  for (std::size_t s = 0; s < SLOTS; ++s) {
    const std::size_t at = static_cast<std::size_t>(slot_record(s, code)) * errtext::RECORD_SIZE;
    for (std::size_t i = 0; i < static_cast<std::size_t>(errtext::RECORD_SIZE); ++i)
      out[n++] = at + i < file_size ? file[at + i] : 0;
  }
  return n;
}

struct Report {
  report::Assembly assembly;
  report::Text text;
};

// Checks the header, reads the fixed texts and assembles the report of
// the failure from the source; the report may not exceed the message
// buffer.
inline Report assemble(const errtext::Source& source, const Image& image) {
  report::FileState state = report::FileState::Incompatible;
  errtext::FixedTexts texts{};
  if (errtext::header_matches(source)) {
    errtext::read_fixed_texts(source, &texts);
    state = report::FileState::Ready;
  }
  static const char* procedures[] = {"OPENCOORDS", "VALKARON"};
  report::Failure f{};
  f.code = report::reported_code(image.code);
  f.unit.present = true;
  f.unit.console_unit = (image.placing & 1) != 0;
  f.unit.number = f.unit.console_unit ? UNIT_CONSOLE_INPUT : 3;
  std::strcpy(f.unit.name, f.unit.console_unit ? "STDIN" : "c:\\temp\\coords.dat");
  f.unit.record_number = 7;
  f.unit.column = 7;
  f.statement = (image.placing & 2) != 0 ? 120 : 0;
  f.source_file = "marlowSEEK.cpp";
  f.procedures = procedures;
  f.procedure_count = ((image.placing >> 2) & 3) % 3;
  Report r{};
  r.assembly = report::assemble(f, state, &source, texts, &r.text);
  if (r.text.length < 0 || r.text.length > report::MESSAGE_CAPACITY) __builtin_trap();
  return r;
}

}  // namespace valkaron::fuzz_errtext
