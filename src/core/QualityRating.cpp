#include <algorithm>
#include <string>

#include "core/DeriveValues.h"

namespace mv {
namespace {

// (x - min) * perc / (max - min), truncated toward zero and clamped to 0..perc; 0 when min = max.
// Worked in 64 bits so that a huge width cannot overflow into a negative score.
uint16_t Score(int64_t x, QualityWeight w) {
  const int64_t range = int64_t(w.max) - w.min;
  if (range == 0) return 0;
  const int64_t score = (x - w.min) * w.perc / range;
  return static_cast<uint16_t>(std::clamp<int64_t>(score, 0, w.perc));
}

uint16_t KiloBitsPerSecond(uint32_t byteRate) { return static_cast<uint16_t>(uint32_t(byteRate * 8u) / 1000u); }

}  // namespace

uint16_t QualityRating(const MovieInfo& m, const QualityThresholds& t, uint8_t videoScoreDivisor) {
  uint16_t q = 0;
  const uint16_t fps = static_cast<uint16_t>(m.frameRateMilli / 1000u);
  if (fps != 0) q = Score(fps, t.videoFramerate);
  if (m.width != 0) q = static_cast<uint16_t>(q + Score(m.width, t.videoWidth));

  uint16_t video = 0;
  if (m.videoByteRate != 0)
    video = Score(KiloBitsPerSecond(m.videoByteRate), t.videoBitrate);
  else if (q != 0)
    video = t.videoWidth.perc / 2;  // the width's weight stands in for the unknown bit rate
  if (videoScoreDivisor > 1) video /= videoScoreDivisor;
  q = static_cast<uint16_t>(q + video);

  const uint16_t audioKbps = KiloBitsPerSecond(m.audio[0].byteRate);
  if (q != 0)  // a video file
    return static_cast<uint16_t>(q + (m.audio[0].byteRate != 0 ? Score(audioKbps, t.audioBitrate) : t.audioBitrate.perc / 2));
  // No video score: rated as audio only, the frequency first, the bit rate with the rest of 100.
  q = Score(static_cast<uint16_t>(m.audio[0].sampleRate / 1000u), t.audioFreq);
  QualityWeight bitrate = t.audioBitrate;
  bitrate.perc = static_cast<uint16_t>(100 - t.audioFreq.perc);
  return static_cast<uint16_t>(q + Score(audioKbps, bitrate));
}

}  // namespace mv
