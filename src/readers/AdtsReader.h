#pragma once
// AAC in ADTS frames (.aac, .adts).
#include "core/ContainerReader.h"

namespace mv {

// Codes: 0 done; -1 no frame that the next frame confirms where the audio starts.
ReadResult GetAdtsInfo(ReaderContext& context, MovieInfo& info);
// An ID3v2 tag at the start with ADTS frames right after it.
bool ProbeAdtsAfterId3v2(ByteView head);
// ADTS frames from the first byte.
bool ProbeAdtsFrames(ByteView head);

}  // namespace mv
