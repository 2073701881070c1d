#pragma once
// The RealMedia reader (RM, RMVB, RA in an RM container): the play time and, per stream, the bit
// rate, the duration and the codec details from the header chunks.
#include "sys/WidePath.h"

namespace mv {

// Fills the current record from the header chunks found in the file's first 16 KiB, up to the DATA
// chunk. 0 = done; -1 = the file cannot be read (ErrorText = language text 7).
int GetRealMediaInfo(const sys::WidePath& path);

}  // namespace mv
