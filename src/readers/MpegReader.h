#pragma once
// The reader of MPEG-1/MPEG-2 program streams and MPEG video elementary streams.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the start codes in the first and the last 196,608 bytes of the file. Always
// code 0: what cannot be read stays unknown. DTS streams become notes for the user.
ReadResult GetMpegInfo(ReaderContext& context, MovieInfo& info);

// The bytes at the file's end where the last time stamps are looked for.
inline constexpr uint32_t kMpegTailWindow = 196608;

}  // namespace mv
