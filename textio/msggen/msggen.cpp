// Writes MSGRT.EER, the project's error-text file: the header record, the
// message of every failure number the program can meet, a general message
// for the other numbers, and the fixed texts of the failure report.
//   msggen <output file>
// Runs on the build machine, also in a cross build; it needs nothing but
// the standard library and the record layout in textio/failure/errtext.h.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "textio/failure/errtext.h"
#include "textio/textio.h"

namespace {

namespace et = valkaron::errtext;
using namespace valkaron;  // the status codes (IOS_*)

// Failures of an input or output statement on a unit show kind 1, the
// others kind 0; each message shows the failure's number.
constexpr std::uint8_t RUN_TIME = 0;
constexpr std::uint8_t FILE_IO = 1;

struct MessageText {
  std::int32_t code;  // the status code; its low byte is the record number
  std::uint8_t kind;
  const char* text;
};

// "%" followed by byte 19 inserts the program's name (record 267).
constexpr MessageText MESSAGES[] = {
    {IOS_SUBSCRIPT, RUN_TIME,
     "A subscript is out of range: an array element outside its bounds was used"},
    {IOS_BAD_UNIT, RUN_TIME, "The unit number is out of range: units are numbered 0 to 32767"},
    {IOS_STATEMENT_ACTIVE, RUN_TIME,
     "An input or output statement began while another was still active"},
    {IOS_NOT_CONNECTED, RUN_TIME,
     "The unit is not connected: open the unit before reading or writing it"},
    {IOS_NO_HANDLES, RUN_TIME, "No more files can be opened: close other programs and run again"},
    {IOS_BAD_KEYWORD, FILE_IO,
     "The status of the opening is not recognised: use OLD, NEW, UNKNOWN, REPLACE or SCRATCH"},
    {IOS_SEEK_FAILED, FILE_IO,
     "The position in the file cannot be set: check that the disk is still there"},
    {IOS_CLOSE_FAILED, FILE_IO,
     "The file cannot be closed: check the disk, the file may be incomplete"},
    {IOS_SCRATCH_DELETE_FAILED, FILE_IO, "The scratch file cannot be deleted: delete it by hand"},
    {IOS_OPEN_FAILED, FILE_IO,
     "The file cannot be opened or created: check that its folder exists and is writable"},
    {IOS_EMPTY_NAME, FILE_IO, "The file name is empty: give the name of a file"},
    {IOS_FILE_EXISTS, FILE_IO, "The file already exists: remove it or open it with another status"},
    {IOS_FILE_NOT_FOUND, FILE_IO, "The file does not exist: check its name and its folder"},
    {IOS_SHARING, FILE_IO,
     "The file is in use by another program: close that program and run again"},
    {IOS_EOF_REPORTED, FILE_IO, "The input ended before %\x13 had every value it asked for"},
    {IOS_READ_FAILED, FILE_IO,
     "Reading failed: the unit does not allow reading, or the system cannot read it"},
    {IOS_WRITE_FAILED, FILE_IO,
     "Writing failed: the unit does not allow writing, or the disk is full"},
    {IOS_NO_SEPARATOR, FILE_IO,
     "A value must be followed by a blank, a comma or a slash: type numbers only"},
    {IOS_NO_DIGITS, FILE_IO,
     "A value has no digits or is too long: type a number such as -2.5 or 1.5e1"},
    {IOS_REPEAT_ZERO, FILE_IO, "A repeat count is zero: write r*value with r at least 1"},
};

constexpr char GENERAL_MESSAGE[] =
    "An unexpected failure stopped the run: note the number and the statement shown";

struct FixedText {
  std::int32_t record;
  std::int32_t limit;
  const char* text;
};

constexpr FixedText FIXED_TEXTS[] = {
    {et::REC_OF, et::LIMIT_OF, " of "},
    {et::REC_IN_STATEMENT, et::LIMIT_IN_STATEMENT, " In statement "},
    {et::REC_CALLED_FROM, et::LIMIT_CALLED_FROM, " called from "},
    {et::REC_IN_PROCEDURE, et::LIMIT_IN_PROCEDURE, " in procedure "},
    {et::REC_COLUMN, et::LIMIT_COLUMN, ", column "},
    {et::REC_NUMBERS, et::LIMIT_NUMBERS, " (error "},
    {et::REC_KIND0, et::LIMIT_KIND0, ")"},
    {et::REC_KIND1, et::LIMIT_KIND1, " in file I/O)"},
    {et::REC_ESCAPE19, et::LIMIT_ESCAPE19, "VALKARON"},
    {et::REC_NOT_START, et::LIMIT_NOT_START, " somewhere in "},
};

using Record = unsigned char[et::RECORD_SIZE];

bool put_text(Record& record, const char* text, std::int32_t limit, std::int32_t number) {
  const std::size_t length = std::strlen(text);
  if (length > static_cast<std::size_t>(limit)) {
    std::fprintf(stderr, "msggen: the text of record %d has %zu characters, at most %d fit\n",
                 static_cast<int>(number), length, static_cast<int>(limit));
    return false;
  }
  std::memcpy(record, text, length);
  return true;
}

bool put_message(Record& record, std::int32_t number, std::uint8_t kind, const char* text) {
  record[et::KIND_OFFSET] = kind;
  // The number the report shows; it fits the byte for every number but 255.
  if (number + 1 <= 255) record[et::NUMBERS_OFFSET] = static_cast<unsigned char>(number + 1);
  // The text ends with a zero byte before the kind.
  return put_text(record, text, et::MESSAGE_TEXT_LIMIT - 1, number);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: msggen <output file>\n");
    return 2;
  }
  std::vector<Record> records(et::LAST_RECORD + 1);
  for (Record& r : records) std::memset(r, 0, sizeof r);

  bool ok = put_text(records[0], et::HEADER, et::HEADER_LENGTH, 0);
  for (std::int32_t n = 1; n <= et::LAST_MESSAGE; ++n)
    ok = put_message(records[static_cast<std::size_t>(n)], n, RUN_TIME, GENERAL_MESSAGE) && ok;
  bool seen[et::LAST_MESSAGE + 1] = {};
  for (const MessageText& m : MESSAGES) {
    const std::int32_t n = m.code & 0xFF;
    if (seen[n]) {
      std::fprintf(stderr, "msggen: two messages for record %d\n", static_cast<int>(n));
      ok = false;
    }
    seen[n] = true;
    Record& r = records[static_cast<std::size_t>(n)];
    std::memset(r, 0, sizeof r);
    ok = put_message(r, n, m.kind, m.text) && ok;
  }
  for (const FixedText& f : FIXED_TEXTS)
    ok = put_text(records[static_cast<std::size_t>(f.record)], f.text, f.limit, f.record) && ok;
  if (!ok) return 1;

  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) {
    std::perror(argv[1]);
    return 1;
  }
  const std::size_t written = std::fwrite(records.data(), sizeof(Record), records.size(), file);
  if (std::fclose(file) != 0 || written != records.size()) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
