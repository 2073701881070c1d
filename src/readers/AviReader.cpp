#include "readers/AviReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/ByteView.h"
#include "text/TextField.h"

namespace mv {
namespace {

// Chunk identifiers as little-endian words of their four characters.
constexpr uint32_t Id(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 |
         uint32_t(uint8_t(c[3])) << 24;
}

template <size_t N>
uint32_t Le32(const uint8_t (&bytes)[N], size_t offset = 0) { return ByteView(bytes, N).Le32(offset); }
void PutLe16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void PutLe32(uint8_t* p, uint32_t v) {
  PutLe16(p, v);
  PutLe16(p + 2, v >> 16);
}

constexpr int kMaxStreams = 4;   // the fourth stream header ends the walk
constexpr int kAudioSlots = 3;   // audio formats kept, and streams whose data chunks are counted
constexpr int kSizesKept = 3;    // audio data chunk sizes kept per stream
constexpr size_t kInfoCapacity = 100;

// The AVI stream header (AVISTREAMHEADER payload); offsets of the fields used.
constexpr size_t kStreamHeaderBytes = 56;
constexpr size_t kFccType = 0, kFccHandler = 4, kScale = 20, kRate = 24, kLength = 32, kFrameRight = 52,
                 kFrameBottom = 54;
// BITMAPINFOHEADER: 40 bytes; width, height, compression.
constexpr size_t kBitmapHeaderBytes = 40;
constexpr size_t kBiWidth = 4, kBiHeight = 8, kBiCompression = 16;
// Compression codes below this are the bitmap kinds (BI_RGB, BI_RLE8 ...), not FourCCs.
constexpr uint32_t kFirstFourCCCompression = 0x20000000;
// WAVEFORMATEX up to cbSize.
constexpr size_t kWaveFormatBytes = 18;
constexpr size_t kFormatTag = 0, kChannels = 2, kSamplesPerSec = 4, kAvgBytesPerSec = 8;

struct StreamHeader {
  std::array<uint8_t, kStreamHeaderBytes> bytes{};
  int audioNumber = -1;  // given when the stream's audio format chunk is read

  uint32_t Word(size_t offset) const { return ByteView(bytes.data(), bytes.size()).Le32(offset); }
  uint16_t Half(size_t offset) const { return ByteView(bytes.data(), bytes.size()).Le16(offset); }
};

// What the walk gathers; all of it starts zeroed.
struct AviHeaders {
  std::array<StreamHeader, kMaxStreams> streamHeaders{};
  int streamsSeen = 0;
  std::array<std::array<uint8_t, kWaveFormatBytes>, kAudioSlots> audioFormats{};
  // Audio data chunks of streams 0 to 2 are counted; a row per stream header keeps every stream
  // number in range (the fourth stays zero).
  uint32_t chunkSizes[kMaxStreams][kSizesKept] = {};
  uint32_t chunkCounts[kAudioSlots] = {};
  std::string collectedInfo;  // at most kInfoCapacity - 1 bytes
};

// Reads the RIFF chunk tree from the current position, chunk by chunk, skipping payloads by seeking.
// Every step moves forward by at least a chunk header, and a read past the end yields nothing, so a
// chunk size that lies ends the walk instead of stalling it.
class ChunkWalk {
 public:
  ChunkWalk(SourceCursor& file, MovieInfo& info, AviHeaders& headers)
      : file_(file), info_(info), h_(headers) {}

  void Run() {
    while (!stop_) {
      uint8_t header[8];
      // A partial header can only be the end of the file: nothing of it is used.
      if (file_.Read(header, sizeof header) != sizeof header) return;
      pos_ += sizeof header;
      const uint32_t id = Le32(header);
      uint32_t size = Le32(header, 4);
      if (size & 1) size += 1;  // chunks are padded to even sizes
      if (!OnChunk(id, size)) return;
    }
  }

 private:
  // False ends the walk.
  bool OnChunk(uint32_t id, uint32_t size) {
    switch (id) {
      case Id("LIST"): return OnList();
      case Id("strh"): return OnStreamHeader(size);
      case Id("strf"): return OnStreamFormat(size);
      case Id("ISRC"): case Id("ICRD"): case Id("IPRD"): case Id("ISBJ"):
      case Id("ISMP"): case Id("ISFT"): case Id("IART"):
        return OnInfoText(size);
      case Id("00wb"): case Id("01wb"): case Id("02wb"):
        return OnAudioData(uint8_t(id >> 8) - '0', size);
      case Id("00db"): case Id("01db"): case Id("00dc"): case Id("01dc"):
        return OnVideoData(size);
      default: return SkipChunk(size);
    }
  }

