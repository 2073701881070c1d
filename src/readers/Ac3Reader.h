#pragma once
// AC-3 and E-AC-3 elementary streams (.ac3, .eac3, .ec3).
#include "core/ContainerReader.h"

namespace mv {

// Codes: 0 done; -1 no frame that the next frame confirms where the audio starts.
ReadResult GetAc3Info(ReaderContext& context, MovieInfo& info);
// An ID3v2 tag at the start with AC-3 or E-AC-3 frames right after it.
bool ProbeAc3AfterId3v2(ByteView head);
// AC-3 or E-AC-3 frames from the first byte.
bool ProbeAc3Frames(ByteView head);

}  // namespace mv
