#pragma once
// What the movie box of an ISO base media file says about one track.
#include <cstdint>

namespace mv {

struct Mp4Track {
  uint32_t id = 0;
  uint32_t handler = 0;    // 'vide', 'soun', ...
  uint32_t timescale = 0;  // units per second of the media times below
  uint64_t duration = 0;   // media duration (mdhd)
  // Display size from the track header (whole pixels), which carries the display aspect.
  uint32_t displayWidth = 0, displayHeight = 0;

  // The first sample entry.
  char code[5] = {};  // its four-character code, or the original one of an encrypted entry
  bool encrypted = false;
  uint16_t width = 0, height = 0;         // video: coded size
  uint32_t hSpacing = 0, vSpacing = 0;    // video: pixel aspect (pasp)
  uint16_t formatTag = 0;                 // audio: WAVE format tag of the coding
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;             // PCM only
  uint32_t averageBitRate = 0;            // bits per second the entry states (esds, btrt); 0 unknown

  // Sample tables.
  uint32_t sampleCount = 0;   // stsz header
  uint64_t sampleBytes = 0;   // sum of the sample sizes (estimated past the window)
  uint32_t commonDelta = 0;   // the sample duration most samples have (stts)
  uint32_t defaultSampleDuration = 0;  // fragments' default (trex, tfhd)
};

}  // namespace mv
