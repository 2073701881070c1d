#pragma once
// Times of fragmented ISO base media files, where the movie box holds no samples and the play time
// must come from the movie extends header, a segment index or the movie fragments themselves.
#include <cstdint>
#include <span>
#include <vector>

#include "core/ByteView.h"
#include "readers/Mp4Track.h"

namespace mv {

// What one movie fragment (moof) says of one track, in the track's time units.
struct TrackFragmentTimes {
  uint32_t trackId = 0;
  uint64_t end = 0;            // decode time past the fragment's last sample (tfdt plus durations)
  uint32_t typicalDuration = 0;  // the sample duration most of its first samples have
};

// Reads the track fragments of a moof body. tracks supply the default sample durations (trex).
std::vector<TrackFragmentTimes> ReadMovieFragment(ByteView moof, std::span<const Mp4Track> tracks);

// The time a segment index (sidx body) covers, in seconds (earliest presentation time plus the
// durations of its references); 0 when it states none.
double SegmentIndexSeconds(ByteView sidx);

// The file offset of the last movie fragment that a movie fragment random access box (mfra body)
// lists; 0 when it lists none.
uint64_t LastFragmentOffset(ByteView mfra);

}  // namespace mv
