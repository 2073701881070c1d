#pragma once
// The bytes of one FLV script-data tag, read through a small buffer and never past the tag's end,
// so that no length or count in the metadata can make a read allocate or run beyond the tag.
#include <cstddef>
#include <cstdint>

#include "core/MediaSource.h"

namespace mv {

class AmfSource {
 public:
  // The length bytes from file offset start (the caller bounds length by the file's size).
  AmfSource(SourceCursor& file, int64_t start, int64_t length);

  // All n bytes, or false when the tag ends first (the position is then at the tag's end).
  bool Read(void* out, size_t n);
  bool Skip(uint64_t n);
  bool ReadU8(uint8_t& value);
  bool ReadU16(uint16_t& value);  // big-endian
  bool ReadU32(uint32_t& value);  // big-endian

 private:
  bool Refill();

  SourceCursor& file_;
  int64_t next_;       // file offset of the first byte not yet buffered
  int64_t remaining_;  // bytes of the tag not yet buffered
  uint8_t buffer_[4096];
  size_t pos_ = 0;
  size_t count_ = 0;
};

}  // namespace mv
