#pragma once
// The movie's own metadata in ISO media's user data box (moov/udta): the iTunes-style item list
// (meta/ilst), QuickTime's text items ('©nam', '©swr', ...) and Nero's chapter list (chpl).
#include <cstdint>

#include "core/ByteView.h"
#include "core/StreamList.h"

namespace mv {

// Reads the body of moov/udta into list's tags, chapters and cover art; the last chapter ends with
// the movie's duration.
void ReadMp4Metadata(ByteView udta, uint64_t durationMilli, StreamList& list);

}  // namespace mv
