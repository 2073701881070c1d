#pragma once
// The weights and ranges of the quality rating: built in, or as the user set them in morvelin.ini's
// "Quality" section (read by the program at start, list/QualityThresholdsIni.h).
#include <cstdint>

namespace mv {

// A part of the rating: its weight in per cent and the range over which the score rises from 0 to it.
struct QualityWeight {
  uint16_t perc;
  uint16_t min;
  uint16_t max;
};

struct QualityThresholds {
  QualityWeight videoFramerate{20, 20, 30};  // frames per second
  QualityWeight videoWidth{30, 160, 640};    // pixels
  QualityWeight videoBitrate{30, 500, 2000};  // kbit/s
  QualityWeight audioBitrate{20, 96, 192};   // kbit/s
  QualityWeight audioFreq{40, 5, 64};        // kHz
};

}  // namespace mv
