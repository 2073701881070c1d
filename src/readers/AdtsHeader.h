#pragma once
// The ADTS frame header of AAC (ISO/IEC 13818-7 and 14496-3).
#include "readers/AudioFrame.h"

namespace mv {

inline constexpr uint16_t kAacFormatTag = 0x00FF;

// The header states no bit rate: frame.bitRate stays 0. With a channel configuration of 0 the
// channels are counted from the program config element the frame's bytes in view start with; 0
// when there is none or it is cut off.
bool ParseAdtsFrame(ByteView bytes, AudioFrame& frame);

// Whether bytes start with an ADTS frame's sync word and layer 0, whatever the rest holds.
bool StartsWithAdtsSync(ByteView bytes);

}  // namespace mv
