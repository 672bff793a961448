// The text I/O runtime: free-format output and input statements, units,
// the stop and end-of-run steps and the run-time failure report. Its parts:
// statements/ (units and statements), numbers/ (the conversions between
// values and characters) and failure/ (the failure report).
//
// An I/O statement is a begin call, one call per item and an end call.
// Every call returns a status code: 0 for success, otherwise the first
// failure since the statement began (later failures never replace it).
// The caller stops issuing items after a nonzero code, always makes the end
// call, and hands the end call's code to check_status.
#pragma once

#include <cstdint>

namespace valkaron {

// Unit numbers. 6 and 5 name the console output and input units as long as
// no file unit bears those numbers; the console units also have numbers of
// their own, outside the file range 0..32767.
inline constexpr std::int32_t UNIT_STDOUT = 6;
inline constexpr std::int32_t UNIT_STDIN = 5;
inline constexpr std::int32_t UNIT_CONSOLE_OUTPUT = -1;
inline constexpr std::int32_t UNIT_CONSOLE_INPUT = -2;

// Status codes.
inline constexpr int IOS_OK = 0;
inline constexpr int IOS_END_OF_FILE = -1;    // reported as 18525 (IOS_EOF_REPORTED)
inline constexpr int IOS_END_OF_RECORD = -2;  // reported as 22620 (IOS_EOR_REPORTED)
inline constexpr int IOS_SUBSCRIPT = 15;
inline constexpr int IOS_BAD_UNIT = 114;
inline constexpr int IOS_STATEMENT_ACTIVE = 115;
inline constexpr int IOS_NOT_CONNECTED = 138;
inline constexpr int IOS_NO_HANDLES = 141;
inline constexpr int IOS_BAD_KEYWORD = 16483;
inline constexpr int IOS_SEEK_FAILED = 16505;
inline constexpr int IOS_CLOSE_FAILED = 16506;
inline constexpr int IOS_SCRATCH_DELETE_FAILED = 16514;
inline constexpr int IOS_OPEN_FAILED = 16520;
inline constexpr int IOS_EMPTY_NAME = 16521;
inline constexpr int IOS_FILE_EXISTS = 16533;
inline constexpr int IOS_FILE_NOT_FOUND = 16534;
inline constexpr int IOS_SHARING = 16543;
inline constexpr int IOS_EOF_REPORTED = 18525;
inline constexpr int IOS_READ_FAILED = 18555;
inline constexpr int IOS_WRITE_FAILED = 18556;
inline constexpr int IOS_EOR_REPORTED = 22620;
inline constexpr int IOS_NO_SEPARATOR = 22639;
inline constexpr int IOS_NO_DIGITS = 22640;
inline constexpr int IOS_REPEAT_ZERO = 22653;

// Fixed layout for an output statement: a list of fields used in order.
// Text fields take the next text item, integer fields the next integer item.
enum class FieldKind : std::uint8_t {
  ColumnSkip,  // move `width` columns on
  Text,        // the text item's characters exactly
  Integer,     // right-aligned in `width`, at least `min_digits` digits
  NoAdvance,   // leave the console line open after the record
};

struct FixedField {
  FieldKind kind;
  std::int32_t width;
  std::int32_t min_digits;
};

struct FixedLayout {
  const FixedField* fields;
  std::int32_t count;
};

// Output statement.
int write_begin(std::int32_t unit, const FixedLayout* layout = nullptr);
int write_text(const char* text, std::int32_t length, std::int32_t count);
int write_real8(const double* values, std::int32_t count);
int write_int4(const std::int32_t* values, std::int32_t count);
int write_end();

// Input statement (8-byte reals in free format).
int read_begin(std::int32_t unit);
int read_real8(double* values, std::int32_t count);
int read_end();

// Units. Keywords are compared without regard to case; trailing blanks do
// not count.
int open_unit(std::int32_t unit, const char* name, std::int32_t name_length, const char* status,
              std::int32_t status_length);
int close_unit(std::int32_t unit);

// Returns only for 0; otherwise writes the failure report and ends the run
// with exit status 4.
void check_status(int status);
// Remembers the statement about to run, for the failure report.
void mark_statement(std::int32_t statement, const char* source_file);
// Reports a subscript out of range at the given statement and ends the run.
[[noreturn]] void subscript_failure(std::int32_t statement, const char* source_file);
// Writes the stop text (if any), closes every unit, returns the first
// failure while closing.
int stop_run(const char* text, std::int32_t length);
// The end-of-run pause ("Press Enter to Continue."), then exit.
[[noreturn]] void end_of_run(int exit_status);

// The traceback of a failure report names the active procedures, innermost
// first. A procedure enters on start and leaves before it returns.
void enter_procedure(const char* name);
void leave_procedure();

// Keeps a procedure entered for the lifetime of the object.
struct ProcedureScope {
  explicit ProcedureScope(const char* name) { enter_procedure(name); }
  ~ProcedureScope() { leave_procedure(); }
  ProcedureScope(const ProcedureScope&) = delete;
  ProcedureScope& operator=(const ProcedureScope&) = delete;
};

// The shortest decimal that reads back as x, in fixed or scientific
// notation as std::to_chars(first, last, x) writes it ("0.1", "100",
// "1e-07", "-0"); every NaN as "nan", the infinities as "inf" and "-inf".
// Writes at most SHORTEST_LIMIT characters to out and returns their count.
inline constexpr std::int32_t SHORTEST_LIMIT = 32;
std::int32_t format_shortest(double x, char* out);

// Registers the one action that end_of_run takes before its pause, so that
// files of the program's own are complete before the run ends, whether it
// ends after a completed run or after a failure report. Null for none.
void before_end_of_run(void (*action)());

}  // namespace valkaron
