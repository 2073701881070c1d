#pragma once
// The RealMedia reader (RM, RMVB, RA in an RM container): the play time and, per stream, the bit
// rate, the duration and the codec details from the header chunks.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the header chunks found in the file's first 16 KiB, up to the DATA chunk.
// Codes: 0 done; -1 the file gives no bytes.
ReadResult GetRealMediaInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
