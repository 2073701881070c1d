#pragma once
// The AMF0 value reader for the FLV metadata (onMetaData).
#include "core/MovieInfo.h"
#include "core/StreamList.h"
#include "readers/AmfSource.h"

namespace mv {

// Containers nested deeper than this are hostile input (the format sets no limit, and every level
// costs stack): reading them ends the whole value with kAmfTooDeep.
inline constexpr int kMaxAmfDepth = 64;
inline constexpr int kAmfTooDeep = -3;

// Reads one value from the source's position, preceded by its key unless element is set, and takes
// the known keys at every depth into info (ApplyFlvMetadata), and, with tags, every text value under
// its key into tags.
// Returns 0 for a keyed value read, 1 for an array element read, 1 for a container that stopped at
// a failing child (the caller reads on from where the source now stands), -1 for an unknown type,
// -2 when the tag ends first, and kAmfTooDeep from every level when the nesting went too deep.
int ReadAmfValue(AmfSource& in, MovieInfo& info, bool element, int depth, StreamList* tags = nullptr);

}  // namespace mv
