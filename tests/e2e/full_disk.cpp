// The full file system: a private mount namespace, a one-page tmpfs, and a
// filler file that takes the page.
#include "tests/e2e/full_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace valkaron::e2e {

namespace {

// Leaves the host's mount namespace once per test process; mounts made
// afterwards are seen by this process and the programs it starts only.
std::string private_mounts() {
  static const std::string failure = []() -> std::string {
    if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("making mounts private: ") + std::strerror(errno);
    return "";
  }();
  return failure;
}

// Writes to `path` until the file system has no room left; true when it
// ended with ENOSPC.
bool fill(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const char block[512] = {};
  int error = 0;
  while (error == 0) {
    if (write(fd, block, sizeof block) < 0 && errno != EINTR) error = errno;
  }
  close(fd);
  return error == ENOSPC;
}

}  // namespace

FullFileSystem::FullFileSystem(const std::filesystem::path& folder) : folder_(folder) {
  if (geteuid() != 0) {
    unavailable_ = "mounting a small tmpfs needs root";
    return;
  }
  unavailable_ = private_mounts();
  if (!unavailable_.empty()) return;
  if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k,mode=0700") != 0) {
    unavailable_ = "mounting a tmpfs on " + folder_.string() + ": " + std::strerror(errno);
    return;
  }
  mounted_ = true;
  if (!fill(folder_ / "filler"))
    unavailable_ = "the tmpfs on " + folder_.string() + " did not fill";
}

FullFileSystem::~FullFileSystem() {
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace valkaron::e2e
