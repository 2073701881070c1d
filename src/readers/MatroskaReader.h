#pragma once
// The Matroska reader: Matroska and WebM files.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the segment's Info and Tracks (found in the head window or through the
// SeekHead), and, when Info states no duration (live recordings), the play time from the last
// cluster in the file's last 256 KiB. Clusters are walked only where the head window holds them: for
// the first audio blocks' bit rates, and the video's frame rate from its block times when its track
// states no DefaultDuration. Codes: 0 done; -1 the file gives no
// bytes, or it does not start with an EBML header of a Matroska or WebM document; -2 neither Info nor
// Tracks could be found (what was found is kept).
ReadResult GetMatroskaInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
