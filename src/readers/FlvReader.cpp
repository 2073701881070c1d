#include "readers/FlvReader.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/ByteView.h"
#include "readers/AacConfig.h"
#include "readers/AmfReader.h"
#include "core/CodecShortNames.h"
#include "readers/FlvPictureSize.h"
#include "readers/FrameSpacing.h"
#include "text/TextField.h"

namespace mv {
namespace {

constexpr int64_t kFirstTagOffset = 9;  // where the tag walk starts, whatever DataOffset says
constexpr int64_t kTagHeaderSize = 15;  // PreviousTagSize, then the 11-byte tag header

enum FlvTagType : uint8_t { kAudioTag = 8, kVideoTag = 9, kScriptTag = 18 };

// The walk's budget, whatever the file's size or its size fields say. Tag headers beyond the head
// window are read through windows of kWalkWindow bytes; the walk counts at most kMaxCountedTags tags
// and only those that start within kCountedBytes, the head window (a longer file's last time stamp
// comes from its tail and its stream sizes are scaled up from the counted part, so that the bytes
// read do not grow with the file); kMaxZeroTags empty tags of no known type in a row are the zeros of
// a damaged disk or an unfinished copy and end the usable data; metadata is read up to
// kMaxScriptBytes.
constexpr size_t kWalkWindow = 16 * 1024;
constexpr int kMaxCountedTags = 8192;
constexpr int64_t kCountedBytes = MediaSource::kHeadWindow;
constexpr int kMaxZeroTags = 32;
constexpr int64_t kMaxScriptBytes = 1024 * 1024;

struct TagHeader {
  uint8_t type = 0;
  uint32_t dataSize = 0;
  uint32_t timestamp = 0;
};

// Reads the 15 bytes at offset; false unless all of them are there.
bool ReadTagHeader(SourceCursor& file, int64_t offset, TagHeader& tag) {
  uint8_t raw[kTagHeaderSize];
  if (!file.Seek(offset, sys::SeekOrigin::Begin) || file.Read(raw, sizeof raw) != sizeof raw) return false;
  const ByteView bytes(raw, sizeof raw);
  tag.type = bytes.U8(4);
  tag.dataSize = bytes.Be24(5);
  tag.timestamp = uint32_t(bytes.U8(11)) << 24 | bytes.Be24(8);
  return true;
}

bool ReadByteAt(SourceCursor& file, int64_t offset, uint8_t& byte) {
  return file.Seek(offset, sys::SeekOrigin::Begin) && file.Read(&byte, 1) == 1;
}

void TakeAudioFormat(uint8_t first, AudioStreamInfo& audio) {
  static constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
  audio.sampleRate = kRates[(first >> 2) & 3];
  audio.channels = (first & 1) ? 2 : 1;
  // Codings whose rate and channels are fixed by the format itself: writers leave the bits at 0.
  const auto fixed = [&](uint16_t tag, uint32_t rate) {
    audio.formatTag = tag;
    audio.sampleRate = rate;
    audio.channels = 1;
  };
  switch (first >> 4) {
    case 0:
    case 3: audio.formatTag = 0x0001; break;  // PCM
    case 1: audio.formatTag = 0x0002; break;  // ADPCM
    case 2: audio.formatTag = 0x0055; break;  // MP3
    case 4: fixed(0xA006, 16000); break;      // Nellymoser 16 kHz mono
    case 5: fixed(0xA005, 8000); break;       // Nellymoser 8 kHz mono
    case 6: audio.formatTag = 0xA006; break;  // Nellymoser
    case 7: audio.formatTag = 0x0006; break;  // G.711 A-law
    case 8: audio.formatTag = 0x0007; break;  // G.711 mu-law
    case 10: audio.formatTag = 0x00FF; break;  // AAC; its configuration gives rate and channels
    case 11: fixed(0xA109, 16000); break;      // Speex, 16 kHz mono
    case 14: fixed(0x0055, 8000); break;       // MP3 8 kHz
    default: audio.formatTag = 0; break;
  }
}

// An AAC sequence header (packet type 0) holds the AudioSpecificConfig. The tag's rate bits always
// say 44 kHz stereo.
void TakeAacConfig(ByteView data, AudioStreamInfo& audio) {
  if (data.U8(0) != 0) return;
  const AacConfig aac = ParseAudioSpecificConfig(data.From(1));
  if (aac.sampleRate) audio.sampleRate = aac.sampleRate;
  if (aac.channels) audio.channels = aac.channels;
}

// Bytes of a tag's data after its first byte (the codec byte); an empty tag has none.
uint32_t PayloadAfterCodecByte(uint32_t dataSize) { return dataSize > 0 ? dataSize - 1 : 0; }

const char* VideoCodecFourCC(uint32_t codecId) {
  switch (codecId) {
    case 2: return "H263";
    case 3: return "FSV1";
    case 4: return "VP60";
    case 5: return "VP61";
    case 6: return "FSV2";
    case 7: return "H264";
    case 12: return "HEVC";  // the id writers used before the extended header
    default: return "";
  }
}

// The short name of the video coding a FourCC of VideoCodecFourCC (or of the extended header)
// stands for in FLV, where "H263" is Sorenson's variant.
const char* VideoCodecName(const char* fourCC) {
  static constexpr struct {
    std::string_view fourCC;
    const char* name;
  } kNames[] = {{"H263", "flv1"}, {"FSV1", "flashsv"}, {"VP60", "vp6f"}, {"VP61", "vp6a"}, {"FSV2", "flashsv2"}};
  for (const auto& n : kNames)
    if (n.fourCC == fourCC) return n.name;
  return VideoCodecOfFourCC(fourCC);
}

// The extended video tag header (its first byte's top bit set) names the codec by a FourCC in the
// four bytes after that byte.
constexpr uint8_t kExtendedVideoHeader = 0x80;
const char* ExtendedVideoFourCC(ByteView fourCC) {
  if (fourCC.Equals(0, "avc1")) return "H264";
  if (fourCC.Equals(0, "hvc1")) return "HEVC";
  if (fourCC.Equals(0, "av01")) return "AV01";
  if (fourCC.Equals(0, "vp09")) return "VP90";
  if (fourCC.Equals(0, "vp08")) return "VP80";
  return "";
}

class FlvWalk {
 public:
  FlvWalk(SourceCursor& file, MovieInfo& info, uint8_t flags, StreamList& tags)
      : file_(file), info_(info), tags_(tags), flags_(flags) {}

