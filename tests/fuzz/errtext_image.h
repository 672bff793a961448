// The fuzzers' error-text file: a compact input laid out over the records
// that the report reads.
//
// The report reads only record 0 (the header), the message record of each
// failure it assembles and the fixed-text records 256 to 268, and each of
// them at offset 152 times its number. A raw file that reaches the fixed
// texts is 40,888 bytes, nearly all of them never read; mutating those is
// what made a raw-bytes fuzzer slow. So an input is:
//   bytes 0-1  the extra failure code (little-endian), assembled after the
//              fixed list of codes;
//   bytes 2-3  the file's size in bytes (little-endian); above the size of
//              all 269 records, the whole file;
//   then       152 bytes for each slot: record 0, the message records of
//              the codes in order (the extra one last), records 256 to 268.
// Missing bytes are zero, as are the records no slot names; a record that
// two slots name keeps the first. Every byte the reader can look at is
// reachable, and so is every place where the file may end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "textio/errtext.h"
#include "textio/report.h"
#include "textio/textio.h"

namespace valkaron::fuzz_errtext {

inline constexpr std::int32_t CODES[] = {
    15,    114,   115,   138,   141,   16483, 16505, 16506, 16514, 16520, 16521,
    16533, 16534, 16543, 18525, 18555, 18556, 22639, 22640, 22653, -1,    -2,
};
inline constexpr std::size_t CODE_COUNT = std::size(CODES) + 1;  // and the extra one

inline constexpr std::int32_t RECORDS = errtext::LAST_RECORD + 1;
inline constexpr std::size_t FILE_SIZE = static_cast<std::size_t>(RECORDS) * errtext::RECORD_SIZE;
inline constexpr std::size_t PREFIX = 4;
inline constexpr std::int32_t FIXED_FIRST = errtext::REC_OF;
inline constexpr std::size_t SLOTS = 1 + CODE_COUNT + (errtext::LAST_RECORD - FIXED_FIRST + 1);

struct Image {
  std::int32_t extra_code;
  std::size_t size;                // the file's length
  unsigned char bytes[FILE_SIZE];  // the file's bytes (those past size are never read)
  std::int32_t written[SLOTS];     // the records the last decode wrote, to be cleared
  std::size_t written_count;
};

// The record that slot s names, for the given extra code.
inline std::int32_t slot_record(std::size_t s, std::int32_t extra_code) {
  if (s == 0) return 0;
  if (s <= CODE_COUNT) {
    const std::int32_t code = s <= std::size(CODES) ? CODES[s - 1] : extra_code;
    return report::failure_number(report::reported_code(code));
  }
  return FIXED_FIRST + static_cast<std::int32_t>(s - 1 - CODE_COUNT);
}

// Lays the input out in image, which starts zeroed (a static one) and is
// used for nothing else; clearing only the records the last input wrote is
// what keeps this cheap.
inline void decode(const std::uint8_t* data, std::size_t size, Image* image) {
  for (std::size_t i = 0; i < image->written_count; ++i)
    std::memset(image->bytes + static_cast<std::size_t>(image->written[i]) * errtext::RECORD_SIZE, 0,
                errtext::RECORD_SIZE);
  image->written_count = 0;
  image->extra_code = size >= 2 ? data[0] | (data[1] << 8) : 0;
  const std::size_t length = size >= 4 ? static_cast<std::size_t>(data[2] | (data[3] << 8)) : FILE_SIZE;
  image->size = length < FILE_SIZE ? length : FILE_SIZE;
  bool taken[RECORDS] = {};
  const std::uint8_t* payload = size > PREFIX ? data + PREFIX : nullptr;
  const std::size_t available = size > PREFIX ? size - PREFIX : 0;
  for (std::size_t s = 0; s < SLOTS; ++s) {
    const std::size_t from = s * errtext::RECORD_SIZE;
    if (from >= available) break;
    const std::int32_t record = slot_record(s, image->extra_code);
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

// The compact input of a whole file (at most FILE_SIZE bytes), the extra
// code 0: for seeds made from the project's own file.
inline std::size_t encode(const unsigned char* file, std::size_t file_size, std::uint8_t* out) {
  out[0] = 0;
  out[1] = 0;
  out[2] = 0xFF;
  out[3] = 0xFF;
  std::size_t n = PREFIX;
  for (std::size_t s = 0; s < SLOTS; ++s) {
    const std::size_t at = static_cast<std::size_t>(slot_record(s, 0)) * errtext::RECORD_SIZE;
    for (std::int32_t i = 0; i < errtext::RECORD_SIZE; ++i)
      out[n++] = at + static_cast<std::size_t>(i) < file_size ? file[at + static_cast<std::size_t>(i)] : 0;
  }
  return n;
}
inline constexpr std::size_t ENCODED_SIZE = PREFIX + SLOTS * errtext::RECORD_SIZE;

struct Report {
  report::Assembly assembly;
  report::Text text;
};

// Checks the header, reads the fixed texts and assembles the report of
// every code from the source; no report may exceed the message buffer.
inline void assemble_all(const errtext::Source& source, std::int32_t extra_code, Report* out) {
  report::FileState state = report::FileState::Incompatible;
  errtext::FixedTexts texts{};
  if (errtext::header_matches(source)) {
    errtext::read_fixed_texts(source, &texts);
    state = report::FileState::Ready;
  }
  const char* procedures[] = {"OPENCOORDS", "VALKARON"};
  for (std::size_t i = 0; i < CODE_COUNT; ++i) {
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

}  // namespace valkaron::fuzz_errtext
