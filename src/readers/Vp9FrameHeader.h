#pragma once
// The start of a VP9 frame's uncompressed header: its profile, and on a key frame the bit depth and
// colour space. Matroska and WebM carry no configuration record for VP9 (ffmpeg writes none), so the
// first frame is where a reader learns them.
#include "core/ByteView.h"
#include "readers/VideoConfigRecord.h"

namespace mv {

// Fills config's profile ("Profile 1") from any frame, and its bit depth and matrix (as statesColour
// with the matrix alone, H.273's code) from a key frame. False when frame is not a VP9 frame.
bool ParseVp9FrameHeader(ByteView frame, VideoConfig& config);

}  // namespace mv