  // From the first tag until every announced stream has been seen; false when the tags end first.
  bool WalkToAnnouncedStreams();
  // The rest of the tag headers, within the budget: play time, frame rate and stream sizes.
  void CountRemainingTags();
  // The streams seen, into the list.
  void ListStreams(StreamList& list) const;

 private:
  // Reads the tag at next_ and moves past it, keeping the streams' totals and the video stamps;
  // false at the end of the file, at garbage and when the budget is spent.
  bool NextTag(TagHeader& tag);
  bool TakeFirstAudioTag(int64_t dataOffset, uint32_t dataSize);
  bool TakeFirstVideoTag(int64_t dataOffset);
  void TakeMetadata(int64_t dataOffset, uint32_t dataSize);
  // The time stamp of the file's last tag, found through the PreviousTagSize at the file's end.
  bool LastTagTimestamp(uint32_t& timestamp);

  SourceCursor& file_;
  MovieInfo& info_;
  StreamList& tags_;  // the metadata's texts
  uint32_t flags_;
  int64_t next_ = kFirstTagOffset;
  bool audioSeen_ = false;
  bool audioFirst_ = false;  // the first audio tag came before the first video tag
  bool videoSeen_ = false;
  uint64_t audioTotal_ = 0;
  uint64_t videoTotal_ = 0;
  int tagsRead_ = 0;
  int zeroTags_ = 0;
  bool budgetSpent_ = false;
  uint32_t lastTimestamp_ = 0;
  // The video tags' time stamps (milliseconds). An AVC or HEVC stream's sequence header and end of
  // sequence share the stamp of a frame: the rate is taken from the distinct stamps.
  std::vector<int64_t> videoStamps_;
};

bool FlvWalk::NextTag(TagHeader& tag) {
  if (tagsRead_ == kMaxCountedTags) {
    budgetSpent_ = true;
    return false;
  }
  if (!ReadTagHeader(file_, next_, tag)) return false;
  ++tagsRead_;
  const bool known = tag.type == kAudioTag || tag.type == kVideoTag || tag.type == kScriptTag;
  zeroTags_ = !known && tag.dataSize == 0 ? zeroTags_ + 1 : 0;
  if (zeroTags_ == kMaxZeroTags) return false;
  next_ += kTagHeaderSize + tag.dataSize;
  if (zeroTags_ == 0) lastTimestamp_ = tag.timestamp;
  if (tag.type == kAudioTag) {
    audioTotal_ += PayloadAfterCodecByte(tag.dataSize);
  } else if (tag.type == kVideoTag) {
    videoTotal_ += PayloadAfterCodecByte(tag.dataSize);
    if (videoStamps_.size() < kMaxFrameTimes) videoStamps_.push_back(tag.timestamp);
  }
  return true;
}

bool FlvWalk::WalkToAnnouncedStreams() {
  for (;;) {
    TagHeader tag;
    const int64_t start = next_;
    if (!NextTag(tag)) return false;
    const int64_t data = start + kTagHeaderSize;
    // An audio or video tag without data has no codec byte: the file is damaged here.
    const bool mediaTag = tag.type == kAudioTag || tag.type == kVideoTag;
    if (mediaTag && tag.dataSize == 0) return false;
    if (tag.type == kAudioTag) {
      if (!audioSeen_ && !TakeFirstAudioTag(data, tag.dataSize)) return false;
    } else if (tag.type == kVideoTag) {
      if (!videoSeen_ && !TakeFirstVideoTag(data)) return false;
    } else if (tag.type == kScriptTag) {
      TakeMetadata(data, tag.dataSize);
    }
    if ((flags_ >> 2) == uint32_t(audioSeen_) && (flags_ & 1) == uint32_t(videoSeen_)) return true;
  }
}

bool FlvWalk::TakeFirstAudioTag(int64_t dataOffset, uint32_t dataSize) {
  // The codec byte, and for AAC the packet type and the AudioSpecificConfig, whose program config
  // element (when the channel configuration is 0) takes a few dozen bytes.
  uint8_t bytes[64] = {};
  if (!file_.Seek(dataOffset, sys::SeekOrigin::Begin) || file_.Read(bytes, 1) != 1) return false;
  const size_t more = file_.Read(bytes + 1, std::min<size_t>(PayloadAfterCodecByte(dataSize), sizeof bytes - 1));
  audioSeen_ = true;
  audioFirst_ = !videoSeen_;
  info_.audioCount = 1;
  TakeAudioFormat(bytes[0], info_.audio[0]);
  if (bytes[0] >> 4 == 10) TakeAacConfig(ByteView(bytes + 1, more), info_.audio[0]);
  return true;
}

bool FlvWalk::TakeFirstVideoTag(int64_t dataOffset) {
  uint8_t first;
  if (!ReadByteAt(file_, dataOffset, first)) return false;
  videoSeen_ = true;
  if (first & kExtendedVideoHeader) {
    uint8_t fourCC[4] = {};
    file_.Read(fourCC, sizeof fourCC);
    SetText(info_.videoFourCC, ExtendedVideoFourCC(ByteView(fourCC, sizeof fourCC)));
    return true;
  }
  const uint32_t codecId = first & 0x0F;
  SetText(info_.videoFourCC, VideoCodecFourCC(codecId));
  // The picture header's own size wins over what the metadata said.
  ReadFlvPictureSize(file_, codecId, info_);
  return true;
}

void FlvWalk::ListStreams(StreamList& list) const {
  const bool video = info_.videoFourCC[0] != '\0', audio = info_.audioCount != 0;
  // In the order their first tags come; the record gives the rest.
  for (const bool audioNow : {audioFirst_, !audioFirst_}) {
    if (audioNow && audio) {
      MediaStream& stream = list.AddStream(MediaKind::Audio);
      stream.formatTag = info_.audio[0].formatTag;
      stream.codec = AudioCodecOfTag(stream.formatTag);
    } else if (!audioNow && video) {
      MediaStream& stream = list.AddStream(MediaKind::Video);
      std::memcpy(stream.fourCC, info_.videoFourCC, sizeof stream.fourCC);
      stream.codec = VideoCodecName(info_.videoFourCC);
    }
  }
}

void FlvWalk::TakeMetadata(int64_t dataOffset, uint32_t dataSize) {
  // The first byte is the type of the name (a string, "onMetaData" in practice); the name and its
  // value follow. The metadata is read only within its tag and within kMaxScriptBytes.
  const int64_t fileEnd = static_cast<int64_t>(file_.Size());
  const int64_t length = std::min<int64_t>({dataSize, fileEnd - dataOffset, kMaxScriptBytes});
  AmfSource source(file_, dataOffset, length);
  uint8_t nameType;
  if (source.ReadU8(nameType)) ReadAmfValue(source, info_, false, 0, &tags_);
  if (info_.width != 0) flags_ |= 1;  // the metadata has a picture size: a video tag is awaited
}

bool FlvWalk::LastTagTimestamp(uint32_t& timestamp) {
  const int64_t size = static_cast<int64_t>(file_.Size());
  uint8_t word[4];
  if (!file_.Seek(size - 4, sys::SeekOrigin::Begin) || file_.Read(word, 4) != 4) return false;
  const int64_t tagSize = ByteView(word, 4).Be32(0);  // header and data of the last tag
  const int64_t start = size - 4 - tagSize;
  uint8_t header[11];
  if (tagSize < 11 || start < kFirstTagOffset + 4) return false;
  if (!file_.Seek(start, sys::SeekOrigin::Begin) || file_.Read(header, sizeof header) != sizeof header) return false;
  const ByteView bytes(header, sizeof header);
  const uint8_t type = bytes.U8(0);
  if ((type != kAudioTag && type != kVideoTag && type != kScriptTag) || bytes.Be24(1) + 11 != tagSize) return false;
  timestamp = uint32_t(bytes.U8(7)) << 24 | bytes.Be24(4);
  return true;
}

void FlvWalk::CountRemainingTags() {
  // Only tags that start within the head window are counted.
  TagHeader tag;
  while (!budgetSpent_) {
    budgetSpent_ = next_ + kTagHeaderSize > kCountedBytes;
    if (budgetSpent_ || !NextTag(tag)) break;
  }
  uint32_t lastTimestamp = lastTimestamp_;
  if (budgetSpent_) {
    // The counted part stands for the whole: its totals are scaled by the file's share it covers.
    // Audio is the exception where the metadata states its rate: a muxer's first second holds an
    // uneven share of it, and its rate (unlike the video's target rate) is what the encoder kept.
    LastTagTimestamp(lastTimestamp);
    const double share = double(file_.Size() - kFirstTagOffset) / double(std::max<int64_t>(next_ - kFirstTagOffset, 1));
    const uint32_t audioRate = info_.audio[0].byteRate;
    audioTotal_ = audioRate ? uint64_t(audioRate) * lastTimestamp / 1000 : uint64_t(double(audioTotal_) * share);
    videoTotal_ = uint64_t(double(videoTotal_) * share);
  }
  info_.duration = (lastTimestamp + 500) / 1000;
  info_.durationMilli = lastTimestamp;
  // The metadata's frame rate stands; else the spacing of the video stamps gives it. An audio-only
  // file has no frame rate to count.
  if (info_.frameRateMilli == 0 && videoSeen_) info_.frameRateMilli = FrameRateFromTimes(videoStamps_, 1'000'000);
  info_.videoSize = uint32_t(std::min<uint64_t>(videoTotal_, UINT32_MAX));
  info_.audio[0].size = uint32_t(std::min<uint64_t>(audioTotal_, UINT32_MAX));
  info_.audioSize = info_.audio[0].size;
}

}  // namespace

ReadResult GetFlvInfo(ReaderContext& context, MovieInfo& info) {
  SourceCursor file(context.source, kWalkWindow);
  uint8_t header[9];
  if (file.Read(header, sizeof header) != sizeof header || ByteView(header, sizeof header).Be32(5) < 9)
    return ReadResult::Fail(ReadFailure::kHeadersIncomplete, TextId::kCannotReadHeader);
  FlvWalk walk(file, info, header[4], context.streams);
  TraceRead(context, "header announces%s%s", header[4] & 0x01 ? " video" : "", header[4] & 0x04 ? " audio" : "");
  if (!walk.WalkToAnnouncedStreams()) return ReadResult::Fail(ReadFailure::kHeadersIncomplete, TextId::kHeadersIncomplete);
  if (info.duration == 0 || info.frameRateMilli == 0 || info.videoSize == 0 || info.audioSize == 0)
    walk.CountRemainingTags();
  walk.ListStreams(context.streams);
  return {};
}

}  // namespace mv
