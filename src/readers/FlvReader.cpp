#include "readers/FlvReader.h"

#include <algorithm>

#include "core/ByteView.h"
#include "readers/AmfReader.h"
#include "readers/FlvPictureSize.h"
#include "text/TextField.h"

namespace mv {
namespace {

constexpr int64_t kFirstTagOffset = 9;  // where the tag walk starts, whatever DataOffset says
constexpr int64_t kTagHeaderSize = 15;  // PreviousTagSize, then the 11-byte tag header

enum FlvTagType : uint8_t { kAudioTag = 8, kVideoTag = 9, kScriptTag = 18 };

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
  switch (first >> 4) {
    case 0:
    case 3: audio.formatTag = 0x0001; break;  // PCM
    case 1: audio.formatTag = 0x0002; break;  // ADPCM
    case 2: audio.formatTag = 0x0055; break;  // MP3
    case 5: audio.formatTag = 0xA005; break;  // Nellymoser 8 kHz mono
    case 6: audio.formatTag = 0xA006; break;  // Nellymoser
    default: audio.formatTag = 0; break;
  }
  static constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
  audio.sampleRate = kRates[(first >> 2) & 3];
  audio.channels = (first & 1) ? 2 : 1;
  if (first >> 4 == 5) {
    // The format itself says 8 kHz mono; writers leave the rate and type bits at 0.
    audio.sampleRate = 8000;
    audio.channels = 1;
  }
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
    default: return "";
  }
}

class FlvWalk {
 public:
  FlvWalk(SourceCursor& file, MovieInfo& info, uint8_t flags) : file_(file), info_(info), flags_(flags) {}

  // From the first tag until every announced stream has been seen; false when the tags end first.
  bool WalkToAnnouncedStreams();
  // The rest of the tag headers: play time, frame rate and stream sizes from the tags themselves.
  void CountRemainingTags();

 private:
  bool TakeFirstAudioTag(int64_t dataOffset);
  bool TakeFirstVideoTag(int64_t dataOffset);
  void TakeMetadata(int64_t dataOffset, uint32_t dataSize);

  SourceCursor& file_;
  MovieInfo& info_;
  uint32_t flags_;
  int64_t next_ = kFirstTagOffset;
  bool audioSeen_ = false;
  bool videoSeen_ = false;
  uint32_t audioTotal_ = 0;
  uint32_t videoTotal_ = 0;
};

bool FlvWalk::WalkToAnnouncedStreams() {
  for (;;) {
    TagHeader tag;
    if (!ReadTagHeader(file_, next_, tag)) return false;
    const int64_t data = next_ + kTagHeaderSize;
    next_ = data + tag.dataSize;
    // An audio or video tag without data has no codec byte: the file is damaged here.
    const bool mediaTag = tag.type == kAudioTag || tag.type == kVideoTag;
    if (mediaTag && tag.dataSize == 0) return false;
    if (tag.type == kAudioTag) {
      audioTotal_ += PayloadAfterCodecByte(tag.dataSize);
      if (!audioSeen_ && !TakeFirstAudioTag(data)) return false;
    } else if (tag.type == kVideoTag) {
      videoTotal_ += PayloadAfterCodecByte(tag.dataSize);
      if (!videoSeen_ && !TakeFirstVideoTag(data)) return false;
    } else if (tag.type == kScriptTag) {
      TakeMetadata(data, tag.dataSize);
    }
    if ((flags_ >> 2) == uint32_t(audioSeen_) && (flags_ & 1) == uint32_t(videoSeen_)) return true;
  }
}

bool FlvWalk::TakeFirstAudioTag(int64_t dataOffset) {
  uint8_t first;
  if (!ReadByteAt(file_, dataOffset, first)) return false;
  audioSeen_ = true;
  info_.audioCount = 1;
  TakeAudioFormat(first, info_.audio[0]);
  return true;
}

bool FlvWalk::TakeFirstVideoTag(int64_t dataOffset) {
  uint8_t first;
  if (!ReadByteAt(file_, dataOffset, first)) return false;
  videoSeen_ = true;
  const uint32_t codecId = first & 0x0F;
  SetText(info_.videoFourCC, VideoCodecFourCC(codecId));
  if (info_.width == 0) ReadFlvPictureSize(file_, codecId, info_);
  return true;
}

void FlvWalk::TakeMetadata(int64_t dataOffset, uint32_t dataSize) {
  // The first byte is the type of the name (a string, "onMetaData" in practice); the name and its
  // value follow. The metadata is read only within its tag.
  const int64_t fileEnd = static_cast<int64_t>(file_.Size());
  const int64_t length = std::min<int64_t>(dataSize, fileEnd - dataOffset);
  AmfSource source(file_, dataOffset, length);
  uint8_t nameType;
  if (source.ReadU8(nameType)) ReadAmfValue(source, info_, false, 0);
  if (info_.width != 0) flags_ |= 1;  // the metadata has a picture size: a video tag is awaited
}

void FlvWalk::CountRemainingTags() {
  uint32_t tagCount = 1;
  uint32_t lastTimestamp = 0;
  TagHeader tag;
  while (ReadTagHeader(file_, next_, tag)) {
    next_ += kTagHeaderSize + tag.dataSize;
    lastTimestamp = tag.timestamp;
    if (tag.type == kAudioTag) {
      audioTotal_ += PayloadAfterCodecByte(tag.dataSize);
    } else if (tag.type == kVideoTag) {
      ++tagCount;
      videoTotal_ += PayloadAfterCodecByte(tag.dataSize);
    }
  }
  info_.duration = (lastTimestamp + 500) / 1000;
  // Frames per second, rounded to a whole number; an audio-only file has no frame rate to count.
  if (info_.duration > 0 && videoSeen_) {
    info_.frameRateMilli = ((info_.duration / 2 + tagCount) / info_.duration) * 1000;
  }
  info_.videoSize = videoTotal_;
  info_.audio[0].size = audioTotal_;
  info_.audioSize = audioTotal_;
}

}  // namespace

ReadResult GetFlvInfo(ReaderContext& context, MovieInfo& info) {
  SourceCursor file(context.source);
  uint8_t header[9];
  if (file.Read(header, sizeof header) != sizeof header || ByteView(header, sizeof header).Be32(5) < 9)
    return ReadResult::Fail(-2, TextId::kCannotReadHeader);
  FlvWalk walk(file, info, header[4]);
  if (!walk.WalkToAnnouncedStreams()) return ReadResult::Fail(-2, TextId::kHeadersIncomplete);
  if (info.duration == 0 || info.frameRateMilli == 0 || info.videoSize == 0 || info.audioSize == 0)
    walk.CountRemainingTags();
  return {};
}

}  // namespace mv
