// The command-line options, read before the dialogue starts: --help prints
// what the program does, how to play it, where its files are and its exit
// statuses; --version prints its name and version; --trace FILE writes the
// iterates of every pass to FILE. Every other argument is ignored.
#pragma once

#include <optional>
#include <string>

namespace valkaron {

// What the arguments ask for, read once by one rule: the argument after
// --trace is the trace file's name, whatever it reads; the first of --help
// and --version counts, and so does the first --trace.
struct Arguments {
  const char* answer;      // "--help" or "--version", or null
  bool trace;              // --trace was given
  const char* trace_file;  // the name after it; null when none or empty
};
Arguments read_arguments(int argc, const char* const* argv);

// When an argument is --help or --version (the first of them counts),
// prints the answer to the standard output and returns the exit status: 0,
// or 1 when the output could not be written. Otherwise prints nothing and
// returns no status: the program runs its dialogue.
std::optional<int> answer_option(int argc, const char* const* argv);

// When an argument is --trace, the next one names the trace file: creates
// it, installs the observer that writes each traced pass to it and returns no
// status. Without a name after --trace, prints the usage to the standard
// error and returns 2; a file that cannot be created, or one that is the
// coordinates file (as the system resolves both names), gives one line on
// the standard error and 2, and touches no file. Without --trace, does
// nothing.
std::optional<int> start_trace(int argc, const char* const* argv);

// The text --help prints, with the coordinates file where it goes on this
// system now (on POSIX it follows TMPDIR).
std::string usage_text();

// The text --version prints.
std::string version_text();

}  // namespace valkaron
