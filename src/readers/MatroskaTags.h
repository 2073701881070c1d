#pragma once
// The statistics mkvmerge writes into a Matroska file's Tags for every track: its bit rate and byte
// count ("BPS", "NUMBER_OF_BYTES"), which the container states nowhere else.
#include <cstdint>
#include <vector>

#include "core/ByteView.h"

namespace mv {

struct TrackStatistics {
  uint64_t trackUid = 0;
  uint64_t bitsPerSecond = 0;  // 0: not stated
  uint64_t bytes = 0;          // 0: not stated
};

// The statistics of each track a Tag targets by its TrackUID, from the body of a Tags element.
std::vector<TrackStatistics> ReadTrackStatistics(ByteView tags);

}  // namespace mv
