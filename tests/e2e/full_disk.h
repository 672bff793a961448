// A full file system over a folder: a one-page tmpfs mounted there and
// filled, so that every write of file data in it fails with ENOSPC.
#pragma once

#include <filesystem>
#include <string>

namespace valkaron::e2e {

class FullFileSystem {
 public:
  // Mounting needs root with CAP_SYS_ADMIN. The mount is made in a mount
  // namespace of the test process's own, so it never shows outside and
  // goes away with the process whatever happens to the test.
  explicit FullFileSystem(const std::filesystem::path& folder);
  ~FullFileSystem();
  FullFileSystem(const FullFileSystem&) = delete;
  FullFileSystem& operator=(const FullFileSystem&) = delete;

  // Empty when the full file system is in place; else why it is not.
  const std::string& unavailable() const { return unavailable_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string unavailable_;
};

}  // namespace valkaron::e2e
