/*
 * Reads a bounded byte range of a file through a fixed buffer. Read copies from the buffer and
 * calls Refill when it runs dry. Refill seeks to next_ and reads at most the smaller of the buffer
 * size and the bytes left. Skip consumes buffered bytes first, then only advances next_ without
 * reading. ReadU16 and ReadU32 build big-endian values from Read.
 */
#include "readers/AmfSource.h"

#include <algorithm>
#include <cstring>

namespace mv {

// A negative length is clamped to 0, so every read fails at once.
AmfSource::AmfSource(SourceCursor& file, int64_t start, int64_t length)
    : file_(file), next_(start), remaining_(std::max<int64_t>(length, 0)) {}

bool AmfSource::Refill() {
  if (remaining_ == 0 || !file_.Seek(next_, sys::SeekOrigin::Begin)) return false;
  const size_t got = file_.Read(buffer_, static_cast<size_t>(std::min<int64_t>(remaining_, sizeof buffer_)));
  if (got == 0) {
    // A read that yields nothing ends the range, so later calls fail without touching the file
    // again.
    remaining_ = 0;
    return false;
  }
  next_ += static_cast<int64_t>(got);
  remaining_ -= static_cast<int64_t>(got);
  pos_ = 0;
  count_ = got;
  return true;
}

bool AmfSource::Read(void* out, size_t n) {
  auto* to = static_cast<uint8_t*>(out);
  while (n > 0) {
    if (pos_ == count_ && !Refill()) return false;
    const size_t part = std::min(n, count_ - pos_);
    std::memcpy(to, buffer_ + pos_, part);
    to += part;
    pos_ += part;
    n -= part;
  }
  return true;
}

bool AmfSource::Skip(uint64_t n) {
  const size_t buffered = std::min<uint64_t>(n, count_ - pos_);
  pos_ += buffered;
  n -= buffered;
  if (n == 0) return true;
  // Skipping past the range moves to its end and fails, as Read does when the tag ends first.
  if (n > static_cast<uint64_t>(remaining_)) {
    next_ += remaining_;
    remaining_ = 0;
    return false;
  }
  next_ += static_cast<int64_t>(n);
  remaining_ -= static_cast<int64_t>(n);
  return true;
}

bool AmfSource::ReadU8(uint8_t& value) { return Read(&value, 1); }

bool AmfSource::ReadU16(uint16_t& value) {
  uint8_t b[2];
  if (!Read(b, 2)) return false;
  value = static_cast<uint16_t>(b[0] << 8 | b[1]);
  return true;
}

bool AmfSource::ReadU32(uint32_t& value) {
  uint8_t b[4];
  if (!Read(b, 4)) return false;
  value = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  return true;
}

}  // namespace mv
