#pragma once
// The reader of Flash Video (FLV) files.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the first audio and video tags and the onMetaData tag, and counts the tags
// up when the metadata leaves play time, frame rate or stream sizes open.
// Codes: 0 done; -2 bad file header, or the tags ended before every announced stream was seen.
ReadResult GetFlvInfo(ReaderContext& context, MovieInfo& info);

// The bytes at the file's end that hold the last tag's size and header on most files (its time
// stamp is the play time of a file longer than the head window).
inline constexpr uint32_t kFlvTailWindow = 64 * 1024;

}  // namespace mv
