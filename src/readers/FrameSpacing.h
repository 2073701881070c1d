#pragma once
// The frame rate of a video stream whose headers state none, from the presentation times of its
// first frames (a container's block or packet time stamps).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv {

// times: presentation times of video frames in any order (B-frames come out of order), in ticks of
// tickNs nanoseconds; repeats are dropped. The frames are put in presentation order and numbered by
// their spacing (a gap of two spacings is a dropped frame), and the rate is the line fitted through
// number and time, taken to the NTSC rate (24, 30, 60 x 1000/1001) or whole rate it lies on within
// what the ticks can tell. Frames per second x 1000; 0 with fewer than three distinct times.
uint32_t FrameRateFromTimes(std::vector<int64_t> times, uint64_t tickNs);

// The most times worth collecting: more add nothing to the fit.
inline constexpr size_t kMaxFrameTimes = 256;

}  // namespace mv
