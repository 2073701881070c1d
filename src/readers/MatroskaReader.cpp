#include "readers/MatroskaReader.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/Ac3Header.h"
#include "readers/ColourCodes.h"
#include "readers/DtsHeader.h"
#include "readers/Ebml.h"
#include "readers/FourCC.h"
#include "readers/FrameSpacing.h"
#include "readers/FrameStream.h"
#include "readers/MatroskaChapters.h"
#include "readers/MatroskaCodecs.h"
#include "readers/MatroskaTags.h"
#include "readers/MatroskaTrack.h"
#include "readers/MpegAudioHeader.h"
#include "readers/Vp9FrameHeader.h"
#include "text/TextField.h"

namespace mv {
namespace {

// Element ids.
constexpr uint32_t kEbmlHeader = 0x1A45DFA3, kDocType = 0x4282, kSegment = 0x18538067;
constexpr uint32_t kSeekHead = 0x114D9B74, kSeek = 0x4DBB, kSeekId = 0x53AB, kSeekPosition = 0x53AC;
constexpr uint32_t kInfo = 0x1549A966, kTimestampScale = 0x2AD7B1, kDuration = 0x4489;
constexpr uint32_t kTitle = 0x7BA9, kMuxingApp = 0x4D80;
constexpr uint32_t kTracks = 0x1654AE6B, kTrackEntry = 0xAE;
constexpr uint32_t kChapters = 0x1043A770, kAttachments = 0x1941A469;
constexpr uint32_t kCluster = 0x1F43B675, kClusterTimestamp = 0xE7, kSimpleBlock = 0xA3, kBlockGroup = 0xA0;
constexpr uint32_t kBlock = 0xA1, kTags = 0x1254C367;

constexpr uint64_t kDefaultTimestampScale = 1'000'000;  // ns per timestamp unit

// Info, Tracks or Tags outside the head window are read in one window of the first size, which
// holds them in the files we meet; a larger one is read again whole up to the second size, and only
// that much of it is parsed (a Tracks element of several hundred tracks stays well below it).
constexpr size_t kElementWindow = 64 * 1024;
constexpr size_t kMostElementBytes = 1 << 20;
// The window at the file's end searched for the last cluster of a file without a duration.
constexpr size_t kTailWindow = 256 * 1024;
// Cluster ids found in the tail whose cluster has no timestamp (stray bytes in a frame) are passed
// over, this many at most: a window full of them must not cost a walk each.
constexpr int kMaxClusterCandidates = 64;
// How far into a laced block's data its first frame header is looked for (past the lace sizes).
constexpr size_t kLacedFrameSearch = 256;

// A finite value in [0, limit] as an integer, rounded; 0 otherwise.
uint64_t Rounded(double value, double limit) {
  return std::isfinite(value) && value >= 0 && value <= limit ? static_cast<uint64_t>(value + 0.5) : 0;
}

uint32_t Clamp32(uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX)); }

// The record's video from the track and the stream listed for it.
void FillVideo(const MatroskaTrack& t, const MediaStream& stream, MovieInfo& info) {
  const std::string_view fourCC = MatroskaVideoFourCC(t.codecId);
  info.width = stream.width;
  info.height = stream.height;
  if (t.codecId == "V_MS/VFW/FOURCC") {
    // A BITMAPINFOHEADER: biWidth at 4, biHeight at 8, biCompression at 16.
    SetFourCC(info.videoFourCC, t.codecPrivate, 16);
    if (info.width == 0) info.width = static_cast<int32_t>(t.codecPrivate.Le32(4));
    if (info.height == 0) info.height = std::abs(static_cast<int32_t>(t.codecPrivate.Le32(8)));
  } else if (t.codecId == "V_PRORES") {
    // The private data is the ProRes flavour's FourCC (apcn, apch, ap4h ...).
    SetFourCC(info.videoFourCC, t.codecPrivate.size() == 4 ? t.codecPrivate : ByteView(), 0);
    if (info.videoFourCC[0] == '\0') SetText(info.videoFourCC, "apcn");
  } else if (!fourCC.empty()) {
    SetText(info.videoFourCC, fourCC);
  } else if (t.codecId.size() > 2) {
    // An id we do not know: its first four characters after the type, so that the row names it.
    SetText(info.videoFourCC, t.codecId.substr(2, 4));
  }
  const bool displayIsAspect = t.displayUnit == kMatroskaDisplayPixels || t.displayUnit == kMatroskaDisplayAspect;
  if (displayIsAspect && t.displayWidth != 0 && t.displayHeight != 0)
    info.aspectRatio100 = static_cast<uint16_t>(std::min<uint64_t>(t.displayWidth * 100 / t.displayHeight, UINT16_MAX));
  info.frameRateMilli = stream.frameRateMilli;
}

