/*
 * Takes a file's identity, size and change times from stat as a FileStamp, in nanoseconds. Reads
 * the wall clock (CLOCK_REALTIME), the clock file times are kept in, so the two can be compared.
 */
#include "sys/FileStamp.h"

#include <sys/stat.h>

#include <ctime>

namespace mv::sys {
namespace {

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

FileStamp StampOf(const WidePath& path) {
  struct stat st {};
  if (::stat(ToNative(path).c_str(), &st) != 0) return {};
  return {true, uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

int64_t NowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

}  // namespace mv::sys
