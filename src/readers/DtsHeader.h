#pragma once
// The DTS core frame header (ETSI TS 102 114), in its four stored forms: 16-bit words big- or
// little-endian, and 14 bits in each 16-bit word big- or little-endian. A DTS-HD extension
// substream right after a core frame is counted as part of that frame.
#include "readers/AudioFrame.h"

namespace mv {

inline constexpr uint16_t kDtsFormatTag = 0x2001;
// The bytes of a frame's start a core header is parsed from.
inline constexpr size_t kDtsHeaderBytes = 18;

// frame.length is in stored bytes (14-bit forms take 16 bits for 14, in whole words); bitRate is the header's
// nominal rate, 0 for the open and reserved codes.
bool ParseDtsFrame(ByteView bytes, AudioFrame& frame);

// Whether bytes start with a core frame's sync in one of the four forms, whatever the header holds.
bool StartsWithDtsSync(ByteView bytes);

}  // namespace mv
