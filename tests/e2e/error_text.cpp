// The error-text file: records of 152 bytes behind a header record; failure
// messages in records 1 to 255, fixed texts in records 256 to 268.
#include "tests/e2e/error_text.h"

#include <fstream>
#include <stdexcept>

#include "tests/e2e/harness.h"

namespace valkaron::e2e {

namespace {

constexpr std::size_t RECORD = 152;

// Longest text of each fixed record.
std::size_t capacity(int n) {
  // The widths stop short of the record end only for messages: a message record keeps its kind in
  // byte 147 and up to four numbers in bytes 148 to 151, which message() reads directly.
  switch (n) {
    case 257:
    case 262:
      return 31;
    case 258:
    case 264:
    case 265:
      return 63;
    case 256:
    case 259:
    case 260:
    case 267:
    case 268:
      return 15;
    default:
      return 147;  // a message: its kind and numbers follow
  }
}

}  // namespace

std::string ErrorText::record(int n) const {
  // Record 0 is the header, so record n starts at n * 152; record 256 starts at byte 38912 and
  // yields at most 15 characters.
  const std::size_t start = static_cast<std::size_t>(n) * RECORD;
  if (start + RECORD > bytes.size()) throw std::runtime_error("no record " + std::to_string(n));
  const std::string_view body(bytes.data() + start, capacity(n));
  // A text with no zero byte in its width is taken whole, since find then returns npos.
  return std::string(body.substr(0, body.find('\0')));
}

std::string ErrorText::message(int n) const {
  const std::string raw = record(n);
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A percent sign as the last character is copied as it stands.
    if (raw[i] != '%' || i + 1 == raw.size()) {
      text += raw[i];
      continue;
    }
    const char escape = raw[++i];
    if (escape == 19) {
      text += record(267);
    } else if (escape == 20) {
      text += record(264);
    } else if (escape == '&') {
      text += '%';
    } else {
      throw std::runtime_error("message " + std::to_string(n) + " has a bad escape");
    }
  }
  // record(n) above has already thrown when the record runs past the end, so these reads stay
  // inside bytes.
  const std::size_t start = static_cast<std::size_t>(n) * RECORD;
  const unsigned char kind = static_cast<unsigned char>(bytes[start + 147]);
  if (bytes[start + 148] != '\0') {
    text += record(262);
    // Numbers stop at the first zero byte and are joined with dots: bytes 3, 1, 0 give "3.1".
    for (std::size_t k = 148; k < RECORD && bytes[start + k] != '\0'; ++k) {
      if (k > 148) text += '.';
      text += std::to_string(static_cast<unsigned char>(bytes[start + k]));
    }
    text += record(kind == 0 ? 264 : 265);
  }
  return text;
}

ErrorText load_error_text(const std::filesystem::path& path) {
  ErrorText texts{read_file(path)};
  // A missing, empty or shorter file fails this comparison and throws.
  if (texts.bytes.compare(0, 11, "#msgrt 3.00") != 0) {
    throw std::runtime_error(path.string() + " has no valid header");
  }
  return texts;
}

std::int32_t source_line_of(const std::filesystem::path& file, std::string_view needle) {
  std::ifstream in(file);
  std::string line;
  // A file that cannot be opened reads no lines and gives 0.
  for (std::int32_t number = 1; std::getline(in, line); ++number) {
    if (line.find(needle) != std::string::npos) return number;
  }
  return 0;
}

std::string unbroken(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Near the end compare sees fewer than three characters and never matches; with the loop's own
    // step, i += 2 skips all three, so "ab\r\n cd" becomes "ab cd".
    if (text.compare(i, 3, "\r\n ") == 0) {
      out += ' ';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace valkaron::e2e
