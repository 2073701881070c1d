#pragma once
// The ASF reader (WMV, WMA): play time, sizes, stream formats, codec names, bit rates and the
// encryption flag from the top-level objects of the ASF Header Object.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the header objects found in the file's first 16 KiB. Codes: 0 done; -1 the
// file gives no bytes or does not start with an ASF header.
ReadResult GetAsfInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
