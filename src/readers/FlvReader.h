#pragma once
// The reader of Flash Video (FLV) files.
#include "sys/WidePath.h"

namespace mv {

// Fills the current record from the first audio and video tags and the onMetaData tag, and counts
// the tags up when the metadata leaves play time, frame rate or stream sizes open.
// 0 = done; -1 = cannot open (language text 7 in ErrorText); -2 = bad file header (text 8) or the
// tags ended before every announced stream was seen (text 2).
int GetFlvInfo(const sys::WidePath& path);

}  // namespace mv
