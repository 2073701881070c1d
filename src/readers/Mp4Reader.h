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

// The bytes at the file's end that hold the movie box of most files that put it after their media
// data, and the last fragments of a fragmented file.
inline constexpr uint32_t kMp4TailWindow = 256 * 1024;
// True when the reader will read past the head: its top-level boxes leave the head before a whole
// movie box, or the movie is fragmented (its last fragment is looked for at the end).
bool Mp4ReadsItsEnd(ByteView head);

}  // namespace mv
