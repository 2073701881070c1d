#include "readers/AviReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/ByteView.h"
#include "core/CodecShortNames.h"
#include "readers/RiffInfo.h"
#include "text/Cp1252.h"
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

constexpr int kMaxStreams = 16;  // stream headers kept; later streams are not read
constexpr int kAudioSlots = 3;   // audio formats kept, and streams whose data chunks are counted
constexpr int kSizesKept = 3;    // audio data chunk sizes kept per stream
constexpr size_t kInfoCapacity = 100;
constexpr std::string_view kInfoSeparator = ", ";

// The walk's budget, whatever the file's size or its size fields say. Reads beyond the head window
// come in windows of kWalkWindow bytes; the walk takes at most kMaxSteps chunks in all and at most
// kMaxMediaChunks inside the movi list (then it jumps past the list in one seek); kMaxZeroChunks
// chunks of size zero in a row are garbage (zeros left by a damaged disk or an unfinished copy) and
// end the usable data.
constexpr size_t kWalkWindow = 16 * 1024;
constexpr int kMaxSteps = 4096;
constexpr int kMaxMediaChunks = 256;
constexpr int kMaxZeroChunks = 32;

// The AVI stream header (AVISTREAMHEADER payload); offsets of the fields used.
constexpr size_t kStreamHeaderBytes = 56;
constexpr size_t kFccType = 0, kFccHandler = 4, kScale = 20, kRate = 24, kLength = 32, kFrameRight = 52,
                 kFrameBottom = 54;
// BITMAPINFOHEADER: 40 bytes; width, height, compression.
constexpr size_t kBitmapHeaderBytes = 40;
constexpr size_t kBiWidth = 4, kBiHeight = 8, kBiCompression = 16;
// Compression codes below this are the bitmap kinds (BI_RGB, BI_RLE8 ...), not FourCCs.
constexpr uint32_t kFirstFourCCCompression = 0x20000000;
constexpr uint32_t kBiRgb = 0, kBiBitfields = 3;  // uncompressed pictures
// WAVEFORMATEX up to cbSize.
constexpr size_t kWaveFormatBytes = 18;
constexpr size_t kFormatTag = 0, kChannels = 2, kSamplesPerSec = 4, kAvgBytesPerSec = 8;

struct StreamHeader {
  std::array<uint8_t, kStreamHeaderBytes> bytes{};
  int audioNumber = -1;  // given when the stream's audio format chunk is read
  std::string name;      // from the stream's strn chunk

  uint32_t Word(size_t offset) const { return ByteView(bytes.data(), bytes.size()).Le32(offset); }
  uint16_t Half(size_t offset) const { return ByteView(bytes.data(), bytes.size()).Le16(offset); }
};

// What the walk gathers; all of it starts zeroed.
struct AviHeaders {
  std::array<StreamHeader, kMaxStreams> streamHeaders{};
  int streamsSeen = 0;
  std::array<std::array<uint8_t, kWaveFormatBytes>, kAudioSlots> audioFormats{};
  // Data chunk sizes and counts of audio streams, by stream number.
  uint32_t chunkSizes[kMaxStreams][kSizesKept] = {};
  uint32_t chunkCounts[kMaxStreams] = {};
  std::string collectedInfo;  // at most kInfoCapacity - 1 bytes
  // The walk ended on garbage or on its budget before the media data: the headers may be incomplete.
  bool incomplete = false;
};

// The stream number of a data chunk id ("01wb" is 1); -1 when the first two characters are not digits.
int StreamNumber(uint32_t id) {
  const int tens = int(id & 0xFF) - '0', ones = int((id >> 8) & 0xFF) - '0';
  if (tens < 0 || tens > 9 || ones < 0 || ones > 9) return -1;
  return tens * 10 + ones;
}

// The chunk's two-character type after its stream number ("wb", "dc" ...).
uint32_t DataType(uint32_t id) { return id >> 16; }
constexpr uint32_t Type2(const char (&c)[3]) { return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8; }

// Reads the RIFF chunk tree from the current position, chunk by chunk, skipping payloads by seeking.
// Every step moves forward by at least a chunk header, and a read past the end yields nothing, so a
// chunk size that lies ends the walk instead of stalling it; the step budget bounds the rest.
class ChunkWalk {
 public:
  ChunkWalk(SourceCursor& file, MovieInfo& info, AviHeaders& headers, StreamList& list)
      : file_(file), info_(info), h_(headers), list_(list) {}

