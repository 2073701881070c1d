#pragma once
// The code tables of MPEG video, MPEG audio and AC-3 headers that the MPEG reader needs.
#include <cstdint>

namespace mv {

// frame_rate_code -> frames per second x 1000; reserved codes give 0.
uint32_t MpegFrameRateMilli(uint32_t code);
// aspect_ratio_information -> display aspect ratio x 100; 0 where width and height must decide.
uint16_t MpegAspectRatio100(uint32_t code);
// Audio bit rate in kbit/s. id: 1 = MPEG-1, 0 = MPEG-2 lower sampling frequencies; layer 1..3
// (anything else, and bitrate_index 0 = free format, give 0).
uint32_t MpegAudioKbps(uint32_t id, uint32_t layer, uint32_t bitrateIndex);
// The WAVE format tag this reader gives each MPEG audio layer (0 for the reserved layer).
uint16_t MpegAudioFormatTag(uint32_t layer);

// AC-3 (A/52) header fields.
uint32_t Ac3Kbps(uint32_t frmsizecod);      // nominal bit rate; codes 38..63 give 0
uint32_t Ac3SampleRate(uint32_t fscod);     // 3 (reserved) gives 0
uint16_t Ac3FullBandChannels(uint32_t acmod);  // the LFE channel is not counted

}  // namespace mv
