// Writes the manual page valkaron(1) in roff from the table of main/help.h,
// the same table the --help text comes from. It runs on the build machine
// at build time:
//   manpage OUTPUT VERSION BUILTIN_TEXTS(0|1)
// The page describes the program on a POSIX system, where it is installed.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "main/help.h"
#include "main/main.h"

namespace {

using valkaron::help::Entry;
using valkaron::help::Kind;

bool starts_word(std::size_t i, std::string_view text) {
  if (i == 0) return true;
  const char before = text[i - 1];
  return before == ' ' || before == '(' || before == '[' || before == ',' || before == '-';
}

// The text as roff input: backslashes shown as such, a '-' that begins a
// word (an option or a negative number) as a minus sign, and no control
// character at the start of the line.
std::string escape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\')
      out += "\\e";
    else if (c == '-' && starts_word(i, text))
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// The coordinates file where it goes on a POSIX system: its file name in
// the folder that TMPDIR names.
std::string coords_here() {
  const std::string_view name = valkaron::COORDS_FILE_NAME;
  return "\\fI$TMPDIR\\fP/" + escape(name.substr(name.rfind('\\') + 1));
}

std::string paragraph_text(std::string_view text) {
  std::string out = escape(text);
  const std::pair<std::string, std::string> placeholders[] = {
      {"{name}", escape(valkaron::COORDS_FILE_NAME)},
      {"{here}", coords_here()},
  };
  for (const auto& [from, to] : placeholders)
    for (std::size_t at = out.find(from); at != std::string::npos;
         at = out.find(from, at + to.size()))
      out.replace(at, from.size(), to);
  return out;
}

// A word of the synopsis or of an item's term: options and names bold,
// upper-case arguments italic, brackets and bars as they are.
std::string term_word(std::string_view word, bool first) {
  std::string before, after;
  while (!word.empty() && word.front() == '[') {
    before += '[';
    word.remove_prefix(1);
  }
  while (!word.empty() && word.back() == ']') {
    after += ']';
    word.remove_suffix(1);
  }
  if (word.empty() || word == "|") return before + std::string(word) + after;
  bool upper = !first;
  for (const char c : word) upper = upper && ((c >= 'A' && c <= 'Z') || c == '_');
  const char* font = upper ? "\\fI" : "\\fB";
  return before + font + escape(word) + "\\fR" + after;
}

std::string term(std::string_view text) {
  std::string out;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    if (!out.empty()) out += ' ';
    out += term_word(word, first);
    first = false;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

std::string section_name(std::string_view name) {
  if (name.find(' ') == std::string_view::npos) return std::string(name);
  return "\"" + std::string(name) + "\"";
}

std::string page(const char* version, bool builtin_texts) {
  std::string out =
      ".\\\" valkaron(1), written by the build from main/help.h, the table that\n"
      ".\\\" valkaron --help shows as well.\n";
  out += ".TH VALKARON 1 \"\" \"VALKARON " + std::string(version) + "\" \"User Commands\"\n";
  out += ".SH NAME\nvalkaron \\- " + escape(valkaron::help::SUMMARY) + "\n";
  out += ".SH SYNOPSIS\n" + term(valkaron::help::USAGE) + "\n";
  bool after_heading = false;
  for (const Entry& e : valkaron::help::ENTRIES) {
    if (!valkaron::help::shown(e, true, builtin_texts)) continue;
    switch (e.kind) {
      case Kind::Section:
        out += ".SH " + section_name(e.term) + "\n";
        after_heading = true;
        continue;
      case Kind::Paragraph:
        if (!after_heading) out += ".PP\n";
        out += paragraph_text(e.text) + "\n";
        break;
      case Kind::Item:
        out += ".TP\n" + term(e.term) + "\n" + paragraph_text(e.text) + "\n";
        break;
    }
    after_heading = false;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[3], "0") != 0 && std::strcmp(argv[3], "1") != 0)) {
    std::fprintf(stderr, "usage: manpage OUTPUT VERSION BUILTIN_TEXTS(0|1)\n");
    return 2;
  }
  const std::string text = page(argv[2], std::strcmp(argv[3], "1") == 0);
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
