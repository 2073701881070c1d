#include "readers/Mp4Reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "readers/IsoBox.h"
#include "readers/Mp4Fragments.h"
#include "readers/Mp4Metadata.h"
#include "readers/Mp4Movie.h"
#include "readers/Mp4Streams.h"

namespace mv {
namespace {

// The movie box holds the whole sample index and is read as one window of at most this many bytes:
// hours of video at high frame rates stay below it. Beyond it the tables are read as far as the
// window goes and the sample sizes past it estimated.
constexpr size_t kMovieBoxCap = 16 * 1024 * 1024;
// Segment indexes, movie fragments and the fragment random access box are read whole up to this.
constexpr size_t kSmallBoxCap = 1024 * 1024;
// Top-level boxes walked at most: a file has a handful; past the first movie fragment the walk
// stops, so only damaged or hostile files reach this.
constexpr int kMaxTopLevelBoxes = 256;

constexpr uint32_t kVideoHandler = BoxType('v', 'i', 'd', 'e');
constexpr uint32_t kSoundHandler = BoxType('s', 'o', 'u', 'n');
constexpr uint16_t kTagPcm = 0x0001, kTagFloat = 0x0003, kTagALaw = 0x0006, kTagMuLaw = 0x0007;

uint32_t Clamp32(uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max())); }

// Units of a time scale to whole seconds, rounded.
uint32_t Seconds(uint64_t units, uint32_t timescale) {
  return timescale == 0 ? 0 : Clamp32((units + timescale / 2) / timescale);
}

// Bytes per second of bytes over units of a time scale.
uint32_t ByteRate(uint64_t bytes, uint64_t units, uint32_t timescale) {
  return Mp4RatePerSecond(static_cast<double>(bytes), units, timescale);
}

bool IsPcm(uint16_t tag) { return tag == kTagPcm || tag == kTagFloat || tag == kTagALaw || tag == kTagMuLaw; }

// What the top-level walk found.
struct TopLevel {
  uint64_t moovOffset = 0, moovSize = 0;
  size_t moovHeaderBytes = 0;
  bool moovFound = false;
  uint64_t firstMoofOffset = 0, firstMoofSize = 0;
  double segmentSeconds = 0;  // sidx
  uint64_t end = 0;           // where the walk stopped
};

// A box type as its four characters, for the trace ('?' for bytes that are not printable).
std::string TypeText(uint32_t type) {
  std::string text(4, '?');
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(type >> (24 - 8 * i));
    if (c >= 0x20 && c < 0x7F) text[i] = c;
  }
  return text;
}

TopLevel WalkTopLevel(const ReaderContext& context) {
  MediaSource& source = context.source;
  TopLevel top;
  std::vector<uint8_t> buffer;
  uint64_t offset = 0;
  for (int n = 0; n < kMaxTopLevelBoxes && offset + 8 <= source.Size(); ++n) {
    const BoxHeader box = ReadBoxHeader(source.Read(offset, 16, buffer), 0, source.Size() - offset);
    if (box.size == 0) {  // garbage: the walk ends
      TraceRead(context, "no box at %llu: the top-level walk ends", static_cast<unsigned long long>(offset));
      break;
    }
    TraceRead(context, "box '%s' at %llu, %llu bytes", TypeText(box.type).c_str(), static_cast<unsigned long long>(offset),
              static_cast<unsigned long long>(box.size));
    if (box.type == BoxType('m', 'o', 'o', 'v') && !top.moovFound) {
      top.moovFound = true;
      top.moovOffset = offset;
      top.moovSize = box.size;
      top.moovHeaderBytes = box.headerBytes;
    } else if (box.type == BoxType('s', 'i', 'd', 'x') && top.segmentSeconds == 0) {
      const ByteView sidx = source.Read(offset + box.headerBytes, static_cast<size_t>(std::min<uint64_t>(box.size - box.headerBytes, kSmallBoxCap)), buffer);
      top.segmentSeconds = SegmentIndexSeconds(sidx);
    } else if (box.type == BoxType('m', 'o', 'o', 'f')) {
      // The fragments follow one another to the end of the file; the last is found from there.
      top.firstMoofOffset = offset;
      top.firstMoofSize = box.size;
      if (top.moovFound) break;
    }
    if (box.size > source.Size() - offset) {
      offset = source.Size();
      break;
    }
    offset += box.size;
  }
  top.end = offset;
  return top;
}

// The body of the box at offset, read up to cap bytes; empty when no box of that type starts there.
ByteView ReadBoxBody(MediaSource& source, uint64_t offset, uint32_t type, size_t cap, std::vector<uint8_t>& buffer) {
  if (offset >= source.Size()) return {};
  const BoxHeader box = ReadBoxHeader(source.Read(offset, 16, buffer), 0, source.Size() - offset);
  if (box.type != type || box.size == 0) return {};
  return source.Read(offset + box.headerBytes, static_cast<size_t>(std::min<uint64_t>(box.size - box.headerBytes, cap)), buffer);
}

