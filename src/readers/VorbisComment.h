#pragma once
// The Vorbis comment structure (a vendor text, then "KEY=value" texts, each after a 32-bit
// little-endian length) that Ogg streams and FLAC files carry their tags in.
#include <string>

#include "core/ByteView.h"
#include "core/StreamList.h"

namespace mv {

// What the comments of one stream say of that stream, beside the file's tags.
struct VorbisCommentStream {
  std::string language;  // LANGUAGE
  std::string title;     // TITLE
  bool picture = false;  // METADATA_BLOCK_PICTURE (or the older COVERART)
};

// Reads the comments from the vendor length on into the list's tags (keys lower case, TRACKNUMBER as
// "track", DESCRIPTION as "comment" where no COMMENT came first); pictures are not tags. A length that
// runs past the bytes ends the reading: comments cut off by the window are not read.
VorbisCommentStream ReadVorbisComments(ByteView comments, StreamList& list);

}  // namespace mv