  void Run() {
    for (int step = 0; !stop_; ++step) {
      if (step == kMaxSteps) return EndEarly();
      if (moviEnd_ != 0 && file_.Tell() >= moviEnd_) moviEnd_ = 0;
      if (moviEnd_ != 0 && ++mediaChunks_ > kMaxMediaChunks) {
        // Enough of the media data: past the rest of the list in one jump.
        file_.Seek(int64_t(moviEnd_), sys::SeekOrigin::Begin);
        moviEnd_ = 0;
      }
      uint8_t header[8];
      // A partial header can only be the end of the file: nothing of it is used.
      if (file_.Read(header, sizeof header) != sizeof header) return;
      const uint32_t id = Le32(header);
      uint32_t size = Le32(header, 4);
      zeroChunks_ = size == 0 ? zeroChunks_ + 1 : 0;
      if (zeroChunks_ == kMaxZeroChunks) return EndEarly();
      if (size & 1) size += 1;  // chunks are padded to even sizes
      if (!OnChunk(id, size)) return;
    }
  }

 private:
  void EndEarly() {
    if (info_.headerSize == 0) h_.incomplete = true;  // the media data was never reached
  }

  // False ends the walk.
  bool OnChunk(uint32_t id, uint32_t size) {
    switch (id) {
      case Id("LIST"): return OnList(size);
      case Id("strh"): return OnStreamHeader(size);
      case Id("strf"): return OnStreamFormat(size);
      case Id("ISRC"): case Id("ICRD"): case Id("IPRD"): case Id("ISBJ"):
      case Id("ISMP"): case Id("ISFT"): case Id("IART"):
        return OnInfoText(id, size, true);
      case Id("INAM"): case Id("ICMT"): case Id("IGNR"): case Id("ICOP"): case Id("IPRT"): case Id("ITRK"):
      case Id("ILNG"):
        return OnInfoText(id, size, false);
      case Id("strn"): return OnStreamName(size);
      default: break;
    }
    const int stream = StreamNumber(id);
    if (stream >= 0 && DataType(id) == Type2("wb")) return OnAudioData(stream, size);
    if (stream >= 0 && stream < 2 && (DataType(id) == Type2("db") || DataType(id) == Type2("dc")))
      return OnVideoData(size);
    return SkipChunk(size);
  }

  // A list's sub-chunks follow as ordinary chunks, so every list is entered.
  bool OnList(uint32_t size) {
    uint8_t type[4] = {};
    if (file_.Read(type, sizeof type) == 0) return false;
    if (Le32(type) == Id("movi")) {
      info_.headerSize = uint32_t(file_.Tell() - 12);  // where this list's header starts
      moviEnd_ = file_.Tell() + std::max<uint32_t>(size, 4) - 4;
      mediaChunks_ = 0;
    }
    return true;
  }

