#pragma once
// The reader of MPEG-1/MPEG-2 program streams and MPEG video elementary streams.
#include "sys/WidePath.h"

namespace mv {

// Fills the current record from the start codes in the first and the last 196,608 bytes of the
// file. Always 0: what cannot be read stays unknown.
int GetMpegInfo(const sys::WidePath& path);

}  // namespace mv
