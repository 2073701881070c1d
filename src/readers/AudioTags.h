#pragma once
// The tags audio files carry around their stream: an ID3v2 tag in front, ID3v1, APEv2 and Lyrics3
// tags at the end. Their sizes tell where the stream lies between them.
#include <cstdint>

#include "core/ByteView.h"
#include "core/MediaSource.h"
#include "core/StreamList.h"

namespace mv {

// The bytes of the ID3v2 tag at the start of bytes (header, body and footer), 0 when none is there.
// The size field is syncsafe; unsynchronisation does not change it.
uint64_t Id3v2TagSize(ByteView bytes);

// Where the audio starts: past the ID3v2 tags at the start of the file (a few back to back are
// skipped, each with at most one small read however large it says it is).
uint64_t SkipLeadingId3v2(MediaSource& source);

// The bytes the ID3v1, APEv2 and Lyrics3v2 tags at the end of the file take, read from one tail
// window. Never more than the file past audioStart. With tags, an ID3v1 tag's texts go there.
uint64_t TrailingTagBytes(MediaSource& source, uint64_t audioStart, StreamList* tags = nullptr);

// The tail window TrailingTagBytes reads.
inline constexpr uint32_t kTrailingTagsWindow = 4096;

}  // namespace mv
