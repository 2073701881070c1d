#include "readers/DvReader.h"

#include <algorithm>
#include <array>

#include "text/TextField.h"

namespace mv {
namespace {

// A DIF block: three ID bytes, then 77 bytes of payload. The top three bits of the first ID byte are
// the section type. A DIF sequence holds 150 blocks: one header, two subcode, three VAUX, then nine
// audio blocks among 135 video blocks. A frame is 10 sequences (525 lines, 60 fields) or 12 (625
// lines, 50 fields) per channel.
constexpr size_t kBlockBytes = 80;
constexpr size_t kSequenceBytes = 150 * kBlockBytes;
constexpr uint8_t kHeaderSection = 0;
constexpr uint8_t kVauxSection = 2;
constexpr uint8_t kAudioSection = 3;
// Packs are five bytes: the pack id and four bytes PC1..PC4; a VAUX block carries fifteen, an audio
// block one in front of its samples.
constexpr size_t kPackBytes = 5;
constexpr size_t kVauxPacks = 15;
constexpr uint8_t kAudioSourcePack = 0x50;
constexpr uint8_t kVideoSourcePack = 0x60;
constexpr uint8_t kVideoControlPack = 0x61;
// The packs are found in the first sequences of the first frame; two sequences hold them all.
constexpr size_t kPackSearchBytes = 2 * kSequenceBytes;

// The video source pack's STYPE: how many channels a frame has and the coding they carry.
struct Coding {
  uint8_t stype;
  uint8_t channels;
  uint32_t videoMbits;  // the coding's nominal video rate, Mbit/s
  const char* fourCC;  // with APT 0 (consumer DV); APT 1 (DVCPRO) of a one-channel coding is "dv25"
  int32_t width60, height60, width50, height50;
  uint32_t rateMilli60, rateMilli50;
  bool wide;  // always 16:9
};
constexpr std::array<Coding, 4> kCodings = {{
    {0x00, 1, 25, "dvsd", 720, 480, 720, 576, 29970, 25000, false},
    {0x04, 2, 50, "dv50", 720, 480, 720, 576, 29970, 25000, false},
    {0x14, 4, 100, "dvh1", 1280, 1080, 1440, 1080, 29970, 25000, true},  // 1080 interlaced lines
    {0x18, 2, 100, "dvh1", 960, 720, 960, 720, 59940, 50000, true},      // 720 progressive lines
}};

uint8_t SectionOf(ByteView block) { return block.U8(0) >> 5; }

struct Packs {
  ByteView videoSource, videoControl, audioSource;
};

// The first pack of each kind in the VAUX and audio blocks of the bytes given.
Packs FindPacks(ByteView bytes) {
  Packs packs;
  auto keep = [](ByteView& slot, ByteView pack, uint8_t id) {
    if (slot.size() == 0 && pack.size() == kPackBytes && pack.U8(0) == id) slot = pack;
  };
  for (size_t at = 0; bytes.Holds(at, kBlockBytes); at += kBlockBytes) {
    const ByteView block = bytes.Sub(at, kBlockBytes);
    if (SectionOf(block) == kVauxSection) {
      for (size_t k = 0; k < kVauxPacks; ++k) {
        const ByteView pack = block.Sub(3 + k * kPackBytes, kPackBytes);
        keep(packs.videoSource, pack, kVideoSourcePack);
        keep(packs.videoControl, pack, kVideoControlPack);
      }
    } else if (SectionOf(block) == kAudioSection) {
      keep(packs.audioSource, block.Sub(3, kPackBytes), kAudioSourcePack);
    }
  }
  return packs;
}

const Coding* CodingOf(uint8_t stype) {
  for (const Coding& c : kCodings)
    if (c.stype == stype) return &c;
  return nullptr;
}

// The display select mode of the video control pack (PC2, low bits): 2 is 16:9 letterboxed, 7 is
// full-frame 16:9 in consumer DV; every other mode is 4:3.
bool IsWide(const Packs& packs, uint8_t apt) {
  if (packs.videoControl.size() == 0) return false;
  const uint8_t display = packs.videoControl.U8(2) & 0x07;
  return display == 2 || (apt == 0 && display == 7);
}

// The audio source pack: PC3 STYPE tells how many stereo pairs the frame carries, PC4 the sampling
// frequency (48, 44.1 or 32 kHz) and the quantisation (16 bits linear, 12 bits non-linear, 20 bits).
// Every pair becomes one stream of two channels.
void ReadAudio(ByteView pack, uint32_t seconds, MovieInfo& info) {
  if (pack.size() == 0) return;
  static constexpr std::array<uint32_t, 3> kRates = {48000, 44100, 32000};
  static constexpr std::array<uint32_t, 3> kBits = {16, 12, 20};
  static constexpr std::array<uint16_t, 4> kPairs = {1, 0, 2, 4};
  const uint8_t frequency = (pack.U8(4) >> 3) & 0x07;
  const uint8_t quantisation = pack.U8(4) & 0x07;
  const uint8_t stype = pack.U8(3) & 0x1F;
  if (frequency >= kRates.size() || quantisation >= kBits.size() || stype >= kPairs.size()) return;
  uint16_t pairs = kPairs[stype];
  // Four channels of 12 bits at 32 kHz fit where two of 16 bits at 48 kHz would.
  if (pairs == 1 && quantisation == 1 && frequency == 2) pairs = 2;
  info.audioCount = pairs;
  for (uint16_t i = 0; i < std::min<uint16_t>(pairs, 3); ++i) {
    AudioStreamInfo& slot = info.audio[i];
    slot.formatTag = 0x0001;
    slot.channels = 2;
    slot.sampleRate = kRates[frequency];
    slot.byteRate = slot.sampleRate * slot.channels * kBits[quantisation] / 8;
    slot.duration = seconds;
  }
}

}  // namespace

ReadResult GetDvInfo(ReaderContext& context, MovieInfo& info) {
  const ByteView head = context.source.Head();
  // The header block: DSF (PC0 bit 7) chooses 625/50 over 525/60, APT (PC1, low bits) DVCPRO's
  // track layout over consumer DV's.
  if (!head.Holds(0, kBlockBytes) || SectionOf(head) != kHeaderSection) return ReadResult::Fail(ReadFailure::kNotThisFormat, TextId::kCannotReadHeader);
  const bool fifty = (head.U8(3) & 0x80) != 0;
  const uint8_t apt = head.U8(4) & 0x07;
  const Packs packs = FindPacks(head.Sub(0, std::min(head.size(), kPackSearchBytes)));

  // Without a video source pack the stream is taken as the common coding, one 25 Mbit/s channel.
  const Coding* coding = CodingOf(packs.videoSource.size() ? packs.videoSource.U8(3) & 0x1F : 0);
  if (!coding) return ReadResult::Fail(ReadFailure::kUnsupported, TextId::kCannotReadHeader);
  SetText(info.videoFourCC, coding->channels == 1 && apt == 1 ? "dv25" : coding->fourCC);
  info.width = fifty ? coding->width50 : coding->width60;
  info.height = fifty ? coding->height50 : coding->height60;
  info.frameRateMilli = fifty ? coding->rateMilli50 : coding->rateMilli60;
  info.aspectRatio100 = coding->wide || IsWide(packs, apt) ? 178 : 133;
  info.videoByteRate = coding->videoMbits * 1'000'000 / 8;

  const uint64_t frameBytes = uint64_t{fifty ? 12u : 10u} * kSequenceBytes * coding->channels;
  const uint64_t frames = context.source.Size() / frameBytes;
  info.frameCount = static_cast<uint32_t>(std::min<uint64_t>(frames, UINT32_MAX));
  const uint32_t seconds = static_cast<uint32_t>(std::min<uint64_t>(frames * 1000 / info.frameRateMilli, UINT32_MAX));
  info.videoDuration = seconds;
  info.duration = seconds;
  ReadAudio(packs.audioSource, seconds, info);
  return {};
}

}  // namespace mv