// A record's audio slot from the track and the stream listed for it.
void FillAudio(const MatroskaTrack& t, const MediaStream& stream, AudioStreamInfo& audio) {
  audio.formatTag = stream.formatTag;
  audio.channels = stream.channels;
  audio.sampleRate = stream.sampleRate;
  if (t.codecId == "A_MS/ACM")
    audio.byteRate = t.codecPrivate.Le32(8);  // the WAVEFORMATEX's nAvgBytesPerSec
  else if (audio.formatTag == 0x0001 || audio.formatTag == 0x0003)
    audio.byteRate = Clamp32(uint64_t{audio.sampleRate} * audio.channels * std::min<uint64_t>(t.bitDepth, 64) / 8);
}

// The tracks the record describes: the video track and the audio slots, by UID (which the tags
// name) and audio by number (which the blocks name).
struct RecordTracks {
  uint64_t video = 0;
  uint64_t videoNumber = 0;
  uint64_t audio[std::size(MovieInfo{}.audio)] = {};
  uint64_t audioNumber[std::size(MovieInfo{}.audio)] = {};
};

// Fills the record's slots, and lists every track in list.
RecordTracks ParseTracks(ByteView tracks, MovieInfo& info, StreamList& list) {
  RecordTracks uids;
  bool haveVideo = false;
  ForEachEbmlChild(tracks, [&](const EbmlElement& e, ByteView body) {
    if (e.id != kTrackEntry) return;
    const MatroskaTrack t = ParseMatroskaTrackEntry(body);
    const MediaStream& stream = ListMatroskaTrack(t, list);
    if (t.type == kMatroskaTrackVideo && !haveVideo) {
      haveVideo = true;
      uids.video = t.uid;
      uids.videoNumber = t.number;
      FillVideo(t, stream, info);
    } else if (t.type == kMatroskaTrackAudio) {
      const uint16_t slot = info.audioCount++;
      if (slot < std::size(info.audio)) {
        uids.audio[slot] = t.uid;
        uids.audioNumber[slot] = t.number;
        FillAudio(t, stream, info.audio[slot]);
      }
    }
  });
  return uids;
}

// Rates and sizes from the statistics tags, for the tracks the record describes.
void ApplyTrackStatistics(ByteView tags, const RecordTracks& uids, MovieInfo& info) {
  for (const TrackStatistics& s : ReadTrackStatistics(tags)) {
    if (s.trackUid == uids.video) {
      if (s.bitsPerSecond != 0) info.videoByteRate = Clamp32(s.bitsPerSecond / 8);
      if (s.bytes != 0) info.videoSize = Clamp32(s.bytes);
    }
    for (size_t slot = 0; slot < std::size(uids.audio); ++slot) {
      if (s.trackUid != uids.audio[slot]) continue;
      if (s.bitsPerSecond != 0) info.audio[slot].byteRate = Clamp32(s.bitsPerSecond / 8);
      if (s.bytes != 0) info.audio[slot].size = Clamp32(s.bytes);
    }
  }
}

// The segment's Info: the timestamp scale, the duration in nanoseconds (none when not stated), the
// title and the programs that wrote the file.
struct SegmentInfo {
  uint64_t timestampScale = kDefaultTimestampScale;
  std::optional<double> durationNs;
  std::string title, muxingApp;
};

