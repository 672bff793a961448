// The unit table: console units made on first use, file units connected by
// open_unit and removed by close_unit, the stop step, the start and end of
// every statement, buffered output handed to the system, and the unit kept
// for the failure report.
#include <cstring>

#include "sys/sys.h"
#include "textio/statements/statements.h"
#include "textio/textio.h"

namespace valkaron {

namespace rt {

bool console_input_seen = false;
Statement statement{};

namespace {

constexpr std::int32_t HIGHEST_FILE_UNIT = 32767;

Unit units[MAX_UNITS];
FailureUnit failure{};

bool in_file_range(std::int32_t number) {
  return number >= 0 && number <= HIGHEST_FILE_UNIT;
}
bool is_console_number(std::int32_t number) {
  return number == UNIT_CONSOLE_OUTPUT || number == UNIT_CONSOLE_INPUT;
}

Unit* find_unit(std::int32_t number) {
  for (Unit& u : units)
    if (u.in_use && u.number == number) return &u;
  return nullptr;
}

Unit* free_unit() {
  for (Unit& u : units)
    if (!u.in_use) return &u;
  return nullptr;
}

void copy_name(char* to, const char* from, std::size_t length) {
  if (length > static_cast<std::size_t>(NAME_CAPACITY)) length = NAME_CAPACITY;
  std::memcpy(to, from, length);
  to[length] = '\0';
}

void reset_unit(Unit* u, std::int16_t number, const char* name, std::size_t name_length) {
  // The buffer keeps its old bytes: fill and position say what is valid.
  u->in_use = true;
  u->number = number;
  copy_name(u->name, name, name_length);
  u->carriage_control = false;
  u->device = false;
  u->console = false;
  u->can_read = true;
  u->can_write = true;
  u->scratch = false;
  u->record_length = RECORD_LENGTH;
  u->handle = sys::INVALID_HANDLE;
  u->file_offset = 0;
  u->column = 0;
  u->record_start_pending = true;
  u->no_advance = NoAdvance::None;
  u->last_operation = LastOperation::None;
  u->fill = 0;
  u->position = 0;
  u->end_of_line_seen = false;
  u->drop_lf = false;
  u->record_number = 0;
}

void keep_failure(const Unit* u, std::int32_t column) {
  failure = FailureUnit{};
  if (u == nullptr) return;
  failure.present = true;
  failure.console_unit = u->number == UNIT_CONSOLE_OUTPUT || u->number == UNIT_CONSOLE_INPUT;
  failure.number = u->number;
  std::memcpy(failure.name, u->name, sizeof failure.name);
  failure.record_number = u->record_number;
  failure.column = column;
}

// The console unit of a stream: made on its first use. Sets *status to
// 16520 when the standard handle is missing, 138 when no descriptor is free.
Unit* console_unit(sys::StdStream which, int* status) {
  const bool output = which == sys::StdStream::Output;
  const std::int16_t number =
      static_cast<std::int16_t>(output ? UNIT_CONSOLE_OUTPUT : UNIT_CONSOLE_INPUT);
  if (Unit* u = find_unit(number)) return u;
  const char* name = output ? "STDOUT" : "STDIN";
  const sys::Handle h = sys::std_handle(which);
  if (h == sys::INVALID_HANDLE) {
    // The report still names the unit that could not be made.
    Unit missing{};
    reset_unit(&missing, number, name, std::strlen(name));
    keep_failure(&missing, 0);
    missing.in_use = false;
    *status = IOS_OPEN_FAILED;
    return nullptr;
  }
  Unit* u = free_unit();
  if (u == nullptr) {
    *status = IOS_NOT_CONNECTED;
    return nullptr;
  }
  reset_unit(u, number, name, std::strlen(name));
  u->handle = h;
  u->carriage_control = true;
  u->device = true;
  u->console = sys::is_console(h);
  u->can_read = !output;
  u->can_write = output;
  return u;
}

// Ends the unit's connection: the last line end of a console unit, the
// buffer, the handle, a scratch file. Returns the first failure.
int close_one(Unit* u) {
  int status = 0;
  if (u->carriage_control && u->last_operation == LastOperation::Write) {
    if (u->no_advance != NoAdvance::Active) status = put_bytes(u, "\r\n", 2);
    u->no_advance = NoAdvance::None;
    if (u->console) console_input_seen = false;
  }
  if (u->last_operation == LastOperation::Write) {
    const int flushed = flush_unit(u);
    if (status == 0) status = flushed;
  }
  if (!u->device && u->handle != sys::INVALID_HANDLE) {
    if (!sys::close(u->handle) && status == 0) status = IOS_CLOSE_FAILED;
  }
  if (u->scratch) sys::delete_file(u->name);
  u->in_use = false;
  return status;
}

// Closes every unit; keep says whether a failure names its unit for the
// report (not while the report itself closes the units).
int close_every_unit(bool keep) {
  int first = 0;
  for (Unit& u : units) {
    if (!u.in_use) continue;
    // A closed descriptor keeps its fields until it is used again.
    const int status = close_one(&u);
    if (status != 0 && first == 0) {
      first = status;
      if (keep) keep_failure(&u, 0);
    }
  }
  return first;
}

// Blanks at both ends do not count in a file name.
void trim(const char** text, std::int32_t* length) {
  const char* p = *text;
  std::int32_t n = *length;
  if (p == nullptr || n < 0) n = 0;
  while (n > 0 && *p == ' ') ++p, --n;
  while (n > 0 && p[n - 1] == ' ') --n;
  *text = p;
  *length = n;
}

// Compares a keyword without regard to case; trailing blanks do not count.
bool keyword_is(const char* text, std::int32_t length, const char* word) {
  if (text == nullptr || length < 0) length = 0;
  while (length > 0 && text[length - 1] == ' ') --length;
  const std::size_t n = std::strlen(word);
  if (static_cast<std::size_t>(length) != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

int open_status(std::int32_t error) {
  switch (error) {
    case sys::ERR_FILE_NOT_FOUND:
      return IOS_FILE_NOT_FOUND;
    case sys::ERR_FILE_EXISTS:
    case sys::ERR_ALREADY_EXISTS:
      return IOS_FILE_EXISTS;
    case sys::ERR_SHARING_VIOLATION:
    case sys::ERR_INVALID_SHARENAME:
      return IOS_SHARING;
    case sys::ERR_NO_MORE_FILES:
      return IOS_NO_HANDLES;
    default:
      return IOS_OPEN_FAILED;
  }
}

// A failed opening keeps its descriptor aside for the report.
int open_failed(int status, std::int32_t number, const char* name, std::int32_t length) {
  failure = FailureUnit{};
  failure.present = true;
  failure.console_unit = false;
  failure.number = number;
  copy_name(failure.name, name, static_cast<std::size_t>(length));
  return status;
}

}  // namespace

FailureUnit failure_unit() {
  return failure;
}

int close_all_units() {
  return close_every_unit(false);
}

int fail(int status, std::int32_t column) {
  if (statement.status == 0) {
    statement.status = status;
    if (statement.unit != nullptr)
      keep_failure(statement.unit, column);
    else if (status != IOS_OPEN_FAILED)
      failure = FailureUnit{};
  }
  return statement.status;
}

int begin_statement(std::int32_t number, StatementKind kind) {
  if (statement.kind != StatementKind::None) {
    ++statement.nested;
    return IOS_STATEMENT_ACTIVE;
  }
  statement = Statement{};
  statement.kind = kind;
  const bool output = kind == StatementKind::Output;
  if (!in_file_range(number) && !is_console_number(number)) return fail(IOS_BAD_UNIT);
  Unit* u = in_file_range(number) ? find_unit(number) : nullptr;
  if (u == nullptr) {
    int status = IOS_NOT_CONNECTED;
    if (number == UNIT_STDOUT || number == UNIT_CONSOLE_OUTPUT) {
      u = console_unit(sys::StdStream::Output, &status);
    } else if (number == UNIT_STDIN || number == UNIT_CONSOLE_INPUT) {
      u = console_unit(sys::StdStream::Input, &status);
    }
    if (u == nullptr) return fail(status);
  }
  statement.unit = u;
  if (output && !u->can_write) return fail(IOS_WRITE_FAILED);
  if (!output && !u->can_read) return fail(IOS_READ_FAILED);
  return 0;
}

int end_statement() {
  if (statement.nested > 0) {
    --statement.nested;
    return IOS_STATEMENT_ACTIVE;
  }
  const int status = statement.status;
  statement = Statement{};
  return status;
}

int flush_unit(Unit* u) {
  if (u->fill == 0) return 0;
  if (!u->device && !sys::seek(u->handle, u->file_offset)) return IOS_SEEK_FAILED;
  if (!sys::write(u->handle, u->buffer, u->fill)) return IOS_WRITE_FAILED;
  u->file_offset += u->fill;
  u->fill = 0;
  return 0;
}

int put_bytes(Unit* u, const char* bytes, std::int32_t count) {
  while (count > 0) {
    if (u->fill == BUFFER_SIZE) {
      const int status = flush_unit(u);
      if (status != 0) return status;
    }
    std::int32_t n = BUFFER_SIZE - u->fill;
    if (n > count) n = count;
    std::memcpy(u->buffer + u->fill, bytes, static_cast<std::size_t>(n));
    u->fill += n;
    bytes += n;
    count -= n;
  }
  return 0;
}

}  // namespace rt

using rt::statement;

int open_unit(std::int32_t unit, const char* name, std::int32_t name_length, const char* status,
              std::int32_t status_length) {
  if (statement.kind != rt::StatementKind::None) return IOS_STATEMENT_ACTIVE;
  if (!rt::in_file_range(unit)) return IOS_BAD_UNIT;
  rt::trim(&name, &name_length);
  if (name_length == 0) return rt::open_failed(IOS_EMPTY_NAME, unit, name, 0);
  sys::Disposition disposition = sys::Disposition::OpenAlways;
  bool replace = false, scratch = false;
  if (status == nullptr || status_length <= 0 || rt::keyword_is(status, status_length, "UNKNOWN")) {
    disposition = sys::Disposition::OpenAlways;
  } else if (rt::keyword_is(status, status_length, "REPLACE")) {
    replace = true;
  } else if (rt::keyword_is(status, status_length, "OLD")) {
    disposition = sys::Disposition::OpenExisting;
  } else if (rt::keyword_is(status, status_length, "NEW")) {
    disposition = sys::Disposition::CreateNew;
  } else if (rt::keyword_is(status, status_length, "SCRATCH")) {
    scratch = true;
  } else {
    return rt::open_failed(IOS_BAD_KEYWORD, unit, name, name_length);
  }
  // Longer names than the system takes cannot be opened.
  if (name_length > rt::NAME_CAPACITY)
    return rt::open_failed(IOS_OPEN_FAILED, unit, name, name_length);
  // A unit that is already connected is disconnected first.
  if (rt::Unit* old = rt::find_unit(unit)) {
    const int closed = rt::close_one(old);
    if (closed != 0) return rt::open_failed(closed, unit, name, name_length);
  }
  rt::Unit* u = rt::free_unit();
  if (u == nullptr) return rt::open_failed(IOS_NO_HANDLES, unit, name, name_length);
  char path[rt::NAME_CAPACITY + 1];
  rt::copy_name(path, name, static_cast<std::size_t>(name_length));
  if (replace || scratch) {
    sys::delete_file(path);
    // Emptied as well, so that nothing of an earlier file that could not be
    // deleted stays behind the new records.
    disposition = sys::Disposition::CreateAlways;
  }
  sys::Handle h = sys::INVALID_HANDLE;
  const std::int32_t error = sys::create_open(path, disposition, &h);
  if (error != 0) return rt::open_failed(rt::open_status(error), unit, name, name_length);
  rt::reset_unit(u, static_cast<std::int16_t>(unit), name, static_cast<std::size_t>(name_length));
  u->handle = h;
  u->scratch = scratch;
  u->device = sys::is_char_device(h);
  return 0;
}

int close_unit(std::int32_t unit) {
  if (statement.kind != rt::StatementKind::None) return IOS_STATEMENT_ACTIVE;
  if (!rt::in_file_range(unit) && !rt::is_console_number(unit)) return IOS_BAD_UNIT;
  rt::Unit* u = rt::find_unit(unit);
  if (u == nullptr && (unit == UNIT_STDOUT || unit == UNIT_STDIN)) {
    u = rt::find_unit(unit == UNIT_STDOUT ? UNIT_CONSOLE_OUTPUT : UNIT_CONSOLE_INPUT);
  }
  if (u == nullptr) return 0;
  const int status = rt::close_one(u);
  if (status != 0) rt::keep_failure(u, 0);
  return status;
}

int stop_run(const char* text, std::int32_t length) {
  int first = 0;
  if (text != nullptr && length > 0) {
    const sys::Handle out = sys::std_handle(sys::StdStream::Output);
    if (out == sys::INVALID_HANDLE) {
      first = IOS_OPEN_FAILED;
    } else if (!sys::write(out, "\r\n", 2) || !sys::write(out, text, length)) {
      first = IOS_WRITE_FAILED;
    }
  }
  const int closed = rt::close_every_unit(true);
  return first != 0 ? first : closed;
}

}  // namespace valkaron