  // A list's sub-chunks follow as ordinary chunks, so every list is entered.
  bool OnList() {
    uint8_t type[4] = {};
    if (file_.Read(type, sizeof type) == 0) return false;
    pos_ += sizeof type;
    if (Le32(type) == Id("movi")) info_.headerSize = pos_ - 12;  // where this list's header starts
    return true;
  }

  bool OnStreamHeader(uint32_t size) {
    StreamHeader& header = h_.streamHeaders[h_.streamsSeen];
    const size_t got = file_.Read(header.bytes.data(), std::min<size_t>(size, kStreamHeaderBytes));
    if (got == 0) return true;
    pos_ += uint32_t(got);
    if (++h_.streamsSeen == kMaxStreams) stop_ = true;  // the fourth stream's format is never read
    return SkipRemainder(size, got);
  }

  bool OnStreamFormat(uint32_t size) {
    if (h_.streamsSeen == 0) return SkipChunk(size);  // a format that belongs to no stream
    StreamHeader& header = h_.streamHeaders[h_.streamsSeen - 1];
    switch (header.Word(kFccType)) {
      case Id("vids"): {
        uint8_t bitmap[kBitmapHeaderBytes] = {};
        const size_t got = file_.Read(bitmap, sizeof bitmap);
        if (got == 0) return true;
        PutLe16(&header.bytes[kFrameRight], Le32(bitmap, kBiWidth));
        PutLe16(&header.bytes[kFrameBottom], Le32(bitmap, kBiHeight));
        const uint32_t compression = Le32(bitmap, kBiCompression);
        if (compression >= kFirstFourCCCompression) PutLe32(&header.bytes[kFccHandler], compression);
        return SkipBackOrForward(size, got);
      }
      case Id("auds"): {
        const uint16_t number = info_.audioCount++;
        header.audioNumber = number;
        if (number >= kAudioSlots) return SkipChunk(size);
        const size_t got = file_.Read(h_.audioFormats[number].data(), kWaveFormatBytes);
        if (got == 0) return true;
        return SkipBackOrForward(size, got);
      }
      default: return SkipChunk(size);
    }
  }

  bool OnInfoText(uint32_t size) {
    // Only a text that fits (with its ", ") is read; a larger chunk is skipped unread. Counted in 64
    // bits, so a size near 4 GiB cannot wrap into a small one.
    if (uint64_t(h_.collectedInfo.size()) + size + 2 >= kInfoCapacity) return SkipChunk(size);
    char text[kInfoCapacity];
    const size_t got = file_.Read(text, size);
    if (got == 0) return true;
    pos_ += size;
    h_.collectedInfo.append(text, strnlen(text, got));
    h_.collectedInfo += ", ";
    return true;
  }

  bool OnAudioData(int stream, uint32_t size) {
    if (h_.chunkCounts[stream] < kSizesKept) h_.chunkSizes[stream][h_.chunkCounts[stream]] = size;
    ++h_.chunkCounts[stream];
    // With video as stream 0 and the audio streams after it, the last audio stream's third chunk.
    if (info_.audioCount < kAudioSlots && h_.chunkCounts[info_.audioCount] == kSizesKept) stop_ = true;
    return OnVideoData(size);
  }

  bool OnVideoData(uint32_t size) {
    if (info_.audioCount == 0) stop_ = true;
    return SkipChunk(size);
  }

  bool SkipChunk(uint32_t size) {
    if (!file_.Seek(size, sys::SeekOrigin::Current)) return false;
    pos_ += size;
    return true;
  }

  // After reading the first bytes of a header chunk: on to the chunk's end.
  bool SkipRemainder(uint32_t size, size_t got) {
    if (size <= got) return true;
    if (!file_.Seek(int64_t(size) - int64_t(got), sys::SeekOrigin::Current)) return false;
    pos_ += size - uint32_t(got);
    return true;
  }

  // A format structure is read whole even from a shorter chunk; then back or on to the chunk's end.
  bool SkipBackOrForward(uint32_t size, size_t got) {
    if (!file_.Seek(int64_t(size) - int64_t(got), sys::SeekOrigin::Current)) return false;
    pos_ += size;
    return true;
  }

