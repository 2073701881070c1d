/*
 * Opens a path with open(). Only when that fails with ENAMETOOLONG does it walk the path one
 * component at a time with openat, holding each folder as an O_PATH descriptor and closing it once
 * the next one is open.
 */
#include "sys/linux/DeepPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace mv::sys {

int OpenDeep(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  // Relative paths start from the current folder, absolute ones from the root.
  int folder = ::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  size_t start = 0;
  while (folder >= 0) {
    while (start < path.size() && path[start] == '/') ++start;
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    size_t rest = slash;
    while (rest != std::string::npos && rest < path.size() && path[rest] == '/') ++rest;
    // Trailing slashes make the component before them the last one, which is opened with the
    // caller's flags.
    const bool last = slash == std::string::npos || rest >= path.size();
    const int next = last ? ::openat(folder, part.c_str(), flags | O_CLOEXEC)
                          : ::openat(folder, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // errno is saved across close so the caller sees the failure from openat.
    const int error = errno;
    ::close(folder);
    errno = error;
    if (last || next < 0) return next;
    folder = next;
    start = rest;
  }
  return -1;
}

}  // namespace mv::sys
