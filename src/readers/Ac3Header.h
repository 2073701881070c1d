#pragma once
// The sync frame header of AC-3 (ATSC A/52) and E-AC-3 (A/52 Annex E), told apart by bsid.
#include "readers/AudioFrame.h"

namespace mv {

inline constexpr uint16_t kAc3FormatTag = 0x2000;
inline constexpr uint16_t kEac3FormatTag = 0xEAC3;

// An E-AC-3 dependent substream frame carries no samples of its own (frame.samples 0): it extends
// the independent frame before it. E-AC-3 states no bit rate (frame.bitRate 0).
bool ParseAc3Frame(ByteView bytes, AudioFrame& frame);

}  // namespace mv