SegmentInfo ParseInfo(ByteView body) {
  SegmentInfo s;
  std::optional<double> duration;
  ForEachEbmlChild(body, [&](const EbmlElement& e, ByteView value) {
    if (e.id == kTimestampScale && EbmlUnsigned(value) != 0) s.timestampScale = EbmlUnsigned(value);
    if (e.id == kDuration) duration = EbmlFloat(value);
    if (e.id == kTitle) s.title = BoundedText(EbmlText(value));
    if (e.id == kMuxingApp) s.muxingApp = BoundedText(EbmlText(value));
  });
  if (duration && std::isfinite(*duration) && *duration > 0) s.durationNs = *duration * double(s.timestampScale);
  return s;
}

// Where the segment's top-level elements lie, as file offsets (0: not known).
struct SegmentMap {
  uint64_t info = 0, tracks = 0, tags = 0, chapters = 0, attachments = 0, firstCluster = 0;
};

void ParseSeekHead(ByteView body, uint64_t segmentData, SegmentMap& map) {
  ForEachEbmlChild(body, [&](const EbmlElement& e, ByteView seek) {
    if (e.id != kSeek) return;
    uint32_t id = 0;
    uint64_t position = 0;
    ForEachEbmlChild(seek, [&](const EbmlElement& s, ByteView value) {
      if (s.id == kSeekId) id = static_cast<uint32_t>(EbmlUnsigned(value));
      if (s.id == kSeekPosition) position = EbmlUnsigned(value);
    });
    if (position > UINT64_MAX - segmentData) return;
    if (id == kInfo && map.info == 0) map.info = segmentData + position;
    if (id == kTracks && map.tracks == 0) map.tracks = segmentData + position;
    if (id == kTags && map.tags == 0) map.tags = segmentData + position;
    if (id == kChapters && map.chapters == 0) map.chapters = segmentData + position;
    if (id == kAttachments && map.attachments == 0) map.attachments = segmentData + position;
  });
}

// The body of the element with this id at offset, as far as the head window holds it; empty when
// the head does not reach it. Chapters and attachments are read only from there: they precede the
// clusters in the files the usual muxers write, and a file that puts them at its end does not cost
// another read for them.
ByteView ElementInHead(ByteView head, uint64_t offset, uint32_t id) {
  EbmlElement e;
  if (offset >= head.size() || !ReadEbmlHeader(head, static_cast<size_t>(offset), e) || e.id != id) return {};
  const ByteView rest = head.From(static_cast<size_t>(offset) + e.headerBytes);
  return e.unknownSize ? rest : rest.Sub(0, static_cast<size_t>(std::min<uint64_t>(e.size, rest.size())));
}

// The body of the element with this id at offset, read in one window and cut to the window.
ByteView ReadElementAt(MediaSource& source, uint64_t offset, uint32_t id, std::vector<uint8_t>& buffer) {
  ByteView window = source.Read(offset, kElementWindow, buffer);
  EbmlElement e;
  if (!ReadEbmlHeader(window, 0, e) || e.id != id) return {};
  const uint64_t whole = e.headerBytes + e.size;
  if (!e.unknownSize && whole > window.size() && window.size() == kElementWindow)
    window = source.Read(offset, static_cast<size_t>(std::min<uint64_t>(whole, kMostElementBytes)), buffer);
  const ByteView rest = window.From(e.headerBytes);
  return e.unknownSize ? rest : rest.Sub(0, static_cast<size_t>(std::min<uint64_t>(e.size, rest.size())));
}

// A block's header: the track number (a variable-length number), the time relative to the
// cluster, the flags (bits 1-2: lacing); then the frames.
struct Block {
  uint64_t track = 0;
  int16_t time = 0;
  bool laced = false;
  ByteView frames;
};

std::optional<Block> ParseBlock(ByteView bytes) {
  const uint8_t first = bytes.U8(0);
  if (first == 0) return std::nullopt;
  const size_t numberBytes = static_cast<size_t>(std::countl_zero(first)) + 1;
  if (!bytes.Holds(numberBytes, 3)) return std::nullopt;
  Block block;
  block.track = first & (0xFFu >> numberBytes);
  for (size_t i = 1; i < numberBytes; ++i) block.track = block.track << 8 | bytes.U8(i);
  block.time = static_cast<int16_t>(bytes.Be16(numberBytes));
  block.laced = (bytes.U8(numberBytes + 2) & 0x06) != 0;
  block.frames = bytes.From(numberBytes + 3);
  return block;
}

