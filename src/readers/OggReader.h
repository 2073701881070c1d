#pragma once
// The Ogg reader: Ogg Vorbis, and OGM files with video, audio and text streams under the OGM stream
// headers or the older headers of DirectShow samples in Ogg.
#include "sys/WidePath.h"

namespace mv {

// Fills the current record from the beginning-of-stream pages in the file's first 16 KiB, and the
// play time from the last page of a known stream in its last 16 KiB. 0 = done; -1 = the file cannot be
// read (ErrorText = language text 7) or its end cannot be read (language text 13, the header fields
// kept). A stream header of an unknown type is shown as language text 12 unless silent mode is on.
int GetOggInfo(const sys::WidePath& path);

}  // namespace mv
