// The parts of the harness that differ between a native run and a run of
// the Windows build under Wine. Only mode.cpp knows the difference.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace valkaron::e2e {

// The command that starts the program (argv).
std::vector<std::string> command_line();
// Fills a fresh sandbox folder before its first run.
void prepare_sandbox(const std::filesystem::path& root);
// Ends whatever the mode left running for the sandbox before it is removed.
void release_sandbox(const std::filesystem::path& root);
// Where "c:\temp\coords.dat" lands in the sandbox.
std::filesystem::path coords_file_in(const std::filesystem::path& root);
// Makes the folder of "c:\temp" missing in the sandbox.
void make_temp_missing(const std::filesystem::path& root);
// Environment variables (NAME=value) of a run in the sandbox, on top of the
// harness's own environment.
std::vector<std::string> sandbox_environment(const std::filesystem::path& root, bool temp_missing);

// Runs a helper command to its end; returns its exit status.
int run_command(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

}  // namespace valkaron::e2e
