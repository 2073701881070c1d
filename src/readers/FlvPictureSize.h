#pragma once
// The picture size in the first bytes of an FLV video frame.
#include <cstdint>

#include "core/MovieInfo.h"
#include "core/MediaSource.h"

namespace mv {

// Reads the size from the file's position (the byte after the video tag's codec byte) for the
// codec ids 2 (Sorenson H.263), 3 and 6 (screen video), 4 and 5 (VP6, VP6 with alpha); other codecs
// and reserved size codes leave width and height as they are.
void ReadFlvPictureSize(SourceCursor& file, uint32_t codecId, MovieInfo& info);

}  // namespace mv
