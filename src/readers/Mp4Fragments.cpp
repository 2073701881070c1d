#include "readers/Mp4Fragments.h"

#include <algorithm>
#include <bit>

#include "readers/IsoBox.h"

namespace mv {
namespace {

// tfhd flags: which optional fields follow the track ID.
constexpr uint32_t kBaseDataOffset = 0x01, kSampleDescription = 0x02, kDefaultDuration = 0x08;
// trun flags: optional fields of the run, then those of each sample.
constexpr uint32_t kDataOffset = 0x01, kFirstSampleFlags = 0x04;
constexpr uint32_t kSampleDuration = 0x100, kSampleSize = 0x200, kSampleFlags = 0x400, kSampleTimeOffset = 0x800;

// The duration most of the first samples of a run have (a fragment's first sample often stands
// apart); 0 when the run has none.
uint32_t TypicalDuration(const uint32_t* durations, size_t n) {
  uint32_t best = 0;
  size_t bestCount = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t count = static_cast<size_t>(std::count(durations, durations + n, durations[i]));
    if (count > bestCount) {
      best = durations[i];
      bestCount = count;
    }
  }
  return best;
}

// trun: the durations of its samples, summed; typical receives the duration most samples have.
uint64_t RunDuration(ByteView trun, uint32_t defaultDuration, uint32_t& typical) {
  const uint32_t flags = trun.Be32(0) & 0xFFFFFF;
  const uint32_t count = trun.Be32(4);
  size_t at = 8 + (flags & kDataOffset ? 4 : 0) + (flags & kFirstSampleFlags ? 4 : 0);
  if (!(flags & kSampleDuration)) {
    typical = defaultDuration;
    return uint64_t{count} * defaultDuration;
  }
  const size_t stride = 4 * std::popcount(flags & (kSampleDuration | kSampleSize | kSampleFlags | kSampleTimeOffset));
  // Only the samples the box holds count: a count beyond them is a damaged run.
  constexpr size_t kSampled = 64;
  uint32_t sampled[kSampled];
  size_t sampledCount = 0;
  uint64_t total = 0;
  for (uint32_t n = 0; n < count && trun.Holds(at, 4); ++n, at += stride) {
    const uint32_t duration = trun.Be32(at);
    if (sampledCount < kSampled) sampled[sampledCount++] = duration;
    total += duration;
  }
  typical = TypicalDuration(sampled, sampledCount);
  return total;
}

TrackFragmentTimes ReadTrackFragment(ByteView traf, std::span<const Mp4Track> tracks) {
  TrackFragmentTimes times;
  uint32_t defaultDuration = 0;
  uint64_t runs = 0;
  ForEachBox(traf, [&](uint32_t type, ByteView body) {
    if (type == BoxType('t', 'f', 'h', 'd')) {
      const uint32_t flags = body.Be32(0) & 0xFFFFFF;
      times.trackId = body.Be32(4);
      for (const Mp4Track& track : tracks)
        if (track.id == times.trackId) defaultDuration = track.defaultSampleDuration;
      if (flags & kDefaultDuration)
        defaultDuration = body.Be32(8 + (flags & kBaseDataOffset ? 8 : 0) + (flags & kSampleDescription ? 4 : 0));
    } else if (type == BoxType('t', 'f', 'd', 't')) {
      times.end += body.U8(0) == 1 ? body.Be64(4) : body.Be32(4);
    } else if (type == BoxType('t', 'r', 'u', 'n')) {
      uint32_t typical = 0;
      runs += RunDuration(body, defaultDuration, typical);
      if (times.typicalDuration == 0) times.typicalDuration = typical;
    }
    return true;
  });
  times.end += runs;
  return times;
}

}  // namespace

std::vector<TrackFragmentTimes> ReadMovieFragment(ByteView moof, std::span<const Mp4Track> tracks) {
  std::vector<TrackFragmentTimes> fragments;
  ForEachBox(moof, [&](uint32_t type, ByteView body) {
    if (type == BoxType('t', 'r', 'a', 'f')) fragments.push_back(ReadTrackFragment(body, tracks));
    return true;
  });
  return fragments;
}

double SegmentIndexSeconds(ByteView sidx) {
  // version and flags, reference ID, timescale, earliest presentation time and first offset (32 or
  // 64 bits each), reserved, reference count, then 12 bytes per reference.
  const uint32_t timescale = sidx.Be32(8);
  if (timescale == 0) return 0;
  const bool wide = sidx.U8(0) == 1;
  const uint64_t earliest = wide ? sidx.Be64(12) : sidx.Be32(12);
  size_t at = wide ? 28 : 20;
  const uint16_t count = sidx.Be16(at + 2);
  at += 4;
  uint64_t total = earliest;
  for (uint16_t n = 0; n < count && sidx.Holds(at, 12); ++n, at += 12) total += sidx.Be32(at + 4);
  return static_cast<double>(total) / timescale;
}

uint64_t LastFragmentOffset(ByteView mfra) {
  uint64_t last = 0;
  ForEachBox(mfra, [&](uint32_t type, ByteView tfra) {
    if (type != BoxType('t', 'f', 'r', 'a')) return true;
    const bool wide = tfra.U8(0) == 1;
    const uint32_t fieldBytes = tfra.Be32(8);
    // time and moof offset, then traf, trun and sample numbers of 1 to 4 bytes each
    const size_t entryBytes = (wide ? 16 : 8) + ((fieldBytes >> 4) & 3) + ((fieldBytes >> 2) & 3) + (fieldBytes & 3) + 3;
    const uint32_t count = tfra.Be32(12);
    for (uint32_t n = 0; n < count; ++n) {
      const size_t at = 16 + size_t{n} * entryBytes;
      if (!tfra.Holds(at, entryBytes)) break;
      last = std::max<uint64_t>(last, wide ? tfra.Be64(at + 8) : tfra.Be32(at + 4));
    }
    return true;
  });
  return last;
}

}  // namespace mv
