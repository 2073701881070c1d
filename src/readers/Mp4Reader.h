#pragma once
// The reader of ISO base media files: MP4, QuickTime MOV, 3GP/3G2, M4A/M4V.
#include "core/ContainerReader.h"

namespace mv {

// True for a head that starts with a file type box, or (old QuickTime files have none) with a
// movie, media data, free, wide or skip box of a plausible size.
bool IsIsoMediaHead(ByteView head);

// Walks the top-level boxes by their headers, reads the movie box as one window and fills the
// record from its tracks; a fragmented file's play time comes from its movie extends header, its
// segment index or its last movie fragment. Codes: 0 done; -1 empty file, no movie box, or a movie
// box cut short by the end of the file (what it held is kept).
ReadResult GetMp4Info(ReaderContext& context, MovieInfo& info);

}  // namespace mv
