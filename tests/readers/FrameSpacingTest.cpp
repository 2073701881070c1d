// The frame rate from presentation times: spacing, B-frame order, dropped frames and the rounding of
// coarse ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "readers/FrameSpacing.h"

namespace mv {
namespace {

// Times of frames 0..count-1 (leaving out those in dropped) at fps, in ticks of tickNs, rounded.
std::vector<int64_t> Times(double fps, int count, uint64_t tickNs, std::vector<int> dropped = {}) {
  std::vector<int64_t> t;
  for (int k = 0; k < count; ++k)
    if (std::find(dropped.begin(), dropped.end(), k) == dropped.end()) t.push_back(std::llround(k * 1e9 / fps / double(tickNs)));
  return t;
}

TEST(FrameSpacing, RateFromTimes) {
  constexpr uint64_t kMs = 1'000'000;
  const struct {
    const char* name;
    std::vector<int64_t> times;
    uint64_t tickNs;
    uint32_t milli;
  } cases[] = {
      {"25 fps in milliseconds", Times(25, 50, kMs), kMs, 25000},
      {"NTSC 30 in milliseconds, 33 and 34 ms steps", Times(30000.0 / 1001, 25, kMs), kMs, 29970},
      {"30 fps in milliseconds is not taken for NTSC", Times(30, 25, kMs), kMs, 30000},
      {"23.976 in 90 kHz ticks", Times(24000.0 / 1001, 20, 100'000 / 9), 100'000 / 9, 23976},
      {"dropped frames are gaps of whole spacings", Times(25, 60, kMs, {3, 4, 17, 40}), kMs, 25000},
      {"a rate that is neither whole nor NTSC", Times(12.5, 12, kMs), kMs, 12500},
      {"B-frames: presentation order differs from the order stored", {0, 120, 40, 80, 240, 160, 200, 360, 280, 320}, kMs, 25000},
      {"a repeated time counts once", {0, 40, 40, 80, 120, 120, 160}, kMs, 25000},
      {"offset times", {1'000'040, 1'000'000, 1'000'080}, kMs, 25000},
      {"two frames tell no spacing", {0, 40}, kMs, 0},
      {"one time repeated", {5, 5, 5, 5}, kMs, 0},
      {"nothing", {}, kMs, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrameRateFromTimes(c.times, c.tickNs), c.milli);
  }
  EXPECT_EQ(FrameRateFromTimes({0, 1, 2}, 0), 0u);
  EXPECT_EQ(FrameRateFromTimes({INT64_MIN, 0, INT64_MAX}, 1), 0u);  // no overflow, no rate worth the name
}

}  // namespace
}  // namespace mv