// Each block of a cluster's body, simple or in a group.
template <class Visit>
void ForEachBlock(ByteView cluster, Visit&& visit) {
  ForEachEbmlChild(cluster, [&](const EbmlElement& e, ByteView body) {
    if (e.id == kSimpleBlock) {
      if (auto block = ParseBlock(body)) visit(*block);
    } else if (e.id == kBlockGroup) {
      ForEachEbmlChild(body, [&](const EbmlElement& b, ByteView inner) {
        if (b.id != kBlock) return;
        if (auto block = ParseBlock(inner)) visit(*block);
      });
    }
  });
}

// The latest block time in a cluster's body, in timestamp units; none without the cluster's timestamp.
std::optional<uint64_t> ClusterEndTime(ByteView cluster) {
  std::optional<uint64_t> base;
  ForEachEbmlChild(cluster, [&](const EbmlElement& e, ByteView body) {
    if (e.id == kClusterTimestamp) base = EbmlUnsigned(body);
  });
  if (!base) return std::nullopt;
  int64_t latest = 0;
  ForEachBlock(cluster, [&](const Block& block) { latest = std::max<int64_t>(latest, block.time); });
  return *base + static_cast<uint64_t>(latest);
}

// The frame header parser of an audio coding whose frames state their bit rate; null for the rest.
AudioFrameParser RateStatingFrames(uint16_t formatTag) {
  switch (formatTag) {
    case 0x0050: case 0x0055: return &ParseMpegAudioFrame;
    case 0x2000: case 0xEAC3: return &ParseAc3Frame;
    case 0x2001: return &ParseDtsFrame;
    default: return nullptr;
  }
}

// Matroska states no bit rates of its own (mkvmerge's statistics tags aside): without them a row
// has no audio size, and so no video size either. For codings whose frames state it, the rate of
// each audio track's first block in the clusters the head window holds.
void TakeFrameBitRates(ByteView clusters, const RecordTracks& tracks, MovieInfo& info) {
  const size_t slots = std::min<size_t>(info.audioCount, std::size(info.audio));
  auto takeBlock = [&](const Block& block) {
    for (size_t slot = 0; slot < slots; ++slot) {
      AudioStreamInfo& audio = info.audio[slot];
      const AudioFrameParser parse = RateStatingFrames(audio.formatTag);
      if (tracks.audioNumber[slot] != block.track || audio.byteRate != 0 || !parse) continue;
      AudioFrame frame;
      size_t offset = 0;
      const bool found = block.laced ? FindConfirmedFrame(block.frames, {.parse = parse, .searchBytes = kLacedFrameSearch}, offset, frame)
                                     : parse(block.frames, frame);
      if (found) audio.byteRate = frame.bitRate / 8;
    }
  };
  ForEachEbmlChild(clusters, [&](const EbmlElement& e, ByteView body) {
    if (e.id == kCluster) ForEachBlock(body, takeBlock);
  });
}

// The video track's frame rate when it has no DefaultDuration: from the times of its blocks in the
// clusters the head window holds (cluster timestamp plus the block's offset).
uint32_t BlockFrameRate(ByteView clusters, uint64_t videoNumber, uint64_t timestampScale) {
  std::vector<int64_t> times;
  ForEachEbmlChild(clusters, [&](const EbmlElement& e, ByteView body) {
    if (e.id != kCluster || times.size() >= kMaxFrameTimes) return;
    std::optional<uint64_t> base;
    ForEachEbmlChild(body, [&](const EbmlElement& c, ByteView value) {
      if (c.id == kClusterTimestamp && !base) base = EbmlUnsigned(value);
    });
    if (!base || *base > uint64_t{INT64_MAX} / 2) return;
    ForEachBlock(body, [&](const Block& block) {
      if (block.track == videoNumber && times.size() < kMaxFrameTimes) times.push_back(static_cast<int64_t>(*base) + block.time);
    });
  });
  return FrameRateFromTimes(std::move(times), timestampScale);
}

