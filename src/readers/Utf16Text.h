#pragma once
// Text stored in files as UTF-16, little-endian.
#include <string>

#include "core/ByteView.h"

namespace mv {

// The UTF-16LE text in bytes (an odd last byte is ignored), up to its first NUL, as UTF-8. Halves of
// surrogate pairs that stand alone become U+FFFD.
std::string Utf16LeToUtf8(ByteView bytes);

}  // namespace mv
