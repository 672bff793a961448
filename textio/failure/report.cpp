// The run-time failure report: check_status and subscript_failure close
// every unit, look for the error-text file (the built-in texts answer
// where the build carries them and no file is found), assemble the report in the
// 256-character message buffer, write it to the standard output in one
// piece and end the run with the pause and exit status 4.
#include "textio/failure/failure.h"

#include "sys/sys.h"
#include "textio/textio.h"

namespace valkaron {
namespace report {
namespace {

// A counting segment is gathered here before it is broken into lines.
// Line breaking only adds characters, so what lies beyond this never
// reaches the message buffer.
constexpr std::int32_t SEGMENT_CAPACITY = 4 * MESSAGE_CAPACITY;
struct Segment {
  char bytes[SEGMENT_CAPACITY];
  std::int32_t length;
};

void add(Segment* s, const char* bytes, std::int32_t length) {
  for (std::int32_t i = 0; i < length && s->length < SEGMENT_CAPACITY; ++i)
    s->bytes[s->length++] = bytes[i];
}

void add(Segment* s, const char* text) {
  for (; *text != '\0' && s->length < SEGMENT_CAPACITY; ++text) s->bytes[s->length++] = *text;
}

template <std::int32_t Limit>
void add(Segment* s, const errtext::RecordText<Limit>& t) {
  std::int32_t n = t.length;
  if (n < 0) n = 0;
  if (n > Limit) n = Limit;
  add(s, t.text, n);
}

void add_number(Segment* s, std::int32_t value) {
  Text t{};
  append_number(&t, value);
  add(s, t.bytes, t.length);
}

void flush(Segment* s, Text* out) {
  break_lines(s->bytes, s->length, out);
  s->length = 0;
}

// The message text with its escapes: "%" and byte 19 or 20 insert a fixed
// text, "%&" inserts "%". False for "%" followed by anything else.
bool add_message_text(Segment* s, const errtext::Message& m, const errtext::FixedTexts& texts) {
  const std::int32_t length = m.text.length;
  for (std::int32_t i = 0; i < length; ++i) {
    const char c = m.text.text[i];
    if (c != '%') {
      add(s, &c, 1);
      continue;
    }
    // The text ends with a zero byte, so a "%" at its end is followed by it.
    const char next = i + 1 < length ? m.text.text[i + 1] : '\0';
    if (next == '\x13') {
      add(s, texts.escape19);
    } else if (next == '\x14') {
      add(s, texts.kind0);
    } else if (next == '&') {
      add(s, "%", 1);
    } else {
      return false;
    }
    ++i;
  }
  return true;
}

void add_numbers(Segment* s, const errtext::Message& m, const errtext::FixedTexts& texts) {
  if (m.number_count <= 0) return;
  add(s, texts.numbers);
  for (std::int32_t i = 0; i < m.number_count && i < errtext::NUMBER_LIMIT; ++i) {
    if (i > 0) add(s, ".", 1);
    add_number(s, m.numbers[i]);
  }
  if (m.kind == 1)
    add(s, texts.kind1);
  else
    add(s, texts.kind0);
}

void add_unit(Segment* s, const Failure& f, const errtext::FixedTexts& texts) {
  if ((f.code & IO_FAILURE_BIT) == 0 || !f.unit.present) return;
  add(s, ",");
  add(s, " FILE=");
  std::int32_t n = 0;
  while (n < rt::NAME_CAPACITY && f.unit.name[n] != '\0') ++n;
  add(s, f.unit.name, n);
  add(s, ", UNIT=");
  if (f.unit.console_unit)
    add(s, "*");
  else
    add_number(s, f.unit.number);
  if ((f.code & RECORD_PART_BIT) == 0) return;
  add(s, " RECORD=");
  add_number(s, f.unit.record_number);
  add(s, texts.column);
  add_number(s, f.unit.column);
}

void add_traceback(Segment* s, const Failure& f, const errtext::FixedTexts& texts) {
  for (std::int32_t i = 0; i < f.procedure_count; ++i) {
    add(s, "\r\n", 2);
    if (i == 0)
      add(s, texts.in_procedure);
    else
      add(s, texts.called_from);
    add(s, f.procedures[i] ? f.procedures[i] : "");
  }
  add(s, ".\r\n", 3);
}

}  // namespace

std::int32_t reported_code(std::int32_t status) {
  if (status == IOS_END_OF_FILE) return IOS_EOF_REPORTED;
  if (status == IOS_END_OF_RECORD) return IOS_EOR_REPORTED;
  return status;
}

std::int32_t failure_number(std::int32_t code) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(code) & 0xFFu);
}

