#pragma once
// The first frame header of an elementary audio stream: AAC in ADTS, MPEG audio, AC-3 / E-AC-3 and
// DTS. Each finder scans the bytes for the coding's sync word and reads the first header that holds
// valid values.
#include <cstdint>

#include "core/ByteView.h"

namespace mv {

struct AudioFrameHeader {
  uint16_t formatTag = 0;
  uint16_t channels = 0;  // the LFE channel counted
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;  // 0 where the header states none (ADTS)
};

bool FindAdtsHeader(ByteView bytes, AudioFrameHeader& header);
bool FindMpegAudioHeader(ByteView bytes, AudioFrameHeader& header);
bool FindAc3Header(ByteView bytes, AudioFrameHeader& header);  // AC-3 or E-AC-3, by its bsid
bool FindDtsHeader(ByteView bytes, AudioFrameHeader& header);

}  // namespace mv
