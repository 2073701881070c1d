#pragma once
// The movie box (moov) of an ISO base media file: the movie's time scale and duration and its tracks.
#include <cstdint>
#include <vector>

#include "core/ByteView.h"
#include "readers/Mp4Track.h"

namespace mv {

struct Mp4Movie {
  uint32_t timescale = 0;
  uint64_t duration = 0;          // mvhd, in the movie's time scale
  bool fragmented = false;        // it has a movie extends box (mvex): samples follow in fragments
  uint64_t fragmentDuration = 0;  // mehd, in the movie's time scale; 0 none
  std::vector<Mp4Track> tracks;
  std::vector<uint32_t> chapterTracks;  // IDs of the tracks a track's tref 'chap' names: chapter titles
};

// Reads a moov body. A body cut short (a window smaller than the box, or a cut file) gives what
// its bytes hold; sample size tables cut short are estimated from the sizes read.
Mp4Movie ReadMovie(ByteView moov);

}  // namespace mv
