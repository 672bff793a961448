// --help and --version. The answer goes to the standard output through the
// C library, so each system ends its lines its own way; the program's files
// are never touched.
#include "main/options.h"

#include <cstdio>
#include <cstring>

#include "main/main.h"
#include "sys/sys.h"

#ifndef VALKARON_VERSION
#error "VALKARON_VERSION must be defined by the build"
#endif

namespace valkaron {

namespace {

// Where the coordinates file goes on this system, as the system names it.
std::string coords_file_here() {
  char name[4096];
  if (!sys::system_file_name(COORDS_FILE_NAME.data(), name, sizeof name))
    return std::string(COORDS_FILE_NAME);
  return name;
}

}  // namespace

std::string usage_text() {
  const std::string here = coords_file_here();
  std::string coords = "  " + std::string(COORDS_FILE_NAME);
  if (here != COORDS_FILE_NAME) coords += ", on this system " + here;
  return "Usage: valkaron [--help | --version]\n"
         "\n"
         "VALKARON is a numerical-methods exercise: find the seven real roots of\n"
         "a fixed function f(x) between -3.5 and 4. In each of seven stages the\n"
         "program gives a tip; type an interval (two numbers such as -3.5 -2.5)\n"
         "and press Enter, then type a guess such as -3.0. The root is computed\n"
         "with Newton's method, bisection and a third method of the stage, and\n"
         "accepted when the three agree; otherwise the stage asks again. Values\n"
         "are read in free format (-3.5,-2.5 and 1.5e1 work too); anything that\n"
         "is not a number ends the run with a failure report.\n"
         "\n"
         "The seven coordinate sets are written to the coordinates file, which\n"
         "every run replaces (its folder must exist):\n" +
         coords +
         "\n"
         "\n"
         "Exit status: 0 after a completed run, 4 after a failure report; both\n"
         "end with a pause that waits for Enter.\n"
         "\n"
         "Failure reports read in full when the error-text file MSGRT.EER is\n"
         "found: in the current folder first, then in each folder of PATH (the\n"
         "packages put it beside the program). Without it a report shows only\n"
         "the error number.\n"
         "\n"
         "Options (any other argument is ignored):\n"
         "  --help     show this text and exit\n"
         "  --version  show the name and version and exit\n";
}

std::string version_text() {
  return "VALKARON " VALKARON_VERSION "\n";
}

std::optional<int> answer_option(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trace") == 0) {
      ++i;  // the trace file's name, whatever it reads
      continue;
    }
    const bool help = std::strcmp(argv[i], "--help") == 0;
    if (!help && std::strcmp(argv[i], "--version") != 0) continue;
    const std::string text = help ? usage_text() : version_text();
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? 0 : 1;
  }
  return std::nullopt;
}

}  // namespace valkaron