Assembly assemble(const Failure& f, FileState state, const errtext::Source* source,
                  const errtext::FixedTexts& texts, Text* out) {
  const std::int32_t number = failure_number(f.code);
  Segment s{};
  errtext::Message message{};
  const char* short_form = nullptr;
  if (state == FileState::NotFound)
    short_form = "Cannot open error file \"MSGRT.EER\", error # ";
  else if (state == FileState::Incompatible)
    short_form = "Incompatible error file \"MSGRT.EER\", error # ";
  else if (source == nullptr || !errtext::read_message(*source, number, &message))
    short_form = "Missing error text, error # ";

  if (short_form) {
    append(out, short_form);
    append_number(out, number + 1);
  } else {
    if (!add_message_text(&s, message, texts)) return Assembly::BadEscape;
    add_numbers(&s, message, texts);
    add_unit(&s, f, texts);
    flush(&s, out);
    if (f.statement != 0) {
      add(&s, ".\r\n", 3);
      add(&s, texts.in_statement);
      add_number(&s, f.statement);
      add(&s, texts.of);
      add(&s, f.source_file ? f.source_file : "");
      flush(&s, out);
    }
  }
  add_traceback(&s, f, texts);
  flush(&s, out);
  return Assembly::Complete;
}

}  // namespace report

namespace {

using report::FileState;

[[noreturn]] void report_failure(std::int32_t status) {
  static bool reporting = false;
  // A failure while the report is being made is not reported again.
  if (reporting) sys::exit_process(report::FAILURE_EXIT_STATUS);
  reporting = true;

  report::Failure f{};
  f.code = report::reported_code(status);
  if ((f.code & report::IO_FAILURE_BIT) != 0) f.unit = rt::failure_unit();
  // A failure while closing is not reported: this report is the only one.
  (void)rt::close_all_units();
  f.statement = report::marked_statement();
  f.source_file = report::marked_source_file();

  // The traceback lists the innermost procedure first.
  static const char* names[report::PROCEDURE_STACK_CAPACITY];
  const std::int32_t kept = report::kept_procedures();
  f.procedure_count = 0;
  for (std::int32_t i = kept - 1; i >= 0 && f.procedure_count < report::PROCEDURE_STACK_CAPACITY;
       --i)
    names[f.procedure_count++] = report::procedure_name(i);
  f.procedures = names;

  static errtext::FixedTexts texts{};
  sys::Handle file = sys::INVALID_HANDLE;
  errtext::Source source = errtext::handle_source(&file);
  // A file found in the current folder or on PATH is used whatever it
  // holds; only where none is found do the built-in texts answer.
  static errtext::MemoryImage builtin{};
  bool available = errtext::find_file(&file);
  if (!available && errtext::builtin_file(&builtin)) {
    source = errtext::memory_source(&builtin);
    available = true;
  }
  FileState state = FileState::NotFound;
  if (available) {
    state = FileState::Incompatible;
    if (errtext::header_matches(source)) {
      errtext::read_fixed_texts(source, &texts);
      state = FileState::Ready;
    }
  }

  static report::Text text{};
  const report::Assembly result = report::assemble(f, state, &source, texts, &text);
  if (file != sys::INVALID_HANDLE) (void)sys::close(file);

  const sys::Handle out = sys::std_handle(sys::StdStream::Output);
  if (result == report::Assembly::BadEscape) {
    if (out != sys::INVALID_HANDLE)
      (void)sys::write(out, report::BAD_ESCAPE_TEXT, sizeof report::BAD_ESCAPE_TEXT - 1);
    sys::exit_process(report::FAILURE_EXIT_STATUS);
  }
  if (out != sys::INVALID_HANDLE && text.length > 0) (void)sys::write(out, text.bytes, text.length);
  end_of_run(report::FAILURE_EXIT_STATUS);
}

}  // namespace

void check_status(int status) {
  if (status == IOS_OK) return;
  report_failure(status);
}

void subscript_failure(std::int32_t statement, const char* source_file) {
  mark_statement(statement, source_file);
  report_failure(IOS_SUBSCRIPT);
}

}  // namespace valkaron
