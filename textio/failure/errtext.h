// The error-text file "MSGRT.EER": records of 152 bytes, read by number.
// Record 0 is the header, records 1 to 255 hold the message of each failure
// number, records 256 to 268 the fixed texts of the failure report. The
// reader trusts nothing in the file: every offset and length is checked
// before use, and a record that is not wholly in the file is not found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sys/sys.h"

namespace valkaron::errtext {

inline constexpr std::int32_t RECORD_SIZE = 152;

// Record 0: the first HEADER_LENGTH bytes are the header text.
inline constexpr char HEADER[] = "#msgrt 3.00";
inline constexpr std::int32_t HEADER_LENGTH = 11;

// Records 1 to 255: a message text ended by a zero byte in bytes 0 to 146,
// the kind in byte 147 and up to four numbers in bytes 148 to 151 (a zero
// byte ends the list).
inline constexpr std::int32_t MESSAGE_TEXT_LIMIT = 147;
inline constexpr std::int32_t KIND_OFFSET = 147;
inline constexpr std::int32_t NUMBERS_OFFSET = 148;
inline constexpr std::int32_t NUMBER_LIMIT = 4;
inline constexpr std::int32_t LAST_MESSAGE = 255;

// The fixed-text records and the most characters each may hold.
inline constexpr std::int32_t REC_OF = 256;            // between statement number and source file
inline constexpr std::int32_t REC_IN_STATEMENT = 257;  // before the statement number
inline constexpr std::int32_t REC_CALLED_FROM = 258;   // label of later traceback lines
inline constexpr std::int32_t REC_IN_PROCEDURE = 259;  // label of the first traceback line
inline constexpr std::int32_t REC_COLUMN = 260;        // between record number and column
inline constexpr std::int32_t REC_NUMBERS = 262;       // before a message's numbers
inline constexpr std::int32_t REC_KIND0 = 264;         // after the numbers, kind 0; escape byte 20
inline constexpr std::int32_t REC_KIND1 = 265;         // after the numbers, kind 1
inline constexpr std::int32_t REC_ESCAPE19 = 267;      // escape byte 19
// Record 268 holds the label of a name that is not a procedure start. The
// report has no use for it: the file keeps it in its place and the reader
// leaves it alone.
inline constexpr std::int32_t REC_NOT_START = 268;
inline constexpr std::int32_t LAST_RECORD = 268;

inline constexpr std::int32_t LIMIT_OF = 15;
inline constexpr std::int32_t LIMIT_IN_STATEMENT = 31;
inline constexpr std::int32_t LIMIT_CALLED_FROM = 63;
inline constexpr std::int32_t LIMIT_IN_PROCEDURE = 15;
inline constexpr std::int32_t LIMIT_COLUMN = 15;
inline constexpr std::int32_t LIMIT_NUMBERS = 31;
inline constexpr std::int32_t LIMIT_KIND0 = 63;
inline constexpr std::int32_t LIMIT_KIND1 = 63;
inline constexpr std::int32_t LIMIT_ESCAPE19 = 15;
inline constexpr std::int32_t LIMIT_NOT_START = 15;

// Where the records come from. read fills record[0..RECORD_SIZE) with
// record `number` and returns how many of its bytes the file holds (0 to
// RECORD_SIZE); the bytes beyond that are zero.
struct Source {
  std::int32_t (*read)(void* context, std::int32_t number, unsigned char* record);
  void* context;
};

// Records read from an open file through the services layer (seek + read).
// The handle must stay open while the source is used.
Source handle_source(sys::Handle* handle);

// Records read from bytes in memory.
struct MemoryImage {
  const unsigned char* bytes;
  std::size_t size;
};
Source memory_source(MemoryImage* image);

// A text taken from a record: the bytes up to the record's zero byte, at
// most Limit of them, NUL-terminated.
template <std::int32_t Limit>
struct RecordText {
  char text[Limit + 1];
  std::int32_t length;
};

// The fixed texts. Empty until read_fixed_texts fills them.
struct FixedTexts {
  RecordText<LIMIT_OF> of;
  RecordText<LIMIT_IN_STATEMENT> in_statement;
  RecordText<LIMIT_CALLED_FROM> called_from;
  RecordText<LIMIT_IN_PROCEDURE> in_procedure;
  RecordText<LIMIT_COLUMN> column;
  RecordText<LIMIT_NUMBERS> numbers;
  RecordText<LIMIT_KIND0> kind0;
  RecordText<LIMIT_KIND1> kind1;
  RecordText<LIMIT_ESCAPE19> escape19;
};

// A message record: the raw text (escapes not yet expanded), its kind and
// its numbers.
struct Message {
  RecordText<MESSAGE_TEXT_LIMIT> text;
  std::uint8_t kind;
  std::uint8_t numbers[NUMBER_LIMIT];
  std::int32_t number_count;
};

// Record 0 is in the file and begins with the header text.
bool header_matches(const Source& source);

// Reads the fixed texts of the report (records 256 to 267); a record that
// is not wholly in the file leaves its text empty.
void read_fixed_texts(const Source& source, FixedTexts* texts);

// Reads message `number` (0 to 255). False when the record is not wholly
// in the file or the number is out of range.
bool read_message(const Source& source, std::int32_t number, Message* message);

// Looks for the file: "MSGRT.EER" in the current directory, then
// "msgrt.eer" in each directory of PATH. Returns true with the file open
// for reading.
bool find_file(sys::Handle* out);

// The error-text file built into the program, in the builds that carry one
// (VALKARON_BUILTIN_ERROR_TEXT): it answers when find_file finds no file.
// False, with the image left alone, in the builds without it.
bool builtin_file(MemoryImage* out);

}  // namespace valkaron::errtext
