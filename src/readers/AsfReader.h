#pragma once
// The ASF reader (WMV, WMA): play time, sizes, stream formats, codec names, bit rates and the
// encryption flag from the top-level objects of the ASF Header Object.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the header objects found in the file's first 16 KiB; a video stream without
// an average time per frame takes its frame rate from the presentation times of its frames in the
// data packets of the head window. Codes: 0 done; -1 the file gives no bytes or does not start with
// an ASF header.
ReadResult GetAsfInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
