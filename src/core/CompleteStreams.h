#pragma once
// The step after a reader and DeriveValues for the stream list: a reader that listed no streams has
// them taken from the record's slots; values a listed stream lacks are taken from the record's slot
// of the same place (the first video stream, the first three audio streams); codecs are named from
// the codec database, and their short names from the FourCC or format tag where the reader gave none.
#include "core/MovieInfo.h"
#include "core/StreamList.h"

namespace mv {

void CompleteStreams(const MovieInfo& info, StreamList& list);

}  // namespace mv
