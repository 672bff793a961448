// Output statements: free-format items (texts, 8-byte reals, 4-byte
// integers) or a fixed layout, one record per statement. Carriage-control
// units (the console) begin each record with its control character's line
// break and leave the line open; file units end each record with CR LF.
#include <cstddef>
#include <cstring>

#include "textio/numbers/numbers.h"
#include "textio/statements/statements.h"
#include "textio/textio.h"

namespace valkaron {

using rt::NoAdvance;
using rt::statement;
using rt::StatementKind;
using rt::Unit;

namespace {

// What a record's control character writes in its place.
struct Control {
  const char* bytes;
  std::int32_t count;
};

Control control_of(char c) {
  switch (c) {
    case ' ':
      return {"\r\n", 2};
    case '+':
      return {"\r", 1};
    case '0':
      return {"\r\n\r\n", 4};
    case '1':
      return {"\r\n\f", 3};
    case '&':
      return {"", 0};
    default:
      return {"\r\n", 2};
  }
}

// After a record with the no-advance marker the console line is still open;
// when the user has typed a line since, the cursor is already on a new one.
Control control_after_no_advance(char c) {
  switch (c) {
    case '0':
      return {"\r\n", 2};
    case '1':
      return {"\f", 1};
    default:
      return {"", 0};
  }
}

// Places one character; the first one of a carriage-control record is its
// control character.
int put_char(Unit* u, char c) {
  if (u->carriage_control && u->record_start_pending) {
    u->record_start_pending = false;
    Control control;
    const char ordinary[1] = {c};
    if (u->no_advance == NoAdvance::Active) {
      u->no_advance = NoAdvance::None;
      control =
          rt::console_input_seen && u->console ? control_after_no_advance(c) : Control{ordinary, 1};
    } else {
      control = control_of(c);
    }
    u->column = 1;
    if (u->console) rt::console_input_seen = false;
    return rt::put_bytes(u, control.bytes, control.count);
  }
  ++u->column;
  return rt::put_bytes(u, &c, 1);
}

int put_text(Unit* u, const char* text, std::int32_t n) {
  if (n <= 0) return 0;
  if (u->carriage_control && u->record_start_pending) {
    const int status = put_char(u, text[0]);
    if (status != 0) return status;
    ++text;
    --n;
  }
  u->column += n;
  return rt::put_bytes(u, text, n);
}

// Skipped columns of a fixed layout become blanks once something follows.
int put_skipped(Unit* u) {
  while (statement.pending_skip > 0) {
    --statement.pending_skip;
    const int status = put_char(u, ' ');
    if (status != 0) return status;
  }
  return 0;
}

int end_record(Unit* u) {
  int status = 0;
  if (u->carriage_control) {
    if (u->record_start_pending) status = put_char(u, ' ');
    u->record_start_pending = true;
    u->column = 0;
    if (u->no_advance == NoAdvance::Armed) u->no_advance = NoAdvance::Active;
  } else {
    status = rt::put_bytes(u, "\r\n", 2);
    u->column = 0;
  }
  if (status == 0 && u->device) status = rt::flush_unit(u);
  return status;
}

// Before a free-format item of width w: an item that would pass the record
// length begins a new record, unless it is the first one.
int keep_margin(Unit* u, std::int32_t width) {
  const std::int32_t shown = u->carriage_control ? u->column - 1 : u->column;
  const std::int32_t least = u->carriage_control ? 1 : 2;
  if (shown < least || shown + width <= u->record_length) return 0;
  int status = end_record(u);
  ++u->record_number;
  if (status == 0 && u->carriage_control) status = put_char(u, ' ');
  return status;
}

int put_free_item(Unit* u, const char* text, std::int32_t width) {
  int status = keep_margin(u, width);
  if (status == 0) status = put_text(u, text, width);
  return status;
}

// The next text or integer field of the layout; column skips and the
// no-advance marker before it take effect on the way.
const FixedField* next_data_field(Unit* u) {
  const FixedLayout* layout = statement.layout;
  while (statement.field < layout->count) {
    const FixedField& f = layout->fields[statement.field];
    if (f.kind == FieldKind::Text || f.kind == FieldKind::Integer) return &f;
    if (f.kind == FieldKind::ColumnSkip && f.width > 0) statement.pending_skip += f.width;
    if (f.kind == FieldKind::NoAdvance && u->carriage_control) u->no_advance = NoAdvance::Armed;
    ++statement.field;
  }
  return nullptr;
}

// The field an item of this kind takes, or null when the item is written
// in free format (no layout, or the layout has no such field next).
const FixedField* field_for(Unit* u, FieldKind kind) {
  if (statement.layout == nullptr) return nullptr;
  const FixedField* f = next_data_field(u);
  if (f == nullptr || f->kind != kind) return nullptr;
  ++statement.field;
  return f;
}

int put_int_field(Unit* u, std::int32_t v, const FixedField& f) {
  int status = put_skipped(u);
  const edit::IntField field = edit::int_field(v, f.width, f.min_digits);
  if (field.stars) {
    for (std::int32_t i = 0; status == 0 && i < f.width; ++i) status = put_char(u, '*');
    return status;
  }
  for (std::int32_t i = 0; status == 0 && i < field.blanks; ++i) status = put_char(u, ' ');
  if (status == 0 && field.negative) status = put_char(u, '-');
  for (std::int32_t i = 0; status == 0 && i < field.zeros; ++i) status = put_char(u, '0');
  if (status == 0) status = put_text(u, field.digits, field.digit_count);
  return status;
}

// The unit of an item call, or null with the status to return.
Unit* item_unit(int* status) {
  if (statement.nested > 0) {
    *status = IOS_STATEMENT_ACTIVE;
    return nullptr;
  }
  if (statement.kind != StatementKind::Output) {
    *status = statement.kind == StatementKind::None ? IOS_NOT_CONNECTED : IOS_WRITE_FAILED;
    return nullptr;
  }
  *status = statement.status;
  return statement.status == 0 ? statement.unit : nullptr;
}

}  // namespace

int write_begin(std::int32_t unit, const FixedLayout* layout) {
  const int status = rt::begin_statement(unit, StatementKind::Output);
  if (status != 0) return status;
  Unit* u = statement.unit;
  statement.layout = layout;
  if (u->last_operation == rt::LastOperation::Read && !u->device) {
    // Writing goes on where reading stopped.
    u->file_offset += u->position;
    u->fill = 0;
    u->position = 0;
    u->end_of_line_seen = false;
    u->drop_lf = false;
  }
  u->last_operation = rt::LastOperation::Write;
  u->column = 0;
  ++u->record_number;
  if (u->carriage_control) {
    u->record_start_pending = true;
    // Free format: the blank that becomes the record's control character.
    if (layout == nullptr) {
      const int put = put_char(u, ' ');
      if (put != 0) return rt::fail(put);
    }
  }
  return 0;
}

int write_text(const char* text, std::int32_t length, std::int32_t count) {
  int status;
  Unit* u = item_unit(&status);
  if (length < 0) length = 0;
  for (std::int32_t i = 0; u != nullptr && i < count; ++i) {
    const char* item = text + static_cast<std::ptrdiff_t>(i) * length;
    if (field_for(u, FieldKind::Text) != nullptr) {
      status = put_skipped(u);
      if (status == 0) status = put_text(u, item, length);
    } else {
      status = put_free_item(u, item, length);
    }
    if (status != 0) return rt::fail(status);
  }
  return status;
}

int write_real8(const double* values, std::int32_t count) {
  int status;
  Unit* u = item_unit(&status);
  for (std::int32_t i = 0; u != nullptr && i < count; ++i) {
    char field[edit::REAL8_WIDTH];
    edit::format_real8(values[i], field);
    status = put_free_item(u, field, edit::REAL8_WIDTH);
    if (status != 0) return rt::fail(status);
  }
  return status;
}

int write_int4(const std::int32_t* values, std::int32_t count) {
  int status;
  Unit* u = item_unit(&status);
  for (std::int32_t i = 0; u != nullptr && i < count; ++i) {
    if (const FixedField* f = field_for(u, FieldKind::Integer)) {
      status = put_int_field(u, values[i], *f);
    } else {
      char field[edit::INT4_WIDTH];
      edit::format_int4(values[i], field);
      status = put_free_item(u, field, edit::INT4_WIDTH);
    }
    if (status != 0) return rt::fail(status);
  }
  return status;
}

int write_end() {
  if (statement.nested == 0 && statement.kind == StatementKind::Output && statement.status == 0) {
    Unit* u = statement.unit;
    // Trailing column skips and the no-advance marker.
    if (statement.layout != nullptr) (void)next_data_field(u);
    const int status = end_record(u);
    if (status != 0) rt::fail(status);
  }
  if (statement.nested == 0 && statement.kind == StatementKind::Input) {
    // An input statement is ended by read_end, not here.
    return IOS_STATEMENT_ACTIVE;
  }
  return rt::end_statement();
}

}  // namespace valkaron
