#pragma once
// The texts of a RIFF INFO list (INAM, IART, ICRD ...), as AVI and WAV files carry them.
#include <cstdint>
#include <string_view>

#include "core/ByteView.h"
#include "core/StreamList.h"

namespace mv {

// The tag an INFO chunk id is kept under: "title" for INAM, "artist" for IART, ...; for other ids,
// the id itself (lower-cased by the list).
std::string_view RiffInfoTagKey(std::string_view id);

// An INFO text up to its first NUL, without the blanks that pad it to a fixed width.
std::string_view TrimmedInfoText(std::string_view raw);

// Sets the tag of one INFO chunk: its text up to the first NUL, blanks at either end trimmed,
// Windows-1252 where it is not UTF-8.
void SetRiffInfoTag(std::string_view id, ByteView text, StreamList& list);

// Reads the sub-chunks of an INFO list's body (after the "INFO" word) into the list's tags, as far as
// the bytes hold them.
void ReadRiffInfo(ByteView body, StreamList& list);

}  // namespace mv
