#pragma once
// The short common names of codings ("h264", "mp3", "pcm_s16le") from a video FourCC or an audio
// format tag: for the readers whose containers name a coding so, and for the streams taken from a
// record.
#include <cstdint>

namespace mv {

// The name of the video coding a FourCC (or compression code) stands for, case as stored; "" when
// the FourCC is not one of the usual ones.
const char* VideoCodecOfFourCC(const char* fourCC);

// The name of the audio coding a WAVE format tag stands for; bitsPerSample picks the PCM sample
// format (0: not known, taken as 16). "" for tags not known here.
const char* AudioCodecOfTag(uint16_t formatTag, uint16_t bitsPerSample = 0);

}  // namespace mv
