// Writes each method's key, local model, order and the functions whose
// evaluations it counts as JSON, one row a line, for the page's tests: the
// unit tests' fixtures read the copy in web/test-support/method_rows.json
// (the test Generated.MethodRows keeps it equal to this output), and the
// browser tests compare what the page shows for each method with it.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "finders/methods.h"

namespace {

std::string number(double x) {
  if (std::isnan(x)) return "null";
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, x).ptr;
  return std::string(digits, end);
}

// The evaluated functions, "f,f'" as ["f", "f'"].
std::string names(std::string_view list) {
  std::string json = "[";
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    json += '"';
    json += list.substr(0, comma);
    json += '"';
    if (comma == std::string_view::npos) break;
    json += ", ";
    list.remove_prefix(comma + 1);
  }
  return json + "]";
}

}  // namespace

int main() {
  std::printf("[\n");
  for (std::size_t i = 0; i < valkaron::METHOD_COUNT; ++i) {
    const valkaron::MethodInfo& row = valkaron::METHODS[i];
    std::printf("  {\"key\": \"%s\", \"row\": %zu, \"model\": \"%s\", \"order\": %s, \"evaluates\": %s}%s\n",
                row.trace_name, i, row.local_model, number(row.order).c_str(),
                names(row.evaluates).c_str(), i + 1 < valkaron::METHOD_COUNT ? "," : "");
  }
  std::printf("]\n");
  return 0;
}