  bool OnStreamHeader(uint32_t size) {
    if (h_.streamsSeen == kMaxStreams) return SkipChunk(size);
    StreamHeader& header = h_.streamHeaders[h_.streamsSeen];
    const size_t got = file_.Read(header.bytes.data(), std::min<size_t>(size, kStreamHeaderBytes));
    if (got == 0) return true;
    ++h_.streamsSeen;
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
        // A negative height is a top-down picture of the same size.
        const int64_t height = int32_t(Le32(bitmap, kBiHeight));
        PutLe16(&header.bytes[kFrameBottom], uint32_t(height < 0 ? -height : height));
        const uint32_t compression = Le32(bitmap, kBiCompression);
        if (compression >= kFirstFourCCCompression) {
          PutLe32(&header.bytes[kFccHandler], compression);
        } else if ((compression == kBiRgb || compression == kBiBitfields) && header.Word(kFccHandler) == 0) {
          PutLe32(&header.bytes[kFccHandler], Id("DIB "));  // raw pictures without a handler
        }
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

  // The first bytes of a text chunk (up to the list's bound for texts), then on to its end.
  bool ReadText(uint32_t size, std::string& text) {
    text.resize(std::min<size_t>(size, StreamList::kMaxTextBytes));
    const size_t got = file_.Read(text.data(), text.size());
    text.resize(got);
    return got == 0 || SkipRemainder(size, got);
  }

  bool OnStreamName(uint32_t size) {
    if (h_.streamsSeen == 0) return SkipChunk(size);  // a name that belongs to no stream
    std::string name;
    if (!ReadText(size, name)) return false;
    h_.streamHeaders[h_.streamsSeen - 1].name = Utf8FromCp1252IfInvalid(name.substr(0, name.find('\0')));
    return true;
  }

  // Every INFO text is a tag of the list; the record's INFO line collects those of some ids.
  bool OnInfoText(uint32_t id, uint32_t size, bool collected) {
    std::string tagText;
    const bool more = ReadText(size, tagText);
    const char idText[4] = {char(id), char(id >> 8), char(id >> 16), char(id >> 24)};
    SetRiffInfoTag(std::string_view(idText, 4), ByteView(reinterpret_cast<const uint8_t*>(tagText.data()), tagText.size()), list_);
    // Only a text that fits (with its ", ") is collected. Counted in 64 bits, so a size near 4 GiB
    // cannot wrap into a small one.
    if (!collected || uint64_t(h_.collectedInfo.size()) + size + 2 >= kInfoCapacity) return more;
    // INFO texts carry no code page; old muxers wrote the machine's, which is Windows-1252 in practice.
    // A text of nothing adds nothing.
    const std::string_view item = TrimmedInfoText(tagText);
    if (item.empty()) return more;
    h_.collectedInfo += Utf8FromCp1252IfInvalid(item);
    h_.collectedInfo += kInfoSeparator;
    return more;
  }

  bool OnAudioData(int stream, uint32_t size) {
    if (stream < kMaxStreams) {
      if (h_.chunkCounts[stream] < kSizesKept) h_.chunkSizes[stream][h_.chunkCounts[stream]] = size;
      ++h_.chunkCounts[stream];
    }
    // With video as stream 0 and the audio streams after it, the last audio stream's third chunk.
    if (info_.audioCount < kAudioSlots && h_.chunkCounts[info_.audioCount] == kSizesKept) stop_ = true;
    return OnVideoData(size);
  }

  bool OnVideoData(uint32_t size) {
    if (info_.audioCount == 0) stop_ = true;
    return SkipChunk(size);
  }

  bool SkipChunk(uint32_t size) { return file_.Seek(size, sys::SeekOrigin::Current); }

  // After reading the first bytes of a header chunk: on to the chunk's end.
  bool SkipRemainder(uint32_t size, size_t got) {
    if (size <= got) return true;
    return file_.Seek(int64_t(size) - int64_t(got), sys::SeekOrigin::Current);
  }

  // A format structure is read whole even from a shorter chunk; then back or on to the chunk's end.
  bool SkipBackOrForward(uint32_t size, size_t got) {
    return file_.Seek(int64_t(size) - int64_t(got), sys::SeekOrigin::Current);
  }

  SourceCursor& file_;
  MovieInfo& info_;
  AviHeaders& h_;
  StreamList& list_;
  uint64_t moviEnd_ = 0;  // the end of the movi list while the walk is inside it
  int mediaChunks_ = 0;
  int zeroChunks_ = 0;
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

// A stream's play time from its header: length units of scale/rate seconds, rounded to the nearest
// second (counted in 64 bits: length x scale overflows 32 bits in long PCM streams).
uint32_t StreamSeconds(const StreamHeader& header) {
  const uint32_t rate = header.Word(kRate);
  if (rate == 0) return 0;
  const uint64_t units = uint64_t(header.Word(kLength)) * header.Word(kScale);
  return uint32_t(std::min<uint64_t>((units + rate / 2) / rate, UINT32_MAX));
}

// The same in milliseconds.
uint64_t StreamMilliseconds(const StreamHeader& header) {
  const uint32_t rate = header.Word(kRate);
  if (rate == 0) return 0;
  const unsigned __int128 units = static_cast<unsigned __int128>(header.Word(kLength)) * header.Word(kScale) * 1000;
  return static_cast<uint64_t>((units + rate / 2) / rate);
}

void FillVideo(MovieInfo& info, const StreamHeader& header) {
  SetText(info.videoFourCC, std::string_view(reinterpret_cast<const char*>(&header.bytes[kFccHandler]), 4));
  info.width = int16_t(header.Half(kFrameRight));
  info.height = int16_t(header.Half(kFrameBottom));
  info.frameCount = header.Word(kLength);
  info.frameRateMilli = FrameRateMilli(header.Word(kRate), header.Word(kScale));
  info.videoDuration = StreamSeconds(header);
}

void FillAudio(AudioStreamInfo& audio, const StreamHeader& header, ByteView format,
               const uint32_t (&chunkSizes)[kSizesKept]) {
  // The first data chunk may be a priming one: only the second and third are compared. Sizes never
  // seen are 0, so a stream with fewer than three chunks compares 0 with 0, or its second with 0.
  SetText(audio.bitrateMode, chunkSizes[1] == chunkSizes[2] ? "CBR" : "VBR");
  const uint32_t length = header.Word(kLength), rate = header.Word(kRate);
  audio.duration = rate == 0 ? 0 : uint32_t(uint64_t(length) * header.Word(kScale) / rate);
  audio.sampleCount = length;
  audio.formatTag = format.Le16(kFormatTag);
  audio.byteRate = format.Le32(kAvgBytesPerSec);
  audio.sampleRate = format.Le32(kSamplesPerSec);
  audio.channels = format.Le16(kChannels);
}

// Every stream header in file order, with its name.
void ListStreams(const AviHeaders& h, StreamList& list) {
  for (int k = 0; k < h.streamsSeen; ++k) {
    const StreamHeader& header = h.streamHeaders[k];
    const uint32_t type = header.Word(kFccType);
    const MediaKind kind = type == Id("vids") || type == Id("iavs") ? MediaKind::Video
                           : type == Id("auds")                     ? MediaKind::Audio
                           : type == Id("txts")                     ? MediaKind::Subtitle
                                                                    : MediaKind::Data;
    MediaStream& stream = list.AddStream(kind);
    stream.id = static_cast<uint32_t>(k);
    stream.title = BoundedText(header.name);
    if (kind == MediaKind::Video) {
      SetText(stream.fourCC, std::string_view(reinterpret_cast<const char*>(&header.bytes[kFccHandler]), 4));
      stream.codecTag = stream.fourCC;
      stream.codec = VideoCodecOfFourCC(stream.fourCC);
    } else if (kind == MediaKind::Audio && header.audioNumber >= 0 && header.audioNumber < kAudioSlots) {
      const ByteView format(h.audioFormats[header.audioNumber].data(), kWaveFormatBytes);
      stream.formatTag = format.Le16(kFormatTag);
      stream.codec = AudioCodecOfTag(stream.formatTag, format.Le16(14));
    }
  }
}

// Fails as unsupported when the first stream is neither video nor audio.
ReadFailure FillRecord(MovieInfo& info, const AviHeaders& h) {
  // The texts are shown as a list: no separator after the last one.
  std::string_view collected = h.collectedInfo;
  if (collected.ends_with(kInfoSeparator)) collected.remove_suffix(kInfoSeparator.size());
  SetText(info.infoText, collected);
  const uint32_t firstType = h.streamHeaders[0].Word(kFccType);
  if (firstType != Id("vids") && firstType != Id("auds") && firstType != Id("iavs")) return ReadFailure::kUnsupported;
  for (int k = 0; k < h.streamsSeen; ++k) {
    const StreamHeader& header = h.streamHeaders[k];
    const uint32_t type = header.Word(kFccType);
    // The file plays as long as its longest stream; the main header's frame count and rate, from
    // which the play time would otherwise be derived, can round it a second or more short.
    if (type == Id("vids") || type == Id("iavs") || type == Id("auds")) {
      info.duration = std::max(info.duration, StreamSeconds(header));
      info.durationMilli = std::max(info.durationMilli, StreamMilliseconds(header));
    }
    if (type == Id("vids") || type == Id("iavs")) {
      FillVideo(info, header);
    } else if (type == Id("auds") && header.audioNumber >= 0 && header.audioNumber < kAudioSlots) {
      // Data chunks are counted by stream number, which is k, not the audio number.
      const auto& format = h.audioFormats[header.audioNumber];
      FillAudio(info.audio[header.audioNumber], header, ByteView(format.data(), format.size()), h.chunkSizes[k]);
    }
  }
  return ReadFailure::kNone;
}

}  // namespace

ReadResult GetAviInfo(ReaderContext& context, MovieInfo& info) {
  SourceCursor file(context.source, kWalkWindow);
  uint8_t riff[12] = {};
  if (file.Read(riff, sizeof riff) == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotReadHeader);
  info.calcSize = Le32(riff, 4) + 8;
  ReadResult result;
  WarnIfTruncated(info.calcSize, context, result);
  const auto fail = [&](ReadFailure failure, TextId reason) {
    result.failure = failure;
    result.reason.text = reason;
    return std::move(result);
  };
  if (Le32(riff, 8) != Id("AVI ")) return fail(ReadFailure::kNotThisFormat, TextId::kNotAviForm);

  AviHeaders headers;
  ChunkWalk(file, info, headers, context.streams).Run();
  TraceRead(context, "%d stream headers%s", headers.streamsSeen,
            headers.incomplete ? "; the chunk walk ended on garbage or its budget before the media data" : "");
  if (headers.streamsSeen == 0)
    return fail(ReadFailure::kHeadersIncomplete, headers.incomplete ? TextId::kHeadersIncomplete : TextId::kNoAviStreamHeader);
  // A first stream neither video nor audio keeps the generic reason.
  result.failure = FillRecord(info, headers);
  ListStreams(headers, context.streams);
  // What was read makes the row; the reason says it may be incomplete.
  if (result.ok() && headers.incomplete) return fail(ReadFailure::kHeadersIncomplete, TextId::kHeadersIncomplete);
  return result;
}

}  // namespace mv
