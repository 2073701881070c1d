#pragma once
// The Ogg reader: Ogg Vorbis, and OGM files with video, audio and text streams under the OGM stream
// headers or the older headers of DirectShow samples in Ogg.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the beginning-of-stream pages in the file's first 16 KiB, and the play time
// from the last page of a known stream in its last 16 KiB. Codes: 0 done; -1 the file gives no bytes
// or its end cannot be read (the header fields kept). A stream header of an unknown type becomes a
// note naming the type and the file.
ReadResult GetOggInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
