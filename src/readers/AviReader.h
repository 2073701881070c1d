#pragma once
// The reader of AVI files (RIFF form "AVI ").
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the stream headers, stream formats and INFO texts of an AVI file, peeking at
// the first audio data chunks to tell constant from variable bit rate. Reads headers only and stops
// as soon as it has what it needs.
// Codes: 0, or -2 nothing readable, -3 first stream neither video nor audio, -4 not an AVI form,
// -5 no stream header. A file shorter than its header says gets a warning note.
ReadResult GetAviInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
