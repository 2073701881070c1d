#pragma once
// The reader of AVI files (RIFF form "AVI ").
#include "sys/WidePath.h"

namespace mv {

// Fills the current record from the stream headers, stream formats and INFO texts of an AVI file,
// peeking at the first audio data chunks to tell constant from variable bit rate. Reads headers only
// and stops as soon as it has what it needs.
// Returns 0, or: -1 cannot open, -2 nothing readable, -3 first stream neither video nor audio,
// -4 not an AVI form, -5 no stream header. ErrorText gets the reason (left alone for -3).
int GetAviInfo(const sys::WidePath& path);

}  // namespace mv
