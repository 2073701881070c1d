#pragma once
// The ADTS frame header of AAC (ISO/IEC 13818-7 and 14496-3).
#include "readers/AudioFrame.h"

namespace mv {

inline constexpr uint16_t kAacFormatTag = 0x00FF;

// The header states no bit rate: frame.bitRate stays 0. A channel configuration of 0 (channels in
// a program config element) gives 0 channels.
bool ParseAdtsFrame(ByteView bytes, AudioFrame& frame);

}  // namespace mv
