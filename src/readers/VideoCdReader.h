#pragma once
// The reader of Video CD tracks as files (RIFF CDXA, the AVSEQnn.DAT of a disc): raw CD sectors of
// 2,352 bytes around an MPEG-1 program stream, unwrapped and handed to the MPEG reader.
#include "core/ContainerReader.h"

namespace mv {

// Unwraps the sectors of the file's first and last windows and reads the MPEG stream in them. Codes:
// 0 done; -1 no data chunk of raw sectors.
ReadResult GetVideoCdInfo(ReaderContext& context, MovieInfo& info);

// The sectors at each end that are unwrapped: their user data covers the MPEG reader's windows, and
// the reads ahead it makes at their end.
inline constexpr uint32_t kVideoCdWindowSectors = 86;
inline constexpr uint32_t kVideoCdTailWindow = kVideoCdWindowSectors * 2352;

}  // namespace mv
