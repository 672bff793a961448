// The procedure name stack behind the traceback of the failure report, and
// the statement mark: the number and source file of the statement about to
// run.
#include <cstdint>

#include "textio/failure/failure.h"
#include "textio/textio.h"

namespace valkaron {
namespace {

constexpr std::int32_t STACK_CAPACITY = report::PROCEDURE_STACK_CAPACITY;
// Names are kept by address: the program passes names that live for the
// whole run (string literals).
const char* names[STACK_CAPACITY];
std::int32_t depth = 0;

constexpr std::int32_t SOURCE_CAPACITY = rt::NAME_CAPACITY;
std::int32_t statement = 0;
char source_file[SOURCE_CAPACITY + 1];

}  // namespace

void enter_procedure(const char* name) {
  if (depth < STACK_CAPACITY) names[depth] = name ? name : "";
  if (depth < INT32_MAX) ++depth;
}

void leave_procedure() {
  if (depth > 0) --depth;
}

void mark_statement(std::int32_t number, const char* source) {
  statement = number;
  std::int32_t n = 0;
  if (source) {
    while (n < SOURCE_CAPACITY && source[n] != '\0') {
      source_file[n] = source[n];
      ++n;
    }
  }
  source_file[n] = '\0';
}

namespace report {

std::int32_t marked_statement() { return statement; }
const char* marked_source_file() { return source_file; }

std::int32_t kept_procedures() { return depth < STACK_CAPACITY ? depth : STACK_CAPACITY; }
const char* procedure_name(std::int32_t index) {
  return index >= 0 && index < kept_procedures() ? names[index] : "";
}

}  // namespace report
}  // namespace valkaron
