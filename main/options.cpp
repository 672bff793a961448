// --help and --version. The answer goes to the standard output through the
// C library, so each system ends its lines its own way; the program's files
// are never touched.
#include "main/options.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "main/help.h"
#include "main/main.h"
#include "sys/sys.h"
#include "textio/failure/errtext.h"

#ifndef VALKARON_VERSION
#error "VALKARON_VERSION must be defined by the build"
#endif

namespace valkaron {

namespace {

constexpr std::size_t WIDTH = 76;        // the longest line
constexpr std::size_t TERM_COLUMN = 2;   // where an item's term starts
constexpr std::size_t TEXT_COLUMN = 16;  // where an item's explanation starts

// Where the coordinates file goes on this system, as the system names it.
std::string coords_file_here() {
  char name[4096];
  if (!sys::system_file_name(COORDS_FILE_NAME.data(), name, sizeof name))
    return std::string(COORDS_FILE_NAME);
  return name;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Appends the words of text as lines of at most WIDTH characters, the
// first starting at column `first` of a line already holding that many
// characters, the others indented by `indent`. A word longer than a line
// stands alone on its line.
void fill(std::string* out, std::string_view text, std::size_t first, std::size_t indent) {
  std::size_t column = first;
  bool line_empty = true;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::size_t length = end - at;
    if (!line_empty && column + 1 + length > WIDTH) {
      *out += '\n';
      out->append(indent, ' ');
      column = indent;
      line_empty = true;
    }
    if (!line_empty) {
      *out += ' ';
      ++column;
    }
    out->append(text.substr(at, length));
    column += length;
    line_empty = false;
    at = end;
  }
  *out += '\n';
}

}  // namespace

std::string usage_text() {
  std::string out = "Usage: ";
  out += help::USAGE;
  out += '\n';
  const std::string here = coords_file_here();
  errtext::MemoryImage builtin{};
#ifdef _WIN32
  constexpr bool posix = false;
#else
  constexpr bool posix = true;
#endif
  const bool builtin_texts = errtext::builtin_file(&builtin);
  // Paragraphs under a heading are indented like the items.
  std::size_t indent = 0;
  for (const help::Entry& e : help::ENTRIES) {
    if (!help::shown(e, posix, builtin_texts)) continue;
    std::string text = replace_all(e.text, "{name}", COORDS_FILE_NAME);
    text = replace_all(std::move(text), "{here}", here);
    switch (e.kind) {
      case help::Kind::Section:
        out += '\n';
        if (!text.empty()) out += text + '\n';
        indent = text.empty() ? 0 : TERM_COLUMN;
        break;
      case help::Kind::Paragraph:
        // A blank line between paragraphs, none after a heading.
        if (!out.ends_with(":\n") && !out.ends_with("\n\n")) out += '\n';
        out.append(indent, ' ');
        fill(&out, text, indent, indent);
        break;
      case help::Kind::Item: {
        out.append(TERM_COLUMN, ' ');
        out += e.term;
        std::size_t column = TERM_COLUMN + std::string_view(e.term).size();
        if (column + 1 >= TEXT_COLUMN) {
          out += '\n';
          column = 0;
        }
        out.append(TEXT_COLUMN - column, ' ');
        fill(&out, text, TEXT_COLUMN, TEXT_COLUMN);
        break;
      }
    }
  }
  return out;
}

std::string version_text() {
  return "VALKARON " VALKARON_VERSION "\n";
}

Arguments read_arguments(int argc, const char* const* argv) {
  Arguments arguments{nullptr, false, nullptr};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trace") == 0) {
      if (!arguments.trace) {
        arguments.trace = true;
        if (i + 1 < argc && argv[i + 1][0] != '\0') arguments.trace_file = argv[i + 1];
      }
      ++i;
      continue;
    }
    const bool answer = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--version") == 0;
    if (answer && arguments.answer == nullptr) arguments.answer = argv[i];
  }
  return arguments;
}

std::optional<int> answer_option(int argc, const char* const* argv) {
  const char* const answer = read_arguments(argc, argv).answer;
  if (answer == nullptr) return std::nullopt;
  const std::string text = std::strcmp(answer, "--help") == 0 ? usage_text() : version_text();
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

}  // namespace valkaron
