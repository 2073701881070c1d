#include "readers/WavReader.h"

#include <algorithm>
#include <vector>

#include "core/CodecShortNames.h"
#include "readers/Guid.h"
#include "readers/RiffInfo.h"

namespace mv {
namespace {

constexpr size_t kRiffHeaderBytes = 12;   // "RIFF", size, "WAVE"
constexpr size_t kChunkHeaderBytes = 8;   // id, 32-bit size
constexpr size_t kWindowBytes = 65536;    // a window read where the walk leaves the head
constexpr size_t kBodyBytesRead = 64;     // of fmt, fact and ds64: more than their fields need
constexpr int kChunkBudget = 256;         // chunks walked at most, however small
constexpr int kWindowBudget = 4;          // windows read beyond the head at most
constexpr uint32_t kSizeInDs64 = 0xFFFFFFFF;  // RF64/BW64: the size is the ds64 chunk's

constexpr uint16_t kTagPcm = 0x0001;
constexpr uint16_t kTagFloat = 0x0003;
constexpr uint16_t kTagAlaw = 0x0006;
constexpr uint16_t kTagMulaw = 0x0007;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr size_t kExtensibleFmtBytes = 40;
constexpr size_t kSubFormatAt = 24;
// The sub-format GUIDs of registered tags: the tag in the first two bytes of this GUID.
constexpr Guid kSubFormatBase = GuidFromString("{00000000-0000-0010-8000-00AA00389B71}");

// The chunk's four-character id, as SignatureWord makes it.
constexpr uint32_t kFmt = SignatureWord('f', 'm', 't', ' ');
constexpr uint32_t kFact = SignatureWord('f', 'a', 'c', 't');
constexpr uint32_t kData = SignatureWord('d', 'a', 't', 'a');
constexpr uint32_t kDs64 = SignatureWord('d', 's', '6', '4');
constexpr uint32_t kList = SignatureWord('L', 'I', 'S', 'T');
constexpr uint32_t kBext = SignatureWord('b', 'e', 'x', 't');
// The broadcast extension's texts: description, originator, its reference, the date.
constexpr size_t kBextDescriptionBytes = 256, kBextOriginatorAt = 256, kBextOriginatorBytes = 32, kBextDateAt = 320,
                 kBextDateBytes = 10;

bool Is64BitForm(ByteView head) { return head.Equals(0, "RF64") || head.Equals(0, "BW64"); }

// Four printable characters: anything else is not a chunk header but zeros or garbage.
bool IsChunkId(ByteView bytes, size_t at) {
  for (size_t i = 0; i < 4; ++i)
    if (bytes.U8(at + i) < 0x20 || bytes.U8(at + i) > 0x7E) return false;
  return bytes.Holds(at, 4);
}

// The chunks a WAV file is read from.
struct WavChunks {
  std::vector<uint8_t> fmt;  // the first bytes of fmt's body; empty when there is none
  uint32_t factSamples = 0;
  bool sawData = false;
  uint64_t dataAt = 0;      // where the samples start
  uint64_t dataSize = 0;    // as the header states it (ds64's for the 64-bit forms)
  // From ds64: the 64-bit sizes that stand for 0xFFFFFFFF in the 32-bit fields.
  uint64_t ds64RiffSize = 0, ds64DataSize = 0, ds64Samples = 0;
};

// A text field of fixed width (NUL padded) as a tag.
void SetFixedTextTag(std::string_view key, ByteView body, size_t at, size_t n, StreamList& list) {
  std::string_view text = body.Text(at, n);
  list.SetTag(key, text.substr(0, text.find('\0')));
}

// The tags of an INFO list or a broadcast extension chunk whose body the window holds whole.
void ReadTagChunk(uint32_t id, ByteView body, StreamList& list) {
  if (id == kList && body.Equals(0, "INFO")) {
    ReadRiffInfo(body.From(4), list);
  } else if (id == kBext) {
    SetFixedTextTag("description", body, 0, kBextDescriptionBytes, list);
    SetFixedTextTag("originator", body, kBextOriginatorAt, kBextOriginatorBytes, list);
    SetFixedTextTag("date", body, kBextDateAt, kBextDateBytes, list);
  }
}

// Walks the chunks from the first one. Reads each chunk header (and the first bytes of the bodies it
// needs) from the head window or from a window read where the walk leaves it, so a file costs the
// head plus at most kWindowBudget windows. Ends at the data chunk once fmt is known, at zeros or
// garbage, at the end of the file or when the budget is spent. Tag chunks are read where the window
// holds them whole.
WavChunks WalkChunks(MediaSource& source, bool is64, StreamList& list) {
  WavChunks chunks;
  ByteView window = source.Head();
  uint64_t windowAt = 0;
  std::vector<uint8_t> buffer;
  int windowsLeft = kWindowBudget;
  uint64_t at = kRiffHeaderBytes;
  for (int n = 0; n < kChunkBudget && at + kChunkHeaderBytes <= source.Size(); ++n) {
    // The header and the first body bytes in the window, or a new window from the header on.
    const size_t wanted = kChunkHeaderBytes + kBodyBytesRead;
    if (!window.Holds(at - windowAt, std::min<uint64_t>(wanted, source.Size() - at))) {
      if (windowsLeft-- == 0) break;
      window = source.Read(at, kWindowBytes, buffer);
      windowAt = at;
    }
    const size_t local = static_cast<size_t>(at - windowAt);
    if (!IsChunkId(window, local)) break;
    const uint32_t id = window.Le32(local);
    const uint32_t size32 = window.Le32(local + 4);
    const ByteView body = window.Sub(local + kChunkHeaderBytes, std::min<size_t>(size32, kBodyBytesRead));
    uint64_t size = size32;
    if ((id == kList || id == kBext) && window.Holds(local + kChunkHeaderBytes, size32))
      ReadTagChunk(id, window.Sub(local + kChunkHeaderBytes, size32), list);
    if (id == kDs64 && is64) {
      chunks.ds64RiffSize = body.Le64(0);
      chunks.ds64DataSize = body.Le64(8);
      chunks.ds64Samples = body.Le64(16);
    } else if (id == kFmt && chunks.fmt.empty()) {
      chunks.fmt.assign(body.data(), body.data() + body.size());
    } else if (id == kFact && body.Holds(0, 4)) {
      chunks.factSamples = body.Le32(0);
    } else if (id == kData && !chunks.sawData) {
      if (is64 && size32 == kSizeInDs64) size = chunks.ds64DataSize;
      chunks.sawData = true;
      chunks.dataAt = at + kChunkHeaderBytes;
      chunks.dataSize = size;
      if (!chunks.fmt.empty()) break;
    }
    // A chunk is passed over with one jump, never read, however large it says it is.
    at += kChunkHeaderBytes + size + (size & 1);
  }
  return chunks;
}

// The registered tag a WAVE_FORMAT_EXTENSIBLE sub-format stands for; the extensible tag itself for
// a sub-format outside the registered range (Ambisonics, vendor GUIDs).
uint16_t ExtensibleTag(ByteView fmt) {
  if (!fmt.Holds(kSubFormatAt, 16) || fmt.Le16(16) < kExtensibleFmtBytes - 18) return kTagExtensible;
  for (size_t i = 2; i < 16; ++i)
    if (fmt.U8(kSubFormatAt + i) != kSubFormatBase[i]) return kTagExtensible;
  return fmt.Le16(kSubFormatAt);
}

// Codings whose every block holds one sample per channel: the sample count follows from the size.
bool IsLinear(uint16_t tag) { return tag == kTagPcm || tag == kTagFloat || tag == kTagAlaw || tag == kTagMulaw; }

// The usual name of a speaker mask of WAVE_FORMAT_EXTENSIBLE; "" for others.
const char* LayoutOfMask(uint32_t mask) {
  static constexpr struct {
    uint32_t mask;
    const char* name;
  } kLayouts[] = {{0x4, "mono"},   {0x3, "stereo"},    {0xB, "2.1"},  {0x7, "3.0"},  {0x33, "quad"}, {0x603, "quad(side)"},
                  {0x37, "5.0"},   {0x607, "5.0(side)"}, {0x3F, "5.1"}, {0x60F, "5.1(side)"}, {0x63F, "7.1"}};
  for (const auto& l : kLayouts)
    if (l.mask == mask) return l.name;
  return "";
}

// The audio stream of the list: its coding by name, bits per sample and, from an extensible format,
// the speaker layout.
void ListStream(ByteView fmt, uint16_t tag, StreamList& list) {
  MediaStream& stream = list.AddStream(MediaKind::Audio);
  const bool extensible = fmt.Le16(0) == kTagExtensible && fmt.Holds(kSubFormatAt, 16);
  const uint16_t bits = extensible && fmt.Le16(18) != 0 ? fmt.Le16(18) : fmt.Le16(14);
  stream.codec = AudioCodecOfTag(tag, fmt.Le16(14));
  if (IsLinear(tag) && bits <= UINT8_MAX) stream.bitDepth = static_cast<uint8_t>(bits);
  if (extensible) stream.channelLayout = LayoutOfMask(fmt.Le32(20));
}

uint32_t Clamp32(uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, 0xFFFFFFFF)); }

}  // namespace

