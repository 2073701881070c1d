#pragma once
// AAC in LATM (ISO/IEC 14496-3, 1.7): the LOAS sync layer that transport streams carry it in, and
// the StreamMuxConfig at the start of an AudioMuxElement that holds the stream's AudioSpecificConfig.
#include <cstdint>

#include "core/ByteView.h"
#include "readers/AacConfig.h"
#include "readers/AudioFrame.h"

namespace mv {

// The LOAS frame at the start of bytes (AudioSyncStream: an 11-bit sync word 0x2B7, a 13-bit length,
// then one AudioMuxElement). Its rate and channels are filled when the element carries a
// StreamMuxConfig (most frames only repeat "same as before"); format tag 0x00FF, as for ADTS.
bool ParseLoasFrame(ByteView bytes, AudioFrame& frame);

// The configuration the first StreamMuxConfig in bytes states, looked for from the first LOAS frame
// that a second one follows; all zero when there is none.
AacConfig FindLoasConfig(ByteView bytes);

}  // namespace mv
