// The --help text and the manual page valkaron(1) say the same: every
// entry of the table in main/help.h that belongs to this build shows in
// both, the others in neither; the help keeps its lines within 76
// characters, and the page renders without a warning from man.
#include "main/help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "main/main.h"
#include "main/options.h"
#include "sys/sys.h"
#include "textio/failure/errtext.h"

namespace valkaron {
namespace {

#ifdef _WIN32
constexpr bool POSIX = false;
#else
constexpr bool POSIX = true;
#endif

bool builtin_texts() {
  errtext::MemoryImage image{};
  return errtext::builtin_file(&image);
}

// Every run of blanks and line ends as one blank.
std::string flowed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

std::string with_places(std::string text, std::string_view here) {
  const std::pair<std::string_view, std::string_view> places[] = {{"{name}", COORDS_FILE_NAME},
                                                                  {"{here}", here}};
  for (const auto& [from, to] : places)
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  return text;
}

std::size_t count(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + 1))
    ++n;
  return n;
}

// Checks that the entries of this build, and no others, show in `shown`
// (flowed), with {here} standing for `here`.
void expect_entries(const std::string& shown, std::string_view here, bool posix,
                    std::string_view what) {
  for (const help::Entry& e : help::ENTRIES) {
    const bool belongs = help::shown(e, posix, builtin_texts());
    if (e.kind == help::Kind::Section) continue;  // the headings differ
    const std::string text = flowed(with_places(e.text, here));
    EXPECT_EQ(count(shown, text), belongs ? 1u : 0u) << what << ": " << text;
    if (e.kind == help::Kind::Item) {
      EXPECT_EQ(count(shown, std::string(e.term) + " " + text), belongs ? 1u : 0u)
          << what << ": " << e.term;
    }
  }
}

TEST(Help, ShowsTheEntriesOfThisBuildWithinTheLineWidth) {
  const std::string help = usage_text();
  EXPECT_TRUE(help.starts_with(std::string("Usage: ") + help::USAGE + "\n")) << help;
  char here[4096];
  ASSERT_TRUE(sys::system_file_name(COORDS_FILE_NAME.data(), here, sizeof here));
  expect_entries(flowed(help), here, POSIX, "--help");

  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 76u) << line;
    EXPECT_FALSE(line.ends_with(" ")) << line;
  }
  // Items stand at the start of their line, under their heading.
  EXPECT_EQ(count(help, "\nOptions:\n  --help "), 1u) << help;
  EXPECT_EQ(count(help, "\n  --trace FILE  write every iterate"), 1u) << help;
}

#ifdef VALKARON_MANUAL_PAGE
// The page as man renders it in plain ASCII, on lines long enough that no
// paragraph is broken or hyphenated; man's complaints go to `warnings`.
std::string rendered_page(std::string* warnings) {
  const std::string errors = std::string(VALKARON_MANUAL_PAGE) + ".warnings";
  const std::string command = "LC_ALL=C MANWIDTH=2000 man --warnings -l '" +
                              std::string(VALKARON_MANUAL_PAGE) + "' 2>'" + errors + "'";
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  std::ifstream in(errors);
  std::ostringstream text;
  text << in.rdbuf();
  *warnings = text.str();
  std::remove(errors.c_str());
  return out;
}

TEST(ManualPage, RendersTheSameEntriesAsTheHelp) {
  if (std::system("command -v man >/dev/null 2>&1") != 0) GTEST_SKIP() << "man is not installed";
  std::string warnings;
  const std::string page = rendered_page(&warnings);
  EXPECT_EQ(warnings, "");
  const std::string text = flowed(page);
  EXPECT_EQ(count(text, std::string("NAME valkaron - ") + help::SUMMARY), 1u) << page;
  EXPECT_EQ(count(text, std::string("SYNOPSIS ") + help::USAGE), 1u) << page;
  for (const char* heading : {"DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS"})
    EXPECT_EQ(count(page, std::string("\n") + heading + "\n"), 1u) << heading;
  // The page describes the program where it is installed: a POSIX system.
  expect_entries(text, "$TMPDIR/coords.dat", true, "valkaron(1)");
}
#endif

}  // namespace
}  // namespace valkaron
