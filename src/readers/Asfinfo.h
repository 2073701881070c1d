#pragma once
// The ASF reader (WMV, WMA): play time, sizes, stream formats, codec names, bit rates and the
// encryption flag from the top-level objects of the ASF Header Object.
#include "sys/WidePath.h"

namespace mv {

// Fills the current record from the header objects found in the file's first 16 KiB. 0 = done,
// -1 = the file cannot be read (ErrorText = language text 7) or does not start with an ASF header
// (ErrorText left as the caller set it).
int GetAsfInfo(const sys::WidePath& path);

}  // namespace mv
