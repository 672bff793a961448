// Input statements: 8-byte reals in free format. Values are separated by
// blanks, tabs, commas or line ends; empty fields keep the variable; a slash
// ends the statement; "r*" repeats a value or an empty field. Bytes read but
// not used stay in the unit's buffer for the next statement.
#include <cstddef>
#include <cstring>

#include "textio/numbers/numbers.h"
#include "textio/statements/statements.h"
#include "sys/sys.h"
#include "textio/textio.h"

namespace valkaron {

using rt::statement;
using rt::StatementKind;
using rt::Unit;

namespace {

// Takes the next character of the record into statement.current: a blank
// once the record has ended. False when the statement failed.
bool take() {
  Unit* u = statement.unit;
  if (u->end_of_line_seen) {
    statement.current = ' ';
    return true;
  }
  for (;;) {
    if (u->position >= u->fill) {
      std::int32_t got = 0;
      const bool ok = u->console ? sys::read_console(u->handle, u->buffer, rt::BUFFER_SIZE, &got)
                                 : sys::read_file(u->handle, u->buffer, rt::BUFFER_SIZE, &got);
      if (!ok) {
        rt::fail(IOS_READ_FAILED);
        return false;
      }
      u->file_offset += u->fill;
      u->fill = got;
      u->position = 0;
      if (got == 0) {
        if (u->record_start_pending) {
          rt::fail(IOS_END_OF_FILE);
          return false;
        }
        // Input that ends inside a record ends the record.
        u->end_of_line_seen = true;
        u->drop_lf = false;
        statement.current = ' ';
        return true;
      }
    }
    const char c = u->buffer[u->position++];
    if (u->drop_lf) {
      u->drop_lf = false;
      if (c == '\n') continue;
    }
    u->record_start_pending = false;
    ++u->column;
    if (c == '\r') {
      u->end_of_line_seen = true;
      u->drop_lf = true;
      statement.current = ' ';
      return true;
    }
    statement.current = c;
    return true;
  }
}

// The next character comes from the next record.
void finish_record(Unit* u) {
  u->end_of_line_seen = false;
  u->record_start_pending = true;
  u->column = 0;
  ++u->record_number;
}

bool skip_blanks() {
  Unit* u = statement.unit;
  while (statement.current == ' ' || statement.current == '\t' || u->end_of_line_seen) {
    if (u->end_of_line_seen) finish_record(u);
    if (!take()) return false;
  }
  return true;
}

// Hands the bytes that follow in the unit's buffer, up to the record's CR,
// to the scanner at once, as take() would hand them over one by one. True
// when one of them ended the field: that byte is then the current
// character, as take() would have left it.
bool scan_buffered(edit::RealScan* scan, edit::ScanStep* step) {
  Unit* u = statement.unit;
  if (u->end_of_line_seen || u->drop_lf || u->position >= u->fill) return false;
  const char* first = u->buffer + u->position;
  const std::size_t available = static_cast<std::size_t>(u->fill - u->position);
  const void* cr = std::memchr(first, '\r', available);
  const std::int32_t length =
      static_cast<std::int32_t>(cr != nullptr ? static_cast<const char*>(cr) - first
                                              : static_cast<std::ptrdiff_t>(available));
  if (length == 0) return false;
  std::int32_t fed;
  *step = edit::scan_chars(scan, first, length, &fed);
  u->position += fed;
  u->column += fed;
  if (*step == edit::ScanStep::More) return false;
  statement.current = first[fed - 1];
  return true;
}

// Scans a value starting at the current character. False on failure.
bool scan_value(bool allow_repeat, edit::RealScan* scan, edit::ScanStep* step) {
  edit::scan_start(scan, allow_repeat);
  for (;;) {
    *step = edit::scan_step(scan, statement.current);
    if (*step != edit::ScanStep::More) break;
    if (scan_buffered(scan, step)) break;
    if (!take()) return false;
  }
  if (*step == edit::ScanStep::Failed) {
    rt::fail(scan->status, statement.unit->column);
    return false;
  }
  return true;
}

// Reads the field of one item into *item (left alone for an empty field).
bool read_field(double* item) {
  if (!skip_blanks()) return false;
  if (statement.current == ',') {
    if (!take() || !skip_blanks()) return false;
  }
  if (statement.current == ',' || statement.current == '/') return true;
  const char first = statement.current;
  edit::RealScan scan;
  edit::ScanStep step;
  if (!scan_value(first >= '0' && first <= '9', &scan, &step)) return false;
  if (step == edit::ScanStep::Done) {
    *item = edit::scan_value(&scan);
    return true;
  }
  // A repeat count: r fields, empty when a separator follows the star.
  const std::int32_t r = scan.repeat;
  if (r == 0) {
    rt::fail(IOS_REPEAT_ZERO, statement.unit->column);
    return false;
  }
  if (!take()) return false;
  statement.repeat_count = r - 1;
  if (edit::is_separator(statement.current)) {
    statement.repeat_null = true;
    return true;
  }
  if (!scan_value(false, &scan, &step)) return false;
  statement.repeat_null = false;
  statement.saved_value = edit::scan_value(&scan);
  *item = statement.saved_value;
  return true;
}

}  // namespace

int read_begin(std::int32_t unit) {
  const int status = rt::begin_statement(unit, StatementKind::Input);
  if (status != 0) return status;
  Unit* u = statement.unit;
  if (u->last_operation == rt::LastOperation::Write) {
    // Reading goes on after what was written.
    const int flushed = rt::flush_unit(u);
    if (flushed != 0) return rt::fail(flushed);
    u->fill = 0;
    u->position = 0;
    u->end_of_line_seen = false;
    u->drop_lf = false;
  }
  u->last_operation = rt::LastOperation::Read;
  if (u->console) rt::console_input_seen = true;
  u->record_start_pending = true;
  ++u->record_number;
  statement.current = ',';
  statement.repeat_count = 0;
  return 0;
}

int read_real8(double* values, std::int32_t count) {
  if (statement.nested > 0) return IOS_STATEMENT_ACTIVE;
  if (statement.kind != StatementKind::Input) {
    return statement.kind == StatementKind::None ? IOS_NOT_CONNECTED : IOS_READ_FAILED;
  }
  for (std::int32_t i = 0; statement.status == 0 && i < count; ++i) {
    if (statement.repeat_count > 0) {
      --statement.repeat_count;
      if (!statement.repeat_null) values[i] = statement.saved_value;
      continue;
    }
    if (!read_field(&values[i])) break;
  }
  return statement.status;
}

int read_end() {
  if (statement.nested == 0 && statement.kind == StatementKind::Input) {
    Unit* u = statement.unit;
    if (statement.status == 0) {
      // The rest of the line is dropped; the next statement starts anew.
      while (!u->end_of_line_seen && take()) {
      }
    }
    if (u != nullptr) {
      if (u->end_of_line_seen) {
        u->end_of_line_seen = false;
        u->column = 0;
      }
      u->record_start_pending = true;
    }
  } else if (statement.nested == 0 && statement.kind == StatementKind::Output) {
    return IOS_STATEMENT_ACTIVE;
  }
  return rt::end_statement();
}

}  // namespace valkaron
