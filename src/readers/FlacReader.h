#pragma once
// Native FLAC files (.flac): the STREAMINFO block, after an ID3v2 tag when one is in front.
#include "core/ContainerReader.h"

namespace mv {

// Codes: 0 done; -1 no "fLaC" marker with a STREAMINFO block where the stream starts.
ReadResult GetFlacInfo(ReaderContext& context, MovieInfo& info);
// "fLaC" at the start, or right after an ID3v2 tag at the start.
bool ProbeFlac(ByteView head);

}  // namespace mv