// VP9's profile and bit depth from the first block of each VP9 stream in the clusters the head window
// holds (Matroska carries no configuration record for it), where the stream has none yet.
void TakeVp9Headers(ByteView clusters, StreamList& list) {
  ForEachEbmlChild(clusters, [&](const EbmlElement& e, ByteView body) {
    if (e.id != kCluster) return;
    ForEachBlock(body, [&](const Block& block) {
      for (MediaStream& s : list.streams) {
        if (s.id != block.track || s.codec != "vp9" || !s.profile.empty() || block.laced) continue;
        VideoConfig config;
        if (!ParseVp9FrameHeader(block.frames, config)) continue;
        s.profile = config.profile;
        if (s.bitDepth == 0) s.bitDepth = config.bitDepth;
        if (s.matrix.empty() && config.statesColour) s.matrix = MatrixName(config.matrix);
      }
    });
  });
}

// The time of the last block of the last cluster found in the tail window, in timestamp units.
std::optional<uint64_t> LastClusterTime(ByteView tail) {
  int candidates = 0;
  for (size_t at = tail.size(); at-- > 0 && candidates < kMaxClusterCandidates;) {
    EbmlElement e;
    if (tail.U8(at) != 0x1F || !ReadEbmlHeader(tail, at, e) || e.id != kCluster) continue;
    ++candidates;
    const ByteView rest = tail.From(at + e.headerBytes);
    const ByteView body = e.unknownSize ? rest : rest.Sub(0, static_cast<size_t>(std::min<uint64_t>(e.size, rest.size())));
    if (auto time = ClusterEndTime(body)) return time;
  }
  return std::nullopt;
}

bool IsMatroskaDocType(std::string_view docType) { return docType == "matroska" || docType == "webm"; }

}  // namespace

