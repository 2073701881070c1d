#include <algorithm>
#include <mutex>
#include <string>

#include "core/DeriveValues.h"
#include "settings/ConfigPaths.h"
#include "settings/CachedIniSection.h"

namespace mv {
namespace {

// A part of the rating: its weight in per cent and the range over which the score rises from 0 to it.
struct Weight {
  uint16_t perc;
  uint16_t min;
  uint16_t max;
};

// The three keys <prefix>Perc, <prefix>Min and <prefix>Max, each kept to its low 16 bits.
Weight ReadWeight(const IniSection& ini, const std::string& prefix, Weight defaults) {
  return {static_cast<uint16_t>(ini.GetInt(prefix + "Perc", defaults.perc)),
          static_cast<uint16_t>(ini.GetInt(prefix + "Min", defaults.min)),
          static_cast<uint16_t>(ini.GetInt(prefix + "Max", defaults.max))};
}

// (x - min) * perc / (max - min), truncated toward zero and clamped to 0..perc; 0 when min = max.
// Worked in 64 bits so that a huge width cannot overflow into a negative score.
uint16_t Score(int64_t x, Weight w) {
  const int64_t range = int64_t(w.max) - w.min;
  if (range == 0) return 0;
  const int64_t score = (x - w.min) * w.perc / range;
  return static_cast<uint16_t>(std::clamp<int64_t>(score, 0, w.perc));
}

uint16_t KiloBitsPerSecond(uint32_t byteRate) { return static_cast<uint16_t>(uint32_t(byteRate * 8u) / 1000u); }

}  // namespace

uint16_t QualityRating(const MovieInfo& m, uint8_t videoScoreDivisor) {
  const std::string folder = UserConfigFolder();
  // Read at every rating, so that an edit shows in the next row; unchanged, the file is not read again.
  // Files are rated on several threads at once: one at a time reads and uses the cached section.
  static std::mutex lock;
  static CachedIniSection thresholds;
  const std::lock_guard<std::mutex> held(lock);
  const IniSection& ini = thresholds.Get(folder.empty() ? std::string() : folder + "/morvelin.ini", "Quality");

  uint16_t q = 0;
  const uint16_t fps = static_cast<uint16_t>(m.frameRateMilli / 1000u);
  if (fps != 0) q = Score(fps, ReadWeight(ini, "VideoFramerate", {20, 20, 30}));

  const Weight width = ReadWeight(ini, "VideoWidth", {30, 160, 640});
  if (m.width != 0) q = static_cast<uint16_t>(q + Score(m.width, width));

  uint16_t video = 0;
  if (m.videoByteRate != 0)
    video = Score(KiloBitsPerSecond(m.videoByteRate), ReadWeight(ini, "VideoBitrate", {30, 500, 2000}));
  else if (q != 0)
    video = width.perc / 2;  // the width's weight stands in for the unknown bit rate
  if (videoScoreDivisor > 1) video /= videoScoreDivisor;
  q = static_cast<uint16_t>(q + video);

  const uint16_t audioKbps = KiloBitsPerSecond(m.audio[0].byteRate);
  if (q != 0) {  // a video file
    const Weight audio = ReadWeight(ini, "AudioBitrate", {20, 96, 192});
    return static_cast<uint16_t>(q + (m.audio[0].byteRate != 0 ? Score(audioKbps, audio) : audio.perc / 2));
  }
  // No video score: rated as audio only, the frequency first, the bit rate with the rest of 100.
  const Weight freq = ReadWeight(ini, "AudioFreq", {40, 5, 64});
  q = Score(static_cast<uint16_t>(m.audio[0].sampleRate / 1000u), freq);
  Weight bitrate = ReadWeight(ini, "AudioBitrate", {20, 96, 192});
  bitrate.perc = static_cast<uint16_t>(100 - freq.perc);
  return static_cast<uint16_t>(q + Score(audioKbps, bitrate));
}

}  // namespace mv
