// Runs a piece of the runtime in a child process with its own current
// directory, PATH and standard input, and collects its standard output and
// exit status.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace valkaron::testing_support {

struct ChildSetup {
  std::string directory;            // current directory of the child ("" keeps it)
  std::optional<std::string> path;  // PATH of the child; nullopt removes it
  std::string input;                // standard input: these bytes, then end of input
  bool no_stdin = false;            // standard input closed instead
};

struct ChildResult {
  std::string output;
  int exit_status;  // the exit status; 1000 + signal when killed; -1 when not run
};

// The body should end the process; returning from it exits with 99.
ChildResult run_child(const ChildSetup& setup, const std::function<void()>& body);

// A fresh directory under the temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string sub(const std::string& name) const;  // creates path/name

 private:
  std::string path_;
};

void write_file(const std::string& name, const std::string& bytes);
std::string read_file(const std::string& name);

}  // namespace valkaron::testing_support
