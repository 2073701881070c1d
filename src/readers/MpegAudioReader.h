#pragma once
// MPEG audio files (.mp3, .mp2, .mp1, .mpa): MPEG-1, MPEG-2 and MPEG-2.5, layers I to III, with
// ID3v2 tags in front and ID3v1/APEv2/Lyrics3 tags at the end.
#include "core/ContainerReader.h"

namespace mv {

// Codes: 0 done; -1 no frame that the next frames confirm where the audio starts.
ReadResult GetMpegAudioInfo(ReaderContext& context, MovieInfo& info);

// An ID3v2 tag at the start of the head: the files that open with one are mostly MPEG audio, so the
// tag claims the file unless a reader tried before it recognises what follows.
bool ProbeId3v2(ByteView head);
// Frame syncs near the start that the following frames confirm.
bool ProbeMpegAudioFrames(ByteView head);

}  // namespace mv
