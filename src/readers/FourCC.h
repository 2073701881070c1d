#pragma once
// Four-character codes into the record's five-byte fields.
#include <cstring>

#include "core/ByteView.h"

namespace mv {

// The four code bytes at offset, in file order, then NUL. Bytes outside the view leave the field empty.
inline void SetFourCC(char (&field)[5], ByteView bytes, size_t offset) {
  if (!bytes.Holds(offset, 4)) {
    field[0] = '\0';
    return;
  }
  std::memcpy(field, bytes.data() + offset, 4);
  field[4] = '\0';
}

}  // namespace mv