  SourceCursor& file_;
  MovieInfo& info_;
  AviHeaders& h_;
  uint32_t pos_ = 12;  // bytes consumed: the walk starts after the RIFF header
  bool stop_ = false;
};

// A file shorter than its RIFF size says is probably incomplete: the user is told (a dump is short
// by design).
void WarnIfTruncated(uint32_t calcSize, const ReaderContext& context, ReadResult& result) {
  if (calcSize <= context.source.Size() || context.headerDump) return;
  ReaderMessage warning;
  warning.text = TextId::kAviShorterThanHeader;
  warning.args = {context.path8};
  warning.icon = ReaderMessage::Icon::Warning;
  result.notes.push_back(std::move(warning));
}

// Frames per second x 1000, truncated; the low 32 bits of an absurdly large rate.
uint32_t FrameRateMilli(uint32_t rate, uint32_t scale) {
  if (scale == 0) return 0;
  return uint32_t(uint64_t(double(rate) * 1000.0 / double(scale)));
}

void FillVideo(MovieInfo& info, const StreamHeader& header) {
  SetText(info.videoFourCC, std::string_view(reinterpret_cast<const char*>(&header.bytes[kFccHandler]), 4));
  info.width = int16_t(header.Half(kFrameRight));
  info.height = int16_t(header.Half(kFrameBottom));
  info.frameCount = header.Word(kLength);
  info.frameRateMilli = FrameRateMilli(header.Word(kRate), header.Word(kScale));
}

void FillAudio(AudioStreamInfo& audio, const StreamHeader& header, ByteView format,
               const uint32_t (&chunkSizes)[kSizesKept]) {
  // The first data chunk may be a priming one: only the second and third are compared. Sizes never
  // seen are 0, so a stream with fewer than three chunks compares 0 with 0, or its second with 0.
  SetText(audio.bitrateMode, chunkSizes[1] == chunkSizes[2] ? "CBR" : "VBR");
  const uint32_t length = header.Word(kLength), rate = header.Word(kRate);
  audio.duration = rate == 0 ? 0 : uint32_t(length * header.Word(kScale)) / rate;
  audio.sampleCount = length;
  audio.formatTag = format.Le16(kFormatTag);
  audio.byteRate = format.Le32(kAvgBytesPerSec);
  audio.sampleRate = format.Le32(kSamplesPerSec);
  audio.channels = format.Le16(kChannels);
}

// Returns -3 when the first stream is neither video nor audio, else 0.
int FillRecord(MovieInfo& info, const AviHeaders& h) {
  SetText(info.infoText, h.collectedInfo);
  const uint32_t firstType = h.streamHeaders[0].Word(kFccType);
  if (firstType != Id("vids") && firstType != Id("auds") && firstType != Id("iavs")) return -3;
  for (int k = 0; k < h.streamsSeen; ++k) {
    const StreamHeader& header = h.streamHeaders[k];
    const uint32_t type = header.Word(kFccType);
    if (type == Id("vids") || type == Id("iavs")) {
      FillVideo(info, header);
    } else if (type == Id("auds") && header.audioNumber >= 0 && header.audioNumber < kAudioSlots) {
      // Data chunks are counted by stream number, which is k, not the audio number.
      const auto& format = h.audioFormats[header.audioNumber];
      FillAudio(info.audio[header.audioNumber], header, ByteView(format.data(), format.size()), h.chunkSizes[k]);
    }
  }
  return 0;
}

}  // namespace

ReadResult GetAviInfo(ReaderContext& context, MovieInfo& info) {
  SourceCursor file(context.source);
  uint8_t riff[12] = {};
  if (file.Read(riff, sizeof riff) == 0) return ReadResult::Fail(-2, TextId::kCannotReadHeader);
  info.calcSize = Le32(riff, 4) + 8;
  ReadResult result;
  WarnIfTruncated(info.calcSize, context, result);
  const auto fail = [&](int code, TextId reason) {
    result.code = code;
    result.reason.text = reason;
    return std::move(result);
  };
  if (Le32(riff, 8) != Id("AVI ")) return fail(-4, TextId::kNotAviForm);

  AviHeaders headers;
  ChunkWalk(file, info, headers).Run();
  if (headers.streamsSeen == 0) return fail(-5, TextId::kNoAviStreamHeader);
  // A first stream neither video nor audio keeps the generic reason.
  result.code = FillRecord(info, headers);
  return result;
}

}  // namespace mv
