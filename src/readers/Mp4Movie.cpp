#include "readers/Mp4Movie.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/StreamList.h"

#include "readers/IsoBox.h"
#include "readers/Mp4SampleEntry.h"

namespace mv {
namespace {

constexpr uint32_t kVideoHandler = BoxType('v', 'i', 'd', 'e');
constexpr uint32_t kSoundHandler = BoxType('s', 'o', 'u', 'n');
// More tracks than any real file has; the rest of a movie box that lists more is not read.
constexpr size_t kMaxTracks = 256;

// mvhd and mdhd share their start: version and flags, creation and modification times, time
// scale, duration; 32-bit times in version 0, 64-bit in version 1.
void ReadTimes(ByteView header, uint32_t& timescale, uint64_t& duration) {
  const bool wide = header.U8(0) == 1;
  timescale = header.Be32(wide ? 20 : 12);
  duration = wide ? header.Be64(24) : header.Be32(16);
}

// tkhd: the flags, the track ID after the times, the display matrix (a, b, u, c, d, v, x, y, w) and
// the display size (16.16) after it.
void ReadTrackHeader(ByteView tkhd, Mp4Track& track) {
  const bool wide = tkhd.U8(0) == 1;
  track.headerFlags = tkhd.Be24(1);
  track.id = tkhd.Be32(wide ? 20 : 12);
  const size_t matrix = wide ? 52 : 40;
  if (tkhd.Holds(matrix, 36)) {
    track.matrix[0] = static_cast<int32_t>(tkhd.Be32(matrix));
    track.matrix[1] = static_cast<int32_t>(tkhd.Be32(matrix + 4));
    track.matrix[2] = static_cast<int32_t>(tkhd.Be32(matrix + 12));
    track.matrix[3] = static_cast<int32_t>(tkhd.Be32(matrix + 16));
  }
  const size_t size = wide ? 88 : 76;
  track.displayWidth = tkhd.Be32(size) >> 16;
  track.displayHeight = tkhd.Be32(size + 4) >> 16;
}

// stts: (count, delta) runs. The delta of the longest run counts when it covers at least half the
// samples; otherwise the rate is left to the average over the duration.
void ReadTimeToSample(ByteView stts, Mp4Track& track) {
  const uint32_t entries = stts.Be32(4);
  uint64_t total = 0;
  uint32_t longest = 0, longestDelta = 0;
  for (uint32_t n = 0; n < entries && stts.Holds(8 + size_t{n} * 8, 8); ++n) {
    const uint32_t count = stts.Be32(8 + size_t{n} * 8);
    total += count;
    if (count > longest) {
      longest = count;
      longestDelta = stts.Be32(12 + size_t{n} * 8);
    }
  }
  if (total != 0 && uint64_t{longest} * 2 >= total) track.commonDelta = longestDelta;
}

// stsz (32-bit sizes, or one size for all) and stz2 (4, 8 or 16-bit sizes). Sizes past the bytes
// read are estimated from the average of those read.
void ReadSampleSizes(ByteView table, bool compact, Mp4Track& track) {
  track.sampleCount = table.Be32(8);
  const uint32_t fixed = compact ? 0 : table.Be32(4);
  if (fixed != 0) {
    track.sampleBytes = uint64_t{fixed} * track.sampleCount;
    return;
  }
  const uint32_t bits = compact ? table.U8(7) : 32;
  if (bits != 4 && bits != 8 && bits != 16 && bits != 32) return;
  const ByteView sizes = table.From(12);
  const uint64_t held = std::min<uint64_t>(track.sampleCount, uint64_t{sizes.size()} * 8 / bits);
  uint64_t sum = 0;
  for (uint64_t n = 0; n < held; ++n) {
    const size_t at = static_cast<size_t>(n * bits / 8);
    switch (bits) {
      case 4: sum += n % 2 ? sizes.U8(at) & 0x0F : sizes.U8(at) >> 4; break;
      case 8: sum += sizes.U8(at); break;
      case 16: sum += sizes.Be16(at); break;
      default: sum += sizes.Be32(at); break;
    }
  }
  track.sampleBytes = held == 0 ? 0 : held == track.sampleCount ? sum : sum * track.sampleCount / held;
}

void ReadSampleTable(ByteView stbl, Mp4Track& track) {
  ForEachBox(stbl, [&](uint32_t type, ByteView body) {
    switch (type) {
      case BoxType('s', 't', 's', 'd'): {
        // version and flags, entry count, then the entries; the first describes the track
        const ByteView entries = body.From(8);
        const uint64_t size = ReadBoxHeader(entries, 0, entries.size()).size;
        const ByteView bytes = entries.Sub(0, static_cast<size_t>(std::min<uint64_t>(size, entries.size())));
        if (track.handler == kVideoHandler) ReadVideoSampleEntry(bytes, track);
        else if (track.handler == kSoundHandler) ReadAudioSampleEntry(bytes, track);
        else ReadSampleEntryCode(bytes, track);
        break;
      }
      case BoxType('s', 't', 't', 's'): ReadTimeToSample(body, track); break;
      case BoxType('s', 't', 's', 'z'): ReadSampleSizes(body, false, track); break;
      case BoxType('s', 't', 'z', '2'): ReadSampleSizes(body, true, track); break;
      default: break;
    }
    return true;
  });
}

// A text of a box, to its first NUL.
std::string BoxText(ByteView bytes) {
  const std::string_view text = bytes.Text(0, bytes.size());
  return BoundedText(text.substr(0, text.find('\0')));
}

// hdlr: version and flags, pre_defined, the handler type, 12 reserved bytes, then the name: a C
// string, or in QuickTime a Pascal string (its first byte its length).
void ReadHandler(ByteView hdlr, Mp4Track& track) {
  track.handler = hdlr.Be32(8);
  const ByteView name = hdlr.From(24);
  const bool pascal = name.size() > 1 && name.U8(0) == name.size() - 1;
  track.handlerName = BoxText(pascal ? name.From(1) : name);
}

// tref 'chap': the IDs of the tracks that hold this track's chapter titles.
void ReadChapterReferences(ByteView tref, std::vector<uint32_t>& chapterTracks) {
  const ByteView chap = FindBox(tref, BoxType('c', 'h', 'a', 'p'));
  for (size_t at = 0; chap.Holds(at, 4) && chapterTracks.size() < kMaxTracks; at += 4) chapterTracks.push_back(chap.Be32(at));
}

Mp4Track ReadTrack(ByteView trak, std::vector<uint32_t>& chapterTracks) {
  Mp4Track track;
  ReadTrackHeader(FindBox(trak, BoxType('t', 'k', 'h', 'd')), track);
  const ByteView mdia = FindBox(trak, BoxType('m', 'd', 'i', 'a'));
  const ByteView mdhd = FindBox(mdia, BoxType('m', 'd', 'h', 'd'));
  ReadTimes(mdhd, track.timescale, track.duration);
  if (mdhd.size() != 0) track.language = mdhd.Be16(mdhd.U8(0) == 1 ? 32 : 20);
  ReadHandler(FindBox(mdia, BoxType('h', 'd', 'l', 'r')), track);
  ReadSampleTable(FindBox(FindBox(mdia, BoxType('m', 'i', 'n', 'f')), BoxType('s', 't', 'b', 'l')), track);
  track.name = BoxText(FindBox(FindBox(trak, BoxType('u', 'd', 't', 'a')), BoxType('n', 'a', 'm', 'e')));
  ReadChapterReferences(FindBox(trak, BoxType('t', 'r', 'e', 'f')), chapterTracks);
  return track;
}

// mvex: the fragments' total duration (mehd) and each track's default sample duration (trex).
void ReadMovieExtends(ByteView mvex, Mp4Movie& movie) {
  movie.fragmented = true;
  ForEachBox(mvex, [&](uint32_t type, ByteView body) {
    if (type == BoxType('m', 'e', 'h', 'd')) {
      movie.fragmentDuration = body.U8(0) == 1 ? body.Be64(4) : body.Be32(4);
    } else if (type == BoxType('t', 'r', 'e', 'x')) {
      for (Mp4Track& track : movie.tracks)
        if (track.id == body.Be32(4) && track.defaultSampleDuration == 0) track.defaultSampleDuration = body.Be32(12);
    }
    return true;
  });
}

}  // namespace

Mp4Movie ReadMovie(ByteView moov) {
  Mp4Movie movie;
  ByteView mvex;
  bool extended = false;
  ForEachBox(moov, [&](uint32_t type, ByteView body) {
    if (type == BoxType('m', 'v', 'h', 'd')) ReadTimes(body, movie.timescale, movie.duration);
    if (type == BoxType('t', 'r', 'a', 'k') && movie.tracks.size() < kMaxTracks) movie.tracks.push_back(ReadTrack(body, movie.chapterTracks));
    if (type == BoxType('m', 'v', 'e', 'x')) {
      mvex = body;
      extended = true;
    }
    return true;
  });
  // After the tracks: trex entries name them by ID.
  if (extended) ReadMovieExtends(mvex, movie);
  return movie;
}

}  // namespace mv
