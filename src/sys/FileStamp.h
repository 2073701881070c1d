#pragma once
// What tells one state of a file from another without reading it: which file the name leads to,
// its size and its times to the nanosecond.
#include <cstdint>

#include "sys/WidePath.h"

namespace mv::sys {

struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;  // a new file renamed over the old one has another
  uint64_t size = 0;
  int64_t modifiedNs = 0;  // last write of the contents, nanoseconds since 1970 (UTC)
  int64_t changedNs = 0;   // last change of the contents or the attributes, the same scale
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path now; exists is false (and the rest zero) when it cannot be looked at.
FileStamp StampOf(const WidePath& path);

// The system's clock on the scale of the stamps' times.
int64_t NowNs();

}  // namespace mv::sys
