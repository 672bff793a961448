// The state of the I/O statements: the unit descriptors, the unit table and
// the active statement, shared by the statements' files and read by the
// failure report (textio/failure/). Not part of the runtime's public
// interface (textio/textio.h).
#pragma once

#include <cstdint>

#include "sys/sys.h"
#include "textio/textio.h"

namespace valkaron::rt {

inline constexpr std::int32_t BUFFER_SIZE = 8192;
inline constexpr std::int16_t RECORD_LENGTH = 80;
inline constexpr std::int32_t NAME_CAPACITY = 260;
inline constexpr std::int32_t MAX_UNITS = 16;

enum class NoAdvance : std::uint8_t { None, Armed, Active };
enum class LastOperation : std::uint8_t { None, Read, Write };

struct Unit {
  bool in_use;
  std::int16_t number;
  char name[NAME_CAPACITY + 1];  // NUL-terminated, as the program gave it
  bool carriage_control;
  bool device;   // flushed every record, handle never closed
  bool console;  // the handle is an interactive console
  bool can_read;
  bool can_write;
  bool scratch;  // deleted at closing
  std::int16_t record_length;
  sys::Handle handle;
  std::int64_t file_offset;  // file position of buffer[0] (file units)
  std::int32_t column;
  bool record_start_pending;
  NoAdvance no_advance;
  LastOperation last_operation;
  char buffer[BUFFER_SIZE];
  std::int32_t fill;      // output: bytes not yet handed over; input: bytes read
  std::int32_t position;  // input: next byte to take
  bool end_of_line_seen;
  bool drop_lf;  // input: the record ended at a CR; an LF next belongs to it
  std::int32_t record_number;
};

// What the failure report needs of the unit that belongs to a failure:
// the unit of the failed statement, or the descriptor of a failed opening,
// which stays aside for the report.
struct FailureUnit {
  bool present;
  bool console_unit;  // shown as UNIT=*
  std::int32_t number;
  char name[NAME_CAPACITY + 1];
  std::int32_t record_number;
  std::int32_t column;  // where a conversion failed, 0 for other failures
};

// The unit that belongs to the most recent failure (see FailureUnit).
FailureUnit failure_unit();

// Closes every unit in the table as the stop step does: pending console
// output gets its line end, buffers are handed over, handles closed.
// Returns the first failure while closing, 0 when none.
int close_all_units();

// Global flag: an input statement ran on an interactive console input unit
// since the last record start on a console unit.
extern bool console_input_seen;

// The active statement. One at a time; its first failure sticks and every
// item call after a failure does nothing.
enum class StatementKind : std::uint8_t { None, Output, Input };

struct Statement {
  StatementKind kind;   // None when no statement is active
  std::int32_t nested;  // statements begun while this one was active
  int status;
  Unit* unit;                 // null when the statement failed before finding it
  const FixedLayout* layout;  // output: null for free format
  std::int32_t field;         // output: next field of the layout
  std::int32_t pending_skip;  // output: skipped columns not yet written
  char current;               // input: the character under examination
  std::int32_t repeat_count;  // input: items still to take from a repeat
  bool repeat_null;           // input: the repeated field was empty
  double saved_value;         // input: the repeated value
};

extern Statement statement;

// Starts a statement on a unit: the checks and lookup that output and input
// share (115, 114, 16520, 138). Returns the status; on success
// statement.unit is the unit.
int begin_statement(std::int32_t number, StatementKind kind);
// Ends the active statement (or one nested failure) and returns its status.
int end_statement();
// Records a failure of the active statement: the first one sticks, and its
// unit is kept for the failure report. column is where a conversion failed.
int fail(int status, std::int32_t column = 0);

// Hands the buffered output of a unit to the system, positioning a file
// first. Returns 0, 16505 or 18556.
int flush_unit(Unit* unit);
// Places bytes in a unit's output buffer, handing it over when it is full.
int put_bytes(Unit* unit, const char* bytes, std::int32_t count);

}  // namespace valkaron::rt
