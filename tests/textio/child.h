// Runs a piece of the runtime in a child process with its standard input
// and output connected as a test needs (pipe, packet socket, file, closed,
// pseudo-terminal), and collects what it wrote, what it reported and how
// it ended. Each child starts from the parent's untouched runtime state.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace valkaron::testing_child {

enum class Out {
  Pipe,        // all bytes collected
  Packets,     // a packet socket: every system write arrives as one packet
  File,        // a regular file in the temporary folder
  ClosedPipe,  // a pipe whose reading end is already closed
  Missing,     // descriptor 1 is not open
  Terminal,    // the pseudo-terminal (with In::Terminal only)
};

enum class In {
  Pipe,      // input given up front, then end of input
  Missing,   // descriptor 0 is not open
  Terminal,  // a pseudo-terminal in line mode; input typed line by line
};

struct Plan {
  Out out = Out::Pipe;
  In in = In::Pipe;
  std::string input;   // the bytes of the input pipe, or the typed lines
  std::string tmpdir;  // TMPDIR of the child; empty gives it a fresh folder of its own
};

struct Result {
  std::string output;                // every byte written to the standard output
  std::vector<std::string> packets;  // Out::Packets: one entry per write
  std::string report;                // what the child said (say)
  int exit_status = -1;              // exit status, or 128 + signal
};

// Runs body in a child; the child exits with 0 when body returns.
Result run(const Plan& plan, const std::function<void()>& body);

// Appends a line to the child's report (printf format).
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends a line of status codes, separated by blanks. The codes of a
// braced list are computed left to right, so calls in it run in order.
void say_codes(std::initializer_list<int> codes);

// A fresh folder that is removed with everything in it.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace valkaron::testing_child
