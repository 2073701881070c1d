#pragma once
// The texts of ID3 tags: an ID3v2 tag's text, comment, picture and chapter frames (versions 2.2 to
// 2.4), and the fixed fields of an ID3v1 tag.
#include "core/ByteView.h"
#include "core/StreamList.h"

namespace mv {

// Reads the ID3v2 tag at the start of bytes, as far as bytes hold it, into the list: TIT2 title,
// TPE1 artist, TALB album, TDRC/TYER date, TSSE encoder, COMM comment, TCON genre, TRCK track (and
// a few more), TXXX under its description; APIC marks cover art; CHAP frames become chapters, titled by their TIT2. Frames the
// bytes cut off are not read.
void ReadId3v2Tags(ByteView bytes, StreamList& list);

// Reads an ID3v1 tag (the 128 bytes starting "TAG") into the list's tags that are not set yet.
void ReadId3v1Tag(ByteView tag, StreamList& list);

inline constexpr size_t kId3v1TagBytes = 128;

}  // namespace mv