bool IsWavHead(ByteView head) {
  return (head.Equals(0, "RIFF") || Is64BitForm(head)) && head.Equals(8, "WAVE");
}

ReadResult GetWavInfo(ReaderContext& context, MovieInfo& info) {
  MediaSource& source = context.source;
  const ByteView head = source.Head();
  if (head.size() == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotOpenFile);
  if (!IsWavHead(head)) return ReadResult::Fail(ReadFailure::kNotThisFormat, TextId::kHeadersIncomplete);
  const bool is64 = Is64BitForm(head);

  const WavChunks chunks = WalkChunks(source, is64, context.streams);
  TraceRead(context, "%s; fmt chunk of %zu bytes", is64 ? "64-bit form" : "RIFF form", chunks.fmt.size());
  const uint32_t riffSize = head.Le32(4);
  info.calcSize = Clamp32((is64 && riffSize == kSizeInDs64 ? chunks.ds64RiffSize : riffSize) + 8);
  const ByteView fmt(chunks.fmt);
  if (!fmt.Holds(0, 16)) return ReadResult::Fail(ReadFailure::kHeadersIncomplete, TextId::kHeadersIncomplete);

  info.audioCount = 1;
  AudioStreamInfo& audio = info.audio[0];
  const uint16_t tag = fmt.Le16(0) == kTagExtensible ? ExtensibleTag(fmt) : fmt.Le16(0);
  audio.formatTag = tag;
  audio.channels = fmt.Le16(2);
  audio.sampleRate = fmt.Le32(4);
  audio.byteRate = fmt.Le32(8);
  const uint16_t blockAlign = fmt.Le16(12);
  ListStream(fmt, tag, context.streams);
  if (!chunks.sawData) return {};  // the coding is known, the length is not

  // The samples the file holds: a stated size of 0 (a stream written without seeking back) or one
  // past the end of the file (a cut file) counts the bytes that are there.
  const uint64_t present = source.Size() > chunks.dataAt ? source.Size() - chunks.dataAt : 0;
  const uint64_t dataSize = chunks.dataSize == 0 ? present : std::min(chunks.dataSize, present);
  info.headerSize = Clamp32(chunks.dataAt);
  audio.size = Clamp32(dataSize);

  uint64_t samples = 0;
  if (IsLinear(tag) && blockAlign != 0) {
    samples = dataSize / blockAlign;
  } else if (is64 && chunks.factSamples == kSizeInDs64) {
    samples = chunks.ds64Samples;
  } else {
    samples = chunks.factSamples;
  }
  audio.sampleCount = Clamp32(samples);
  // Rounded to the nearest second, as the other readers round play times.
  uint64_t seconds = 0;
  if (samples != 0 && audio.sampleRate != 0) {
    seconds = (samples + audio.sampleRate / 2) / audio.sampleRate;
  } else if (audio.byteRate != 0) {
    seconds = (dataSize + audio.byteRate / 2) / audio.byteRate;
  }
  info.duration = audio.duration = Clamp32(seconds);
  if (samples != 0 && audio.sampleRate != 0) {
    info.durationMilli = (samples * 1000 + audio.sampleRate / 2) / audio.sampleRate;
  } else if (audio.byteRate != 0) {
    info.durationMilli = (dataSize * 1000 + audio.byteRate / 2) / audio.byteRate;
  }
  return {};
}

}  // namespace mv
