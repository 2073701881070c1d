#pragma once
// The Ogg reader: Theora, Vorbis, Opus, FLAC and Speex in Ogg, and OGM files with video, audio and
// text streams under the OGM stream headers or the older headers of DirectShow samples in Ogg.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the beginning-of-stream pages in the file's first 16 KiB, and the play times
// from the last trusted page of each known stream (checksum held, or cut off by the end) in its last
// 16 KiB, or once in its last 256 KiB when those hold none (granule positions converted per coding:
// Theora's key frame shift, Opus' pre-skip). A chained file (links of streams one after another)
// plays for the sum of its links, timed from their own pages as far as the end block holds them.
// Codes: 0 done; -1 the file gives no bytes
// or its end cannot be read (the header fields kept). A stream header of an unknown type becomes a
// note naming the type and the file.
ReadResult GetOggInfo(ReaderContext& context, MovieInfo& info);

// The bytes read at each end of the file: the beginning-of-stream pages, the last pages.
inline constexpr uint32_t kOggEndBlock = 16384;
// The end block read when the first holds no page of a known stream (pages of large video frames).
inline constexpr uint32_t kOggWideEndBlock = 256 * 1024;

}  // namespace mv
