/*
 * Builds and removes a folder chain holding one open descriptor per level, so that each mkdirat,
 * openat and unlinkat works on a 200-character name relative to its parent rather than on the long
 * full path.
 */
#include "support/DeepChain.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv::test {

DeepChain::DeepChain(const std::filesystem::path& root, int levels) {
  fds_.push_back(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  path_ = root.string();
  for (int k = 0; k < levels; ++k) {
    const std::string name = std::string(200, char('a' + k % 26));
    ::mkdirat(fds_.back(), name.c_str(), 0700);
    fds_.push_back(::openat(fds_.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    names_.push_back(name);
    path_ += "/" + name;
  }
  const int fd = ::openat(fds_.back(), "deep.avi", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // RIFF, the size bytes 4, 0, 0, 0, then AVI and a blank: twelve bytes are written, leaving out
  // the array's terminator.
  const char riff[] = "RIFF\4\0\0\0AVI ";
  EXPECT_EQ(::write(fd, riff, 12), 12);
  ::close(fd);
}

DeepChain::~DeepChain() {
  ::unlinkat(fds_.back(), "deep.avi", 0);
  // From the bottom up: fds_[k + 1] is the folder names_[k] opened from fds_[k], so it is closed
  // and then removed from its parent.
  for (size_t k = names_.size(); k-- > 0;) {
    ::close(fds_[k + 1]);
    ::unlinkat(fds_[k], names_[k].c_str(), AT_REMOVEDIR);
  }
  ::close(fds_[0]);
}

}  // namespace mv::test
