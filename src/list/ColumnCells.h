#pragma once
// The text of one list cell.
#include <string>

#include "core/MovieInfo.h"
#include "core/StreamList.h"

namespace mv {

// The cell text of column type `type` for record m; empty for type 0 (its cells are the row
// captions) and for any value outside 1..37.
// The export writes these.
std::string GetColData(const MovieInfo& m, int type);

// The same as the list shows it: blank where the file does not have the value (a file without video,
// an audio stream it does not have, a measure that is zero), where GetColData writes 0.
std::string ListCellText(const MovieInfo& m, int type);

// The cell of a stream column type (kFirstStreamColumnType on): the audio streams' languages ("ger,
// eng", "?" for one without), the subtitle streams (each its language, else its codec), the video's
// HDR transfer ("PQ", "HLG"); empty without a stream list and for other types.
std::string StreamCellText(const StreamList* streams, int type);

}  // namespace mv
