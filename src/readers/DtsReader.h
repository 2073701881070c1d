#pragma once
// DTS elementary streams (.dts, .dtshd), core frames in any of their four stored forms.
#include "core/ContainerReader.h"

namespace mv {

// Codes: 0 done; -1 no frame that the next frame confirms where the audio starts.
ReadResult GetDtsInfo(ReaderContext& context, MovieInfo& info);
// An ID3v2 tag at the start with DTS frames right after it.
bool ProbeDtsAfterId3v2(ByteView head);
// DTS frames from the first byte.
bool ProbeDtsFrames(ByteView head);

}  // namespace mv
