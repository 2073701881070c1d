#pragma once
// Recognises an MPEG program or video elementary stream whose head was cut (a file split by a tool,
// a capture that began mid-stream): no pack or sequence header lies in its first 128 bytes, but one
// follows later in the head.
#include "core/ByteView.h"

namespace mv {

// True when the head holds a pack header followed by the packets it heads, or a sequence header whose
// fields are all valid followed by the start code of what comes after it.
bool ProbeCutMpegStream(ByteView head);

}  // namespace mv
