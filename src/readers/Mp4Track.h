#pragma once
// What the movie box of an ISO base media file says about one track.
#include <cstdint>
#include <string>

#include "readers/VideoConfigRecord.h"

namespace mv {

struct Mp4Track {
  uint32_t id = 0;
  uint32_t handler = 0;    // 'vide', 'soun', ...
  uint32_t timescale = 0;  // units per second of the media times below
  uint64_t duration = 0;   // media duration (mdhd)
  // Display size from the track header (whole pixels), which carries the display aspect.
  uint32_t displayWidth = 0, displayHeight = 0;
  uint32_t headerFlags = 0;       // tkhd: bit 0 enabled
  int32_t matrix[4] = {0x10000, 0, 0, 0x10000};  // tkhd: a, b, c, d of the display matrix (16.16)
  uint16_t language = 0x7FFF;     // mdhd: packed ISO 639-2, or a Macintosh language code below 0x400
  std::string handlerName;        // hdlr
  std::string name;               // udta/name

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
  VideoConfig config;                     // video: avcC, hvcC, av1C or vpcC, and colr's colour
  bool configRead = false;
  uint32_t lpcmFlags = 0;                 // audio: the format flags of a version 2 lpcm entry
  bool littleEndian = false;              // audio: QuickTime's 'enda' says in24, in32, fl32, fl64 are little-endian

  // Sample tables.
  uint32_t sampleCount = 0;   // stsz header
  uint64_t sampleBytes = 0;   // sum of the sample sizes (estimated past the window)
  uint32_t commonDelta = 0;   // the sample duration most samples have (stts)
  uint32_t defaultSampleDuration = 0;  // fragments' default (trex, tfhd)
};

// amount per second over units of a time scale, rounded and held to 32 bits (0 without units).
inline uint32_t Mp4RatePerSecond(double amount, uint64_t units, uint32_t timescale) {
  if (units == 0) return 0;
  const double rate = amount * timescale / static_cast<double>(units) + 0.5;
  return rate >= static_cast<double>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(rate);
}

// Frames per second x 1000: from the usual sample duration, else the average over the duration.
inline uint32_t Mp4FrameRateMilli(const Mp4Track& track) {
  uint64_t rate = 0;
  if (track.commonDelta != 0)
    rate = (uint64_t{track.timescale} * 1000 + track.commonDelta / 2) / track.commonDelta;
  else if (track.duration != 0)
    rate = uint64_t{track.sampleCount} * track.timescale * 1000 / track.duration;
  return rate > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(rate);
}

}  // namespace mv
