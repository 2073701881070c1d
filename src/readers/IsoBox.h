#pragma once
// Boxes of the ISO base media file format (MP4, QuickTime MOV, 3GP): a 32-bit big-endian size, a
// four-character type, a 64-bit size after the type when the 32-bit size is 1, and a size of 0 for
// a box that runs to the end of its parent.
#include <cstddef>
#include <cstdint>

#include "core/ByteView.h"

namespace mv {

constexpr uint32_t BoxType(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 | uint32_t(uint8_t(d));
}

struct BoxHeader {
  uint32_t type = 0;
  uint64_t size = 0;        // the whole box, header included; 0 when the header is not valid
  size_t headerBytes = 0;   // 8, or 16 with a 64-bit size
};

// The header at offset in bytes; `rest` is what the parent (or the file) has from offset on, the
// size of a box that runs to the end. A size smaller than the header itself gives size 0.
inline BoxHeader ReadBoxHeader(ByteView bytes, size_t offset, uint64_t rest) {
  BoxHeader box;
  if (!bytes.Holds(offset, 8)) return box;
  box.type = bytes.Be32(offset + 4);
  box.headerBytes = 8;
  uint64_t size = bytes.Be32(offset);
  if (size == 1) {
    if (!bytes.Holds(offset, 16)) return BoxHeader{};
    size = bytes.Be64(offset + 8);
    box.headerBytes = 16;
  } else if (size == 0) {
    size = rest;
  }
  box.size = size >= box.headerBytes ? size : 0;
  return box;
}

// Calls visit(type, body) for each box in bytes, in order; visit returns false to stop. A box that
// runs past the bytes (a cut file, or a window that holds only its start) is handed over as far as
// the bytes go and ends the walk; a size below its header ends it too.
template <typename Visit>
void ForEachBox(ByteView bytes, Visit&& visit) {
  size_t at = 0;
  while (bytes.Holds(at, 8)) {
    const size_t rest = bytes.size() - at;
    const BoxHeader box = ReadBoxHeader(bytes, at, rest);
    if (box.size == 0) return;
    const size_t inView = box.size < rest ? static_cast<size_t>(box.size) : rest;
    if (!visit(box.type, bytes.Sub(at + box.headerBytes, inView - box.headerBytes))) return;
    if (box.size > rest) return;
    at += inView;
  }
}

// The body of the first child of the given type, or an empty view.
inline ByteView FindBox(ByteView bytes, uint32_t type) {
  ByteView found;
  ForEachBox(bytes, [&](uint32_t childType, ByteView body) {
    if (childType != type) return true;
    found = body;
    return false;
  });
  return found;
}

}  // namespace mv
