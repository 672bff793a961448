// Reading the project's error-text file, to compose the long form of a
// failure report the suite expects.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace valkaron::e2e {

struct ErrorText {
  std::string bytes;
  // The text of record n, up to its zero byte.
  std::string record(int n) const;
  // The message of failure record n as a report shows it: escapes expanded
  // and, when the record lists numbers, those numbers with their texts.
  std::string message(int n) const;
};

ErrorText load_error_text(const std::filesystem::path& path);

// The 1-based number of the first line of `file` that contains `needle`;
// 0 when none does.
std::int32_t source_line_of(const std::filesystem::path& file, std::string_view needle);

// The report without the line breaks inserted to keep lines within 79
// characters (each break stands before a blank).
std::string unbroken(std::string_view text);

}  // namespace valkaron::e2e
