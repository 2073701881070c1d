#pragma once
// One frame header of an elementary audio stream (MPEG audio, ADTS, AC-3, E-AC-3, DTS), in the
// form every frame-sync reader and the stream walk share.
#include <cstdint>

#include "core/ByteView.h"

namespace mv {

struct AudioFrame {
  uint32_t length = 0;      // bytes of the whole frame, header included
  uint32_t sampleRate = 0;  // Hz
  uint32_t samples = 0;     // samples per channel the frame carries
  uint32_t bitRate = 0;     // bits per second the header states; 0 when it states none
  uint16_t channels = 0;    // the LFE channel counted
  uint16_t formatTag = 0;
  // The header fields that stay the same from one frame of a stream to the next (version, layer,
  // sampling rate ...): a second frame with another value does not confirm the first.
  uint32_t kind = 0;
};

// Parses the frame header at the start of bytes; false when there is none (or it is invalid).
using AudioFrameParser = bool (*)(ByteView bytes, AudioFrame& frame);

}  // namespace mv