// The last movie fragment: the one the random access box at the end lists, else the last 'moof'
// header found in the file's tail.
ByteView ReadLastFragment(MediaSource& source, std::vector<uint8_t>& buffer) {
  if (source.Size() >= 16) {
    // mfro closes the file: its last field is the size of the whole mfra box.
    const ByteView mfro = source.Read(source.Size() - 16, 16, buffer);
    const uint32_t mfraSize = mfro.Be32(12);
    if (mfro.Be32(4) == BoxType('m', 'f', 'r', 'o') && mfraSize >= 16 && mfraSize <= source.Size()) {
      const ByteView mfra = ReadBoxBody(source, source.Size() - mfraSize, BoxType('m', 'f', 'r', 'a'), kSmallBoxCap, buffer);
      if (const uint64_t last = LastFragmentOffset(mfra)) {
        const ByteView moof = ReadBoxBody(source, last, BoxType('m', 'o', 'o', 'f'), kSmallBoxCap, buffer);
        if (moof.size() != 0) return moof;
      }
    }
  }
  // A 'moof' type counts when a plausible size precedes it and a movie fragment header follows.
  const ByteView tail = source.Tail(kMp4TailWindow, buffer);
  for (size_t at = tail.size() >= 8 ? tail.size() - 8 : 0; at >= 4; --at) {
    if (!tail.Equals(at, "moof") || tail.Be32(at - 4) < 16) continue;
    const ByteView moof = tail.Sub(at + 4, std::min<size_t>(tail.Be32(at - 4) - 8, tail.size() - at - 4));
    if (moof.Equals(4, "mfhd")) return moof;
  }
  return {};
}

// A fragmented file: the movie box has no samples; times come from mehd, sidx or the fragments.
void ReadFragmentTimes(MediaSource& source, const TopLevel& top, Mp4Movie& movie, uint64_t& durationUnits,
                       uint32_t& durationScale) {
  std::vector<uint8_t> buffer;
  if (top.firstMoofSize != 0) {
    const ByteView first = ReadBoxBody(source, top.firstMoofOffset, BoxType('m', 'o', 'o', 'f'), kSmallBoxCap, buffer);
    for (const TrackFragmentTimes& times : ReadMovieFragment(first, movie.tracks))
      for (Mp4Track& track : movie.tracks)
        if (track.id == times.trackId && track.defaultSampleDuration == 0) track.defaultSampleDuration = times.typicalDuration;
  }
  // A movie box may hold the first samples itself: their sizes stand for the whole track at the
  // same rate.
  const std::vector<TrackFragmentTimes> last = ReadMovieFragment(ReadLastFragment(source, buffer), movie.tracks);
  for (Mp4Track& track : movie.tracks) {
    for (const TrackFragmentTimes& times : last) {
      if (track.id != times.trackId || times.end <= track.duration) continue;
      if (track.duration != 0) {
        track.sampleBytes = static_cast<uint64_t>(static_cast<double>(track.sampleBytes) * times.end / track.duration);
        track.sampleCount = Clamp32(static_cast<uint64_t>(static_cast<double>(track.sampleCount) * times.end / track.duration));
      }
      track.duration = times.end;
    }
    if (track.commonDelta == 0) track.commonDelta = track.defaultSampleDuration;
  }
  if (movie.fragmentDuration != 0) {
    durationUnits = movie.fragmentDuration;
    durationScale = movie.timescale;
  } else if (top.segmentSeconds > 0) {
    durationUnits = static_cast<uint64_t>(top.segmentSeconds * 1000 + 0.5);
    durationScale = 1000;
  } else {
    // The longest track, or the movie header's duration when that is longer.
    for (const Mp4Track& track : movie.tracks) {
      if (track.timescale == 0) continue;
      if (durationScale == 0 || track.duration * durationScale > durationUnits * track.timescale) {
        durationUnits = track.duration;
        durationScale = track.timescale;
      }
    }
  }
}

void FillVideo(const Mp4Track& track, MovieInfo& info) {
  std::copy_n(track.code, sizeof info.videoFourCC, info.videoFourCC);
  info.width = track.width != 0 ? track.width : static_cast<int32_t>(track.displayWidth);
  info.height = track.height != 0 ? track.height : static_cast<int32_t>(track.displayHeight);
  // Display aspect: the pixel aspect of pasp, else the track header's display size when its shape
  // differs from the coded picture's.
  double aspect = 0;
  if (track.hSpacing != 0 && track.vSpacing != 0 && track.hSpacing != track.vSpacing && info.height != 0)
    aspect = double(info.width) * track.hSpacing / (double(info.height) * track.vSpacing);
  else if (track.displayHeight != 0 && info.height != 0 &&
           uint64_t{track.displayWidth} * uint32_t(info.height) != uint64_t{track.displayHeight} * uint32_t(info.width))
    aspect = double(track.displayWidth) / track.displayHeight;
  if (aspect > 0 && aspect < 600) info.aspectRatio100 = static_cast<uint16_t>(aspect * 100 + 0.5);

  info.frameCount = track.sampleCount;
  info.frameRateMilli = Mp4FrameRateMilli(track);
  info.videoDuration = Seconds(track.duration, track.timescale);
  info.videoSize = Clamp32(track.sampleBytes);
  info.videoByteRate = track.sampleBytes != 0 ? ByteRate(track.sampleBytes, track.duration, track.timescale)
                                              : track.averageBitRate / 8;
  if (track.encrypted) info.drm = 1;
}

