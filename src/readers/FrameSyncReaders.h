#pragma once
// Elementary audio streams of sync frames with nothing around them but tags: AAC in ADTS frames
// (.aac, .adts), AC-3 and E-AC-3 (.ac3, .eac3, .ec3), DTS core frames in any of their four stored
// forms (.dts, .dtshd). Each has a reader, a probe for its frames right after an ID3v2 tag at the
// start, and a probe for its frames from the first byte.
#include "core/ContainerReader.h"

namespace mv {

// Codes: 0 done; -1 no frame that the next frame confirms where the audio starts.
ReadResult GetAdtsInfo(ReaderContext& context, MovieInfo& info);
ReadResult GetAc3Info(ReaderContext& context, MovieInfo& info);
ReadResult GetDtsInfo(ReaderContext& context, MovieInfo& info);

bool ProbeAdtsAfterId3v2(ByteView head);
bool ProbeAc3AfterId3v2(ByteView head);
bool ProbeDtsAfterId3v2(ByteView head);

bool ProbeAdtsFrames(ByteView head);
bool ProbeAc3Frames(ByteView head);
bool ProbeDtsFrames(ByteView head);

}  // namespace mv
