// What the program tells its user about itself, written once: usage_text()
// (main/options.cpp) lays this table out for the console as the --help
// text, and the build's manual-page writer (main/manpage.cpp) turns the
// same table into the roff page valkaron(1).
//
// In a text, "{name}" stands for the coordinates file as the program names
// it and "{here}" for where that file goes on this system (the console
// shows the path of this run, the manual page the rule). A paragraph is one
// string; each reader breaks it into lines.
#pragma once

#include <cstdint>

namespace valkaron::help {

enum class Kind : std::uint8_t {
  Section,    // term: the manual page's section; text: the console heading (empty: none)
  Paragraph,  // text
  Item,       // term (an option, a variable, a status) and its explanation
};

// The builds whose text holds an entry.
enum class Only : std::uint8_t {
  All,
  Posix,         // not Windows
  BuiltinTexts,  // the error texts are built into the program
  NoBuiltinTexts,
};

struct Entry {
  Kind kind;
  Only only;
  const char* term;
  const char* text;
};

// The first line of the console text and the manual page's synopsis.
inline constexpr char USAGE[] = "valkaron [--help | --version] [--trace FILE]";

// The manual page's one-line summary.
inline constexpr char SUMMARY[] =
    "find the seven roots of a function, a numerical-methods exercise";

inline constexpr Entry ENTRIES[] = {
    {Kind::Section, Only::All, "DESCRIPTION", ""},
    {Kind::Paragraph, Only::All, nullptr,
     "VALKARON is a numerical-methods exercise: find the seven real roots of a fixed "
     "function f(x) between -3.5 and 4. In each of seven stages the program gives a "
     "tip, asks for an interval and a guess, and computes the root with Newton's "
     "method, bisection and a third method of the stage. The root is accepted when "
     "the three results agree; otherwise the stage asks again."},

    {Kind::Section, Only::All, "HOW TO PLAY", "How to play:"},
    {Kind::Paragraph, Only::All, nullptr,
     "Type the two ends of an interval on one line (two numbers such as -3.5 -2.5) "
     "and press Enter, then type a guess such as -3.0. Values are read in free format: "
     "-3.5,-2.5 and 1.5e1 work too, 2*1.5 is two values of 1.5, and an empty field or a "
     "slash keeps the value from the previous pass. Anything that is not a number ends "
     "the run with a failure report. When the seven roots are found they become "
     "coordinate sets, written to the coordinates file, and the program waits for Enter."},

    {Kind::Section, Only::All, "OPTIONS", "Options:"},
    {Kind::Item, Only::All, "--help", "show this text and exit"},
    {Kind::Item, Only::All, "--version", "show the name and version and exit"},
    {Kind::Item, Only::All, "--trace FILE",
     "write every iterate of every root-stage pass to FILE as CSV: stage,pass,method,step,x,fx"},
    {Kind::Paragraph, Only::All, nullptr,
     "--help and --version answer at once and touch no file; the first of them counts. "
     "The argument after --trace is its file name, which must not be the coordinates "
     "file; any other argument is ignored."},

    {Kind::Section, Only::All, "FILES", "Files:"},
    {Kind::Paragraph, Only::All, nullptr,
     "The seven coordinate sets are written to the coordinates file {name}, which every "
     "run replaces; its folder must exist. While a run holds the file, a second run "
     "stops with a failure report."},
    {Kind::Paragraph, Only::Posix, nullptr,
     "On this system the file is {here}: the folder that TMPDIR names stands for "
     "c:\\temp, and /tmp when TMPDIR is unset or empty."},
    {Kind::Paragraph, Only::All, nullptr,
     "A failure report reads in full, with what went wrong and what to do, when the "
     "error-text file MSGRT.EER is found. It is looked for in the current folder "
     "first, then in each folder of PATH in turn, as MSGRT.EER or msgrt.eer; the first "
     "file found is used, whatever it holds."},
    {Kind::Paragraph, Only::BuiltinTexts, nullptr,
     "When neither holds it, the error texts built into the program answer, so a "
     "report reads in full anywhere and a file of your own still wins."},
    {Kind::Paragraph, Only::NoBuiltinTexts, nullptr,
     "When neither holds it, a report shows only the error number."},

    {Kind::Section, Only::All, "ENVIRONMENT", "Environment:"},
    {Kind::Item, Only::All, "PATH",
     "the folders in which the error-text file is looked for after the current folder"},
    {Kind::Item, Only::Posix, "TMPDIR",
     "the folder of the coordinates file; /tmp when unset or empty"},

    {Kind::Section, Only::All, "EXIT STATUS", "Exit status:"},
    {Kind::Item, Only::All, "0", "a completed run"},
    {Kind::Item, Only::All, "2",
     "--trace without a file name, or a trace file that cannot be created or is the "
     "coordinates file"},
    {Kind::Item, Only::All, "4",
     "a failure report: bad input, the end of the input, or a failing file or console "
     "operation"},
    {Kind::Paragraph, Only::All, nullptr,
     "A run ends either way with a pause that waits for Enter. --help and --version "
     "exit with 0, or with 1 when their answer cannot be written."},
};

// The entry belongs to a build on a POSIX system (posix) whose error texts
// are built in (builtin_texts) or not.
constexpr bool shown(const Entry& e, bool posix, bool builtin_texts) {
  switch (e.only) {
    case Only::All:
      return true;
    case Only::Posix:
      return posix;
    case Only::BuiltinTexts:
      return builtin_texts;
    case Only::NoBuiltinTexts:
      return !builtin_texts;
  }
  return false;
}

}  // namespace valkaron::help
