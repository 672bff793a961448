// The run-time failure report's own interface: the message buffer, the line
// breaking, the assembly of the report text, and the statement mark and
// procedure name stack it reads. Not part of the runtime's public
// interface (textio/textio.h).
#pragma once

#include <cstdint>

#include "textio/failure/errtext.h"
#include "textio/statements/statements.h"

namespace valkaron::report {

// The report is gathered here and written in one piece; text beyond the
// capacity is cut.
inline constexpr std::int32_t MESSAGE_CAPACITY = 256;

struct Text {
  char bytes[MESSAGE_CAPACITY];
  std::int32_t length;
};

// Appends as much of the bytes as fits.
void append(Text* out, const char* bytes, std::int32_t length);
void append(Text* out, const char* text);  // NUL-terminated
void append_number(Text* out, std::int32_t value);

// The longest line the report shows.
inline constexpr std::int32_t LINE_LIMIT = 79;

// Appends one counting segment of the report broken into lines of at most
// LINE_LIMIT characters: a longer line ends before its last blank at or
// before column LINE_LIMIT + 1 with CR LF, and that blank begins the next
// line; with no such blank after the line's first character the line is cut
// after LINE_LIMIT characters. CR LF pairs inside the segment count as
// characters like any other.
void break_lines(const char* segment, std::int32_t length, Text* out);

// Bits of a reported code: a failure of an I/O statement on a unit shows
// the unit, and one that also has the record bit shows the record.
inline constexpr std::int32_t IO_FAILURE_BIT = 0x4000;
inline constexpr std::int32_t RECORD_PART_BIT = 0x800;
inline constexpr int FAILURE_EXIT_STATUS = 4;

// The code as reported (-1 becomes 18525, -2 becomes 22620).
std::int32_t reported_code(std::int32_t status);
// The failure number: the low byte of the reported code.
std::int32_t failure_number(std::int32_t code);

// What the lookup of the error-text file came to.
enum class FileState : std::uint8_t { NotFound, Incompatible, Ready };

// Everything the report shows about one failure.
struct Failure {
  std::int32_t code;              // reported code
  rt::FailureUnit unit;           // the unit that belongs to the failure
  std::int32_t statement;         // 0 when no statement is marked
  const char* source_file;        // NUL-terminated
  const char* const* procedures;  // active procedures, innermost first
  std::int32_t procedure_count;
};

enum class Assembly : std::uint8_t {
  Complete,
  BadEscape,  // a message held "%" followed by an unknown byte
};

// The text written when a message holds an unknown escape; the run then
// ends at once.
inline constexpr char BAD_ESCAPE_TEXT[] = "Error # ";

// Assembles the report text into out. `source` and `texts` are used only
// when the state is Ready (texts are the fixed texts, empty otherwise).
Assembly assemble(const Failure& failure, FileState state, const errtext::Source* source,
                  const errtext::FixedTexts& texts, Text* out);

// The statement mark set by mark_statement.
std::int32_t marked_statement();
const char* marked_source_file();

// The procedure name stack: how many names it keeps at most, how many it
// keeps now, and the name at depth i (0 outermost). Names beyond the
// stack's capacity are counted but not kept.
inline constexpr std::int32_t PROCEDURE_STACK_CAPACITY = 64;
std::int32_t kept_procedures();
const char* procedure_name(std::int32_t index);

}  // namespace valkaron::report
