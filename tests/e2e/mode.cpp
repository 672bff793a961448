// Native and Wine runs. Native ("linux"): the program itself, the sandbox
// is the temporary folder (TMPDIR), so "c:\temp\coords.dat" is
// $TMPDIR/coords.dat. A native run may go through a runner named by
// VALKARON_E2E_RUNNER, words separated by blanks (an emulator such as
// qemu-aarch64 for a cross build); VALKARON_E2E_TIME_FACTOR then stretches
// every wait. Wine: "wine <exe>" with a fresh copy of a prepared
// prefix as WINEPREFIX, so the file is drive_c/temp/coords.dat in it.
#include "tests/e2e/mode.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/harness.h"

namespace valkaron::e2e {

namespace fs = std::filesystem;

namespace {

std::string env_or(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

Mode read_mode() {
  Mode m;
  m.name = env_or("VALKARON_E2E_MODE", "linux");
  m.exe = env_or("VALKARON_E2E_EXE", VALKARON_E2E_DEFAULT_EXE);
  if (m.name == "linux") {
    m.enter = "\n";
    m.raw_terminal = false;
    m.time_factor = std::atoi(env_or("VALKARON_E2E_TIME_FACTOR", "1").c_str());
    if (m.time_factor < 1) throw std::runtime_error("VALKARON_E2E_TIME_FACTOR must be a positive integer");
    m.plain_terminal = true;
    std::istringstream runner(env_or("VALKARON_E2E_RUNNER", ""));
    for (std::string word; runner >> word;) m.runner.push_back(word);
  } else if (m.name == "wine") {
    m.wine_template = env_or("VALKARON_E2E_WINE_TEMPLATE", "");
    if (m.wine_template.empty()) throw std::runtime_error("VALKARON_E2E_WINE_TEMPLATE is not set");
    // Wine's console takes CR for Enter under a pseudo-terminal.
    m.enter = "\r";
    m.raw_terminal = true;
    m.time_factor = 6;
    m.plain_terminal = false;
  } else {
    throw std::runtime_error("VALKARON_E2E_MODE must be linux or wine, not " + m.name);
  }
  return m;
}

bool wine() {
  return mode().name == "wine";
}

fs::path prefix(const fs::path& root) {
  return root / "prefix";
}

}  // namespace

const Mode& mode() {
  static const Mode m = read_mode();
  return m;
}

std::vector<std::string> command_line() {
  if (wine()) return {"wine", mode().exe.string()};
  std::vector<std::string> argv = mode().runner;
  argv.push_back(mode().exe.string());
  return argv;
}

void prepare_sandbox(const fs::path& root) {
  if (!wine()) return;
  if (run_command({"cp", "-a", mode().wine_template.string(), prefix(root).string()}, {}) != 0) {
    throw std::runtime_error("cannot copy the Wine prefix " + mode().wine_template.string());
  }
}

void release_sandbox(const fs::path& root) {
  if (!wine()) return;
  run_command({"wineserver", "-k"}, {"WINEPREFIX=" + prefix(root).string()});
}

fs::path coords_file_in(const fs::path& root) {
  if (wine()) return prefix(root) / "drive_c" / "temp" / "coords.dat";
  return root / "coords.dat";
}

void make_temp_missing(const fs::path& root) {
  if (wine()) fs::remove_all(prefix(root) / "drive_c" / "temp");
  // Natively the environment names a folder that does not exist.
}

std::vector<std::string> sandbox_environment(const fs::path& root, bool temp_missing) {
  // PATH holds no error-text file: reports take their short form unless the
  // current directory holds one.
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin"};
  if (wine()) {
    env.push_back("WINEPREFIX=" + prefix(root).string());
    env.push_back("WINEDEBUG=-all");
  } else {
    env.push_back("TMPDIR=" + (temp_missing ? root / "no-such-folder" : root).string());
  }
  return env;
}

}  // namespace valkaron::e2e