ReadResult GetMatroskaInfo(ReaderContext& context, MovieInfo& info) {
  MediaSource& source = context.source;
  const ByteView head = source.Head();
  if (head.size() == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotOpenFile);

  EbmlElement ebml;
  if (!ReadEbmlHeader(head, 0, ebml) || ebml.id != kEbmlHeader || ebml.unknownSize)
    return ReadResult::Fail(ReadFailure::kNotThisFormat, TextId::kHeadersIncomplete);
  std::string_view docType = "matroska";  // the format's default
  const ByteView ebmlBody = head.Sub(ebml.headerBytes, static_cast<size_t>(std::min<uint64_t>(ebml.size, head.size())));
  ForEachEbmlChild(ebmlBody, [&](const EbmlElement& e, ByteView body) {
    if (e.id == kDocType) docType = EbmlText(body);
  });
  if (!IsMatroskaDocType(docType)) return ReadResult::Fail(ReadFailure::kUnsupported, TextId::kHeadersIncomplete);

  const uint64_t segmentAt = ebml.headerBytes + ebml.size;
  EbmlElement segment;
  if (segmentAt > head.size() || !ReadEbmlHeader(head, static_cast<size_t>(segmentAt), segment) || segment.id != kSegment)
    return ReadResult::Fail(ReadFailure::kTruncated, TextId::kHeadersIncomplete);
  const uint64_t segmentData = segmentAt + segment.headerBytes;

  // The top-level elements in the head window, up to the first cluster.
  SegmentMap map;
  std::optional<SegmentInfo> segmentInfo;
  std::optional<RecordTracks> tracks;
  uint64_t at = segmentData;
  EbmlElement e;
  while (at < head.size() && ReadEbmlHeader(head, static_cast<size_t>(at), e)) {
    if (e.id == kCluster) {
      TraceRead(context, "first cluster at %llu", static_cast<unsigned long long>(at));
      map.firstCluster = at;
      break;
    }
    const uint64_t bodyAt = at + e.headerBytes;
    const bool inHead = !e.unknownSize && e.size <= head.size() && head.Holds(static_cast<size_t>(bodyAt), static_cast<size_t>(e.size));
    const ByteView body = inHead ? head.Sub(static_cast<size_t>(bodyAt), static_cast<size_t>(e.size)) : ByteView();
    TraceRead(context, "element 0x%X at %llu, %llu bytes%s", static_cast<unsigned>(e.id), static_cast<unsigned long long>(at),
              static_cast<unsigned long long>(e.size), inHead ? "" : " (beyond the head window)");
    if (e.id == kSeekHead && inHead) ParseSeekHead(body, segmentData, map);
    if (e.id == kInfo) map.info = at;
    if (e.id == kTracks) map.tracks = at;
    if (e.id == kTags) map.tags = at;
    if (e.id == kChapters) map.chapters = at;
    if (e.id == kAttachments) map.attachments = at;
    if (e.id == kInfo && inHead) segmentInfo = ParseInfo(body);
    if (e.id == kTracks && inHead) tracks = ParseTracks(body, info, context.streams);
    if (e.unknownSize) break;
    at = bodyAt + e.size;
  }

  // What the head did not hold, read where the SeekHead (or the walk) found it.
  std::vector<uint8_t> buffer;
  if (!segmentInfo && map.info != 0) {
    const ByteView body = ReadElementAt(source, map.info, kInfo, buffer);
    if (body.size() != 0) segmentInfo = ParseInfo(body);
  }
  if (!tracks && map.tracks != 0) {
    const ByteView body = ReadElementAt(source, map.tracks, kTracks, buffer);
    if (body.size() != 0) tracks = ParseTracks(body, info, context.streams);
  }
  if (map.chapters != 0) ReadMatroskaChapters(ElementInHead(head, map.chapters, kChapters), context.streams);
  if (map.attachments != 0) ReadAttachments(ElementInHead(head, map.attachments, kAttachments), context.streams);
  if (map.firstCluster != 0) info.headerSize = Clamp32(map.firstCluster);
  if (!segmentInfo && !tracks) return ReadResult::Fail(ReadFailure::kHeadersIncomplete, TextId::kHeadersIncomplete);
  // mkvmerge puts its statistics tags at the end of the file, where the SeekHead points.
  if (tracks && map.tags != 0) {
    const ByteView tags = ReadElementAt(source, map.tags, kTags, buffer);
    ApplyTrackStatistics(tags, *tracks, info);
    ReadFileTags(tags, context.streams);
  }
  if (tracks && map.firstCluster != 0) TakeFrameBitRates(head.From(static_cast<size_t>(map.firstCluster)), *tracks, info);
  if (map.firstCluster != 0) TakeVp9Headers(head.From(static_cast<size_t>(map.firstCluster)), context.streams);

  const SegmentInfo timing = segmentInfo.value_or(SegmentInfo{});
  // After the Tags, which name the same things with the last word.
  context.streams.SetTag("title", timing.title);
  context.streams.SetTag("encoder", timing.muxingApp);
  if (tracks && tracks->videoNumber != 0 && info.frameRateMilli == 0 && map.firstCluster != 0)
    info.frameRateMilli = BlockFrameRate(head.From(static_cast<size_t>(map.firstCluster)), tracks->videoNumber, timing.timestampScale);
  double durationNs = timing.durationNs.value_or(0);
  if (!timing.durationNs) {
    if (auto last = LastClusterTime(source.Tail(kTailWindow, buffer))) durationNs = double(*last) * double(timing.timestampScale);
  }
  const uint32_t seconds = Clamp32(Rounded(durationNs / 1e9, UINT32_MAX));
  info.duration = seconds;
  info.durationMilli = Rounded(durationNs / 1e6, UINT64_MAX / 2);
  // Chapters that state no end run to the next one's start, the last to the file's end.
  std::vector<Chapter>& chapters = context.streams.chapters;
  for (size_t i = 0; i < chapters.size(); ++i)
    if (chapters[i].endMilli == 0) chapters[i].endMilli = i + 1 < chapters.size() ? chapters[i + 1].startMilli : info.durationMilli;
  if (info.videoFourCC[0] != '\0') info.videoDuration = seconds;
  return {};
}

}  // namespace mv
