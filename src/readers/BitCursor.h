#pragma once
// Reads the bits of a header in a byte view one field after another, most significant bit first.
// Bits past the view read as zeros and mark the cursor as overrun, so a parser can read a whole
// structure and then ask once whether it was all there.
#include <cstddef>
#include <cstdint>

#include "core/ByteView.h"

namespace mv {

class BitCursor {
 public:
  explicit BitCursor(ByteView bytes, size_t bitPosition = 0) : bytes_(bytes), position_(bitPosition) {}

  uint32_t U(unsigned n) {  // n 0..32
    uint32_t value = 0;
    for (unsigned i = 0; i < n; ++i, ++position_) value = value << 1 | ((bytes_.U8(position_ / 8) >> (7 - position_ % 8)) & 1u);
    return value;
  }
  bool Flag() { return U(1) != 0; }
  void Skip(size_t n) { position_ += n; }

  // True when a field read so far ran past the bytes.
  bool Overrun() const { return position_ > bytes_.size() * 8; }

 private:
  ByteView bytes_;
  size_t position_;
};

}  // namespace mv
