#pragma once
// The configuration structures of MPEG-4 AAC (ISO/IEC 14496-3): the AudioSpecificConfig that MP4's
// esds box and FLV's AAC sequence header carry, and the program config element that lays out the
// channels when a stream's channel configuration is 0 (in the AudioSpecificConfig, or at the start
// of an ADTS frame's raw data).
#include <cstdint>

#include "core/ByteView.h"
#include "readers/BitCursor.h"

namespace mv {

// The sampling rates a 4-bit sampling frequency index names (13 and 14 are reserved, 15 escapes).
inline constexpr uint32_t kAacSampleRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                                 22050, 16000, 12000, 11025, 8000,  7350};

// The channels a channel configuration other than 0 names (1-6 as many, 7 and the later 12 and 14
// are 7.1, 11 is 6.1, 13 is 22.2); 0 for 0 and the reserved ones.
uint16_t AacConfiguredChannels(uint32_t configuration);

// The channels a program_config_element lays out, read from its element_instance_tag on: front,
// side and back elements count one channel, or two for a channel pair, and each LFE element one.
// 0 when the element is cut off.
uint16_t ProgramConfigChannels(BitCursor& bits);

struct AacConfig {
  uint32_t sampleRate = 0;  // of the core coding (an SBR extension's doubled rate is not taken); 0 unknown
  uint16_t channels = 0;    // 0 when the configuration is reserved or its program config element cut off
};

AacConfig ParseAudioSpecificConfig(ByteView config);
// The same from a bit position that need not fall on a byte (inside LATM's StreamMuxConfig); the
// cursor is left after the fields read.
AacConfig ParseAudioSpecificConfig(BitCursor& bits);

}  // namespace mv
