#pragma once
// The streams of an ISO media movie box, one per track in the box's order, with the kind its handler
// names, its coding, language, name, flags, picture (size, aspect, rate, configuration, colour,
// rotation) and sound.
#include "core/StreamList.h"
#include "readers/Mp4Movie.h"

namespace mv {

void ListMp4Tracks(const Mp4Movie& movie, StreamList& list);

// The language of an mdhd: three letters packed in 5 bits each (ISO 639-2/T), or a Macintosh language
// code below 0x400 (QuickTime); empty for 0x7FFF (unspecified) and codes not known.
std::string Mp4LanguageText(uint16_t packed);

}  // namespace mv