void FillAudio(const Mp4Track& track, AudioStreamInfo& audio, MovieInfo& info) {
  audio.formatTag = track.formatTag;
  audio.channels = track.channels;
  audio.sampleRate = track.sampleRate;
  audio.duration = Seconds(track.duration, track.timescale);
  if (track.timescale != 0)
    audio.sampleCount = Clamp32(static_cast<uint64_t>(static_cast<double>(track.duration) * track.sampleRate / track.timescale + 0.5));
  if (IsPcm(track.formatTag)) {
    // QuickTime's older PCM tables count bytes or frames as samples; the format says the rate.
    audio.byteRate = Clamp32(uint64_t{track.sampleRate} * track.channels * track.bitsPerSample / 8);
    if (track.timescale != 0)
      audio.size = Clamp32(static_cast<uint64_t>(static_cast<double>(audio.byteRate) * track.duration / track.timescale));
  } else if (track.sampleBytes != 0) {
    audio.size = Clamp32(track.sampleBytes);
    audio.byteRate = ByteRate(track.sampleBytes, track.duration, track.timescale);
  } else {
    audio.byteRate = track.averageBitRate / 8;
  }
  if (track.encrypted) info.drm = 1;
}

}  // namespace

bool IsIsoMediaHead(ByteView head) {
  if (head.Equals(4, "ftyp")) return head.Be32(0) >= 8;
  const bool firstBoxKnown = head.Equals(4, "moov") || head.Equals(4, "mdat") || head.Equals(4, "free") ||
                             head.Equals(4, "wide") || head.Equals(4, "skip");
  if (!firstBoxKnown) return false;
  const uint32_t size = head.Be32(0);
  if (size == 1 || (size == 0 && head.Equals(4, "mdat"))) return true;
  if (size < 8) return false;
  // A next box inside the head must have a type of four letters, digits or spaces.
  if (!head.Holds(size, 8)) return true;
  for (size_t i = 4; i < 8; ++i) {
    const uint8_t c = head.U8(size + i);
    if (!(c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

bool Mp4ReadsItsEnd(ByteView head) {
  size_t at = 0;
  for (int n = 0; n < kMaxTopLevelBoxes && head.Holds(at, 8); ++n) {
    const BoxHeader box = ReadBoxHeader(head, at, head.size() - at);
    if (box.size == 0 || box.size > head.size() - at) return true;
    if (box.type == BoxType('m', 'o', 'o', 'v'))
      return FindBox(head.Sub(at + box.headerBytes, static_cast<size_t>(box.size) - box.headerBytes), BoxType('m', 'v', 'e', 'x')).size() != 0;
    at += static_cast<size_t>(box.size);
  }
  return true;
}

ReadResult GetMp4Info(ReaderContext& context, MovieInfo& info) {
  MediaSource& source = context.source;
  if (source.Size() == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotOpenFile);

  const TopLevel top = WalkTopLevel(context);
  if (!top.moovFound) return ReadResult::Fail(ReadFailure::kHeadersIncomplete, TextId::kHeadersIncomplete);
  info.headerSize = Clamp32(top.moovSize);
  if (top.end == source.Size()) info.calcSize = Clamp32(top.end);

  std::vector<uint8_t> buffer;
  const ByteView moov = source.Read(top.moovOffset + top.moovHeaderBytes,
                                    static_cast<size_t>(std::min<uint64_t>(top.moovSize - top.moovHeaderBytes, kMovieBoxCap)), buffer);
  Mp4Movie movie = ReadMovie(moov);
  const bool cut = top.moovOffset + top.moovSize > source.Size();

  uint64_t durationUnits = movie.duration;
  uint32_t durationScale = movie.timescale;
  if (movie.fragmented) ReadFragmentTimes(source, top, movie, durationUnits, durationScale);
  info.duration = Seconds(durationUnits, durationScale);
  if (durationScale != 0)
    info.durationMilli = static_cast<uint64_t>(static_cast<double>(durationUnits) * 1000 / durationScale + 0.5);

  bool videoFilled = false;
  for (const Mp4Track& track : movie.tracks) {
    if (track.handler == kVideoHandler && !videoFilled && track.code[0] != '\0') {
      FillVideo(track, info);
      videoFilled = true;
    } else if (track.handler == kSoundHandler) {
      const uint16_t slot = info.audioCount++;
      if (slot < 3) FillAudio(track, info.audio[slot], info);
    }
  }
  ListMp4Tracks(movie, context.streams);
  ReadMp4Metadata(FindBox(moov, BoxType('u', 'd', 't', 'a')), info.durationMilli, context.streams);
  if (cut) return ReadResult::Fail(ReadFailure::kTruncated, TextId::kHeadersIncomplete);
  return {};
}

}  // namespace mv
