#pragma once
// The MPEG audio frame header (ISO/IEC 11172-3 and 13818-3, with the unofficial MPEG-2.5), layers
// I to III, and the VBR headers an encoder writes into the first frame.
#include <cstdint>

#include "readers/AudioFrame.h"

namespace mv {

inline constexpr uint16_t kMpegLayer12FormatTag = 0x0050;
inline constexpr uint16_t kMpegLayer3FormatTag = 0x0055;
inline constexpr size_t kMpegAudioHeaderBytes = 4;

// A free-format frame (bitrate_index 0) has no length a header states: it does not parse.
bool ParseMpegAudioFrame(ByteView bytes, AudioFrame& frame);

// The layer (1 to 3) of a parsed frame.
inline uint32_t MpegAudioLayer(const AudioFrame& frame) { return 4 - ((frame.kind >> 17) & 3); }

// What a Xing/Info or VBRI header in the first frame states; zero where it states nothing.
struct MpegVbrHeader {
  bool found = false;
  bool variable = false;  // "Xing" or "VBRI"; an "Info" header marks a constant bit rate
  uint32_t frames = 0;    // audio frames, the header's own frame excluded
  uint32_t bytes = 0;     // the stream's bytes
};

// Looks for a Xing/Info header (after the side information) or a VBRI header (32 bytes after the
// frame header) in the first frame. A header cut off before the fields its flags announce is
// ignored.
MpegVbrHeader ReadMpegVbrHeader(ByteView frameBytes, const AudioFrame& frame);

}  // namespace mv
