#include "readers/TsReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "readers/Ac3Header.h"
#include "readers/AdtsHeader.h"
#include "readers/AudioFrame.h"
#include "readers/FrameStream.h"
#include "readers/DtsHeader.h"
#include "readers/LatmConfig.h"
#include "readers/MpegAudioHeader.h"
#include "readers/AvcSps.h"
#include "core/CodecShortNames.h"
#include "readers/MpegTables.h"
#include "text/TextField.h"

namespace mv {
namespace {

constexpr uint8_t kSync = 0x47;
constexpr size_t kTsPacket = 188;
constexpr size_t kM2tsPacket = 192;  // a 4-byte time code, then a transport packet
// The first bytes of each stream kept from the head window: enough for a sequence header or an
// SPS and a few audio frames.
constexpr size_t kStreamBytes = 16 * 1024;
constexpr size_t kMaxStreams = 32;
constexpr size_t kMaxPrograms = 16;
constexpr uint64_t kClock = 90'000;  // PCR base and PTS ticks per second
constexpr uint64_t kTimestampWrap = uint64_t{1} << 33;

// Stream types of the PMT.
enum StreamType : uint8_t {
  kMpeg1Video = 0x01, kMpeg2Video = 0x02, kMpeg1Audio = 0x03, kMpeg2Audio = 0x04, kPrivateData = 0x06,
  kAdtsAudio = 0x0F, kMpeg4Video = 0x10, kLatmAudio = 0x11, kAvcVideo = 0x1B, kHevcVideo = 0x24,
  kLpcmAudio = 0x80, kAc3Audio = 0x81, kDtsAudio = 0x82, kTrueHdAudio = 0x83, kEac3BluRay = 0x84,
  kDtsHdAudio = 0x85, kDtsHdMaster = 0x86, kEac3Audio = 0x87, kVc1Video = 0xEA,
};
// Descriptor tags that name the coding of private-data streams.
constexpr uint8_t kRegistrationDescriptor = 0x05, kAc3Descriptor = 0x6A, kEac3Descriptor = 0x7A, kDtsDescriptor = 0x7B,
                  kExtensionDescriptor = 0x7F;
constexpr uint8_t kTeletextDescriptor = 0x56, kSubtitlingDescriptor = 0x59, kVbiTeletextDescriptor = 0x46;
constexpr uint8_t kLanguageDescriptor = 0x0A;
constexpr uint8_t kPgsSubtitles = 0x90;  // Blu-ray presentation graphics
// Elementary streams listed from the program maps, whatever their coding: every program's streams
// in PMT order, each PID once.
constexpr size_t kMaxListed = 64;
// Languages kept from one stream's descriptors (a subtitling descriptor may name one per page).
constexpr size_t kMaxLanguages = 8;
constexpr uint8_t kOpusExtension = 0x80;  // the extension descriptor's tag for Opus' channel configuration
constexpr uint16_t kOpusTag = 0x704F;
constexpr uint32_t kOpusRate = 48000;

// Private stands for private data that no descriptor names (M2TS from some muxers carry AAC so): its
// bytes tell whether it is audio, and which.
enum class Coding { None, Mpeg1Video, Mpeg2Video, Mpeg4Video, Avc, Hevc, Vc1, MpegAudio, Adts, Latm, Ac3, Eac3, Dts, Lpcm, TrueHd, Opus, Private };

bool IsVideo(Coding c) { return c >= Coding::Mpeg1Video && c <= Coding::Vc1; }

struct Stream {
  uint16_t pid;
  Coding coding;
  uint16_t opusChannels = 0;   // from the Opus extension descriptor
  std::vector<uint8_t> bytes;  // the first payload bytes of its PES packets (in the tail when the head has none)
  bool fromTail = false;       // the head held none of its payload: its bytes are taken from the tail
  std::optional<uint64_t> firstPts, previousDts;
  uint64_t frameTicks = 0;     // the first positive DTS step between PES packets
};

// An elementary stream as a program map lists it.
struct ListedStream {
  uint16_t pid = 0;
  uint8_t type = 0;
  Coding coding = Coding::None;
  MediaKind kind = MediaKind::Data;
  const char* codec = "";  // for the streams the coding does not name: subtitles, teletext
  std::string language;    // the descriptors' ISO 639-2 codes, joined by commas
};

struct Layout {
  size_t packet = kTsPacket;
  size_t prefix = 0;  // bytes before the sync byte
};

bool SyncedAt(ByteView bytes, size_t at, const Layout& l) {
  return bytes.U8(at + l.prefix) == kSync && bytes.U8(at + l.prefix + l.packet) == kSync &&
         bytes.U8(at + l.prefix + 2 * l.packet) == kSync;
}

// The next offset from at where three packets in a row start with the sync byte.
std::optional<size_t> Resync(ByteView bytes, size_t at, const Layout& l) {
  for (; bytes.Holds(at, 3 * l.packet); ++at)
    if (SyncedAt(bytes, at, l)) return at;
  return std::nullopt;
}

Coding CodingOf(uint8_t type, ByteView descriptors) {
  switch (type) {
    case kMpeg1Video: return Coding::Mpeg1Video;
    case kMpeg2Video: return Coding::Mpeg2Video;
    case kMpeg4Video: return Coding::Mpeg4Video;
    case kAvcVideo: return Coding::Avc;
    case kHevcVideo: return Coding::Hevc;
    case kVc1Video: return Coding::Vc1;
    case kMpeg1Audio: case kMpeg2Audio: return Coding::MpegAudio;
    case kAdtsAudio: return Coding::Adts;
    case kLatmAudio: return Coding::Latm;
    case kAc3Audio: return Coding::Ac3;
    case kEac3Audio: case kEac3BluRay: return Coding::Eac3;
    case kDtsAudio: case kDtsHdAudio: case kDtsHdMaster: return Coding::Dts;
    case kLpcmAudio: return Coding::Lpcm;
    case kTrueHdAudio: return Coding::TrueHd;
    default: break;
  }
  for (size_t at = 0; descriptors.Holds(at, 2); at += 2 + descriptors.U8(at + 1)) {
    const uint8_t tag = descriptors.U8(at);
    if (tag == kRegistrationDescriptor && descriptors.Equals(at + 2, "Opus")) return Coding::Opus;
    if (tag == kTeletextDescriptor || tag == kSubtitlingDescriptor || tag == kVbiTeletextDescriptor) return Coding::None;
    if (tag == kAc3Descriptor) return Coding::Ac3;
    if (tag == kEac3Descriptor) return Coding::Eac3;
    if (tag == kDtsDescriptor) return Coding::Dts;
    if (tag == kRegistrationDescriptor) {
      if (descriptors.Equals(at + 2, "AC-3")) return Coding::Ac3;
      if (descriptors.Equals(at + 2, "EAC3")) return Coding::Eac3;
      if (descriptors.Equals(at + 2, "DTS")) return Coding::Dts;
      if (descriptors.Equals(at + 2, "HEVC")) return Coding::Hevc;
    }
  }
  return type == kPrivateData ? Coding::Private : Coding::None;
}

// Opus' channel configuration code in its extension descriptor: 0 is dual mono, 1 to 8 channels as
// many, 0x81 to 0x88 as many with the mapping family 255; 0 when absent or another code.
uint16_t OpusChannels(ByteView descriptors) {
  for (size_t at = 0; descriptors.Holds(at, 2); at += 2 + descriptors.U8(at + 1)) {
    if (descriptors.U8(at) != kExtensionDescriptor || descriptors.U8(at + 1) < 2 || descriptors.U8(at + 2) != kOpusExtension)
      continue;
    const uint8_t code = descriptors.U8(at + 3);
    if (code == 0) return 2;
    if (code <= 8) return code;
    if (code >= 0x81 && code <= 0x88) return code & 0x0F;
    return 0;
  }
  return 0;
}

// Appends the three-letter code at at to list (comma separated), unless it is not printable.
void AddLanguage(ByteView descriptors, size_t at, std::string& list, size_t& count) {
  const std::string_view code = descriptors.Text(at, 3);
  if (code.size() != 3 || count >= kMaxLanguages) return;
  for (char c : code)
    if (c < 0x20 || c > 0x7E) return;
  if (!list.empty()) list += ',';
  list += code;
  ++count;
}

// The kind, subtitle coding and language the descriptors of a stream give: the ISO 639 language
// descriptor (a code and an audio type per entry), and the subtitling and teletext descriptors (a
// code per page). Each entry is read only where the descriptor holds it whole.
void DescribeListed(ByteView descriptors, ListedStream& listed) {
  size_t languages = 0;
  for (size_t at = 0; descriptors.Holds(at, 2); at += 2 + descriptors.U8(at + 1)) {
    const uint8_t tag = descriptors.U8(at);
    const ByteView body = descriptors.Sub(at + 2, descriptors.U8(at + 1));  // empty when cut short
    size_t entryBytes = 0;
    if (tag == kLanguageDescriptor) {
      entryBytes = 4;
    } else if (tag == kSubtitlingDescriptor) {
      entryBytes = 8;
      listed.kind = MediaKind::Subtitle;
      listed.codec = "dvb_subtitle";
    } else if (tag == kTeletextDescriptor || tag == kVbiTeletextDescriptor) {
      entryBytes = 5;
      listed.kind = MediaKind::Subtitle;
      listed.codec = "dvb_teletext";
    } else {
      continue;
    }
    for (size_t entry = 0; body.Holds(entry, entryBytes); entry += entryBytes) AddLanguage(body, entry, listed.language, languages);
  }
}

// A PSI section's body from a packet payload that starts one (pointer field first); empty when the
// section does not fit in the packet (the tables of one program do).
ByteView SectionIn(ByteView payload, uint8_t tableId) {
  const size_t at = 1 + payload.U8(0);
  if (payload.U8(at) != tableId) return {};
  const size_t length = payload.Be16(at + 1) & 0x0FFF;
  if (length < 9 || !payload.Holds(at + 3, length)) return {};
  return payload.Sub(at + 3, length - 4);  // without the CRC
}

// A 33-bit time stamp of a PES header at offset.
uint64_t PesTimestamp(ByteView b, size_t at) {
  return (uint64_t(b.U8(at) >> 1 & 0x07) << 30) | (uint64_t(b.Be16(at + 1) >> 1) << 15) | (b.Be16(at + 3) >> 1);
}

class TransportWalk {
 public:
  // Walks the packets of a window; found PCRs and PTSs update the first or last ones.
  void Walk(ByteView window, const Layout& layout, bool head) {
    size_t at = 0;
    if (auto start = Resync(window, 0, layout)) at = *start;
    else return;
    while (window.Holds(at + layout.prefix, kTsPacket)) {
      const ByteView packet = window.Sub(at + layout.prefix, kTsPacket);
      if (packet.U8(0) != kSync) {
        auto next = Resync(window, at + 1, layout);
        if (!next) return;
        at = *next;
        continue;
      }
      Packet(packet, head);
      at += layout.packet;
    }
  }

  bool HavePmt() const { return !pmtsRead_.empty(); }
  // After the head's walk: the streams whose payload the head did not hold take theirs from the tail.
  void TakeTailBytes() {
    for (Stream& s : streams_) s.fromTail = s.bytes.empty();
  }
  std::vector<Stream>& Streams() { return streams_; }
  const std::vector<ListedStream>& Listed() const { return listed_; }
  const Stream* Find(uint16_t pid) const {  // null when the PID carries no stream of a known coding
    for (const Stream& s : streams_)
      if (s.pid == pid) return &s;
    return nullptr;
  }
  std::optional<uint64_t> firstPcr, lastPcr;
  std::optional<uint64_t> lastPts;  // of the PTS stream, in the tail

 private:
  Stream* StreamOf(uint16_t pid) { return const_cast<Stream*>(Find(pid)); }

  void Packet(ByteView packet, bool head) {
    const uint16_t pid = packet.Be16(1) & 0x1FFF;
    const bool unitStart = packet.U8(1) & 0x40;
    const uint8_t control = packet.U8(3) >> 4 & 0x03;
    size_t payloadAt = 4;
    if (control & 0x02) {
      const uint8_t adaptationLength = packet.U8(4);
      if (adaptationLength > 0 && (packet.U8(5) & 0x10) && (!pcrPid_ || pid == *pcrPid_)) {
        const uint64_t pcr = (uint64_t{packet.Be32(6)} << 1) | (packet.U8(10) >> 7);
        if (head && !firstPcr) firstPcr = pcr;
        if (!head) lastPcr = pcr;
      }
      payloadAt = 5 + adaptationLength;
    }
    if (!(control & 0x01) || payloadAt >= kTsPacket) return;
    const ByteView payload = packet.From(payloadAt);

    if (pid == 0 && unitStart && head && pmtPids_.empty()) ReadPat(payload);
    else if (Stream* s = StreamOf(pid)) ReadPes(*s, payload, unitStart, head);
    else if (unitStart && head && IsUnreadPmt(pid)) ReadPmt(pid, payload);
  }

  // Every program's PMT PID: the streams of all programs count.
  void ReadPat(ByteView payload) {
    const ByteView section = SectionIn(payload, 0x00);
    for (size_t at = 5; section.Holds(at, 4) && pmtPids_.size() < kMaxPrograms; at += 4) {
      if (section.Be16(at) == 0) continue;  // the network PID
      const uint16_t pid = section.Be16(at + 2) & 0x1FFF;
      if (std::find(pmtPids_.begin(), pmtPids_.end(), pid) == pmtPids_.end()) pmtPids_.push_back(pid);
    }
  }

  bool IsUnreadPmt(uint16_t pid) const {
    return std::find(pmtPids_.begin(), pmtPids_.end(), pid) != pmtPids_.end() &&
           std::find(pmtsRead_.begin(), pmtsRead_.end(), pid) == pmtsRead_.end();
  }

  // The first program read gives the clock (PCR PID) the play time is measured on.
  void ReadPmt(uint16_t pmtPid, ByteView payload) {
    const ByteView section = SectionIn(payload, 0x02);
    if (section.size() == 0) return;
    const bool first = pmtsRead_.empty();
    pmtsRead_.push_back(pmtPid);
    if (first) {
      pcrPid_ = section.Be16(5) & 0x1FFF;
      if (*pcrPid_ == 0x1FFF) pcrPid_.reset();
    }
    size_t at = 9 + (section.Be16(7) & 0x0FFF);
    while (section.Holds(at, 5) && streams_.size() < kMaxStreams) {
      const uint8_t type = section.U8(at);
      const uint16_t pid = section.Be16(at + 1) & 0x1FFF;
      const size_t infoLength = section.Be16(at + 3) & 0x0FFF;
      const ByteView descriptors = section.Sub(at + 5, infoLength);
      const Coding coding = CodingOf(type, descriptors);
      if (coding != Coding::None && !StreamOf(pid))
        streams_.push_back({.pid = pid, .coding = coding, .opusChannels = coding == Coding::Opus ? OpusChannels(descriptors) : uint16_t{0}});
      List(type, pid, coding, descriptors);
      at += 5 + infoLength;
    }
  }

  // Lists a stream of a program map (the first time its PID comes) with what its type and its
  // descriptors say.
  void List(uint8_t type, uint16_t pid, Coding coding, ByteView descriptors) {
    if (listed_.size() >= kMaxListed ||
        std::any_of(listed_.begin(), listed_.end(), [pid](const ListedStream& l) { return l.pid == pid; }))
      return;
    ListedStream& listed = listed_.emplace_back();
    listed.pid = pid;
    listed.type = type;
    listed.coding = coding;
    DescribeListed(descriptors, listed);
    if (IsVideo(coding)) {
      listed.kind = MediaKind::Video;
    } else if (coding != Coding::None) {
      listed.kind = MediaKind::Audio;  // private data: decided by its frames
    } else if (type == kPgsSubtitles) {
      listed.kind = MediaKind::Subtitle;
      listed.codec = "hdmv_pgs_subtitle";
    }
  }

  void ReadPes(Stream& s, ByteView payload, bool unitStart, bool head) {
    if (unitStart) {
      if (payload.Be24(0) != 0x000001) return;
      const uint8_t flags = payload.U8(7) >> 6;
      if (flags & 0x02) {
        const uint64_t pts = PesTimestamp(payload, 9);
        const uint64_t dts = flags == 0x03 ? PesTimestamp(payload, 14) : pts;
        if (head) {
          if (!s.firstPts) s.firstPts = pts;
          if (s.previousDts && s.frameTicks == 0 && dts > *s.previousDts) s.frameTicks = dts - *s.previousDts;
          s.previousDts = dts;
        } else if (&s == &streams_.front()) {
          lastPts = pts;
        }
      }
      payload = payload.From(9 + payload.U8(8));
    }
    if (!(head || s.fromTail) || s.bytes.size() >= kStreamBytes || (s.bytes.empty() && !unitStart)) return;
    const size_t n = std::min(payload.size(), kStreamBytes - s.bytes.size());
    s.bytes.insert(s.bytes.end(), payload.data(), payload.data() + n);
  }

  std::vector<uint16_t> pmtPids_, pmtsRead_;
  std::optional<uint16_t> pcrPid_;
  std::vector<Stream> streams_;
  std::vector<ListedStream> listed_;
};

// The NAL unit after each Annex B start code, until the next one.
template <typename Visit>
void ForEachNal(ByteView bytes, Visit&& visit) {
  size_t at = 0;
  auto nextStart = [&](size_t from) {
    for (size_t i = from; bytes.Holds(i, 3); ++i)
      if (bytes.Be24(i) == 0x000001) return i;
    return bytes.size();
  };
  at = nextStart(0);
  while (at < bytes.size()) {
    const size_t end = nextStart(at + 3);
    if (visit(bytes.Sub(at + 3, end - at - 3))) return;
    at = end;
  }
}

void FillVideo(const Stream& s, MovieInfo& info) {
  const ByteView bytes(s.bytes);
  switch (s.coding) {
    case Coding::Mpeg1Video:
    case Coding::Mpeg2Video: {
      SetText(info.videoFourCC, s.coding == Coding::Mpeg1Video ? "MPG1" : "MPG2");
      for (size_t at = 0; bytes.Holds(at, 8); ++at) {
        if (bytes.Be32(at) != 0x000001B3) continue;
        const uint32_t size = bytes.Be24(at + 4);
        info.width = static_cast<int32_t>(size >> 12);
        info.height = static_cast<int32_t>(size & 0xFFF);
        info.aspectRatio100 = MpegAspectRatio100(bytes.U8(at + 7) >> 4);
        info.frameRateMilli = MpegFrameRateMilli(bytes.U8(at + 7) & 0x0F);
        break;
      }
      break;
    }
    case Coding::Avc:
    case Coding::Hevc: {
      const bool avc = s.coding == Coding::Avc;
      SetText(info.videoFourCC, avc ? "H264" : "HEVC");
      SpsPicture picture;
      ForEachNal(bytes, [&](ByteView nal) { return avc ? ParseAvcSps(nal, picture) : ParseHevcSps(nal, picture); });
      info.width = static_cast<int32_t>(picture.width);
      info.height = static_cast<int32_t>(picture.height);
      info.frameRateMilli = picture.frameRateMilli;
      if (picture.sarWidth != 0 && picture.sarHeight != 0 && picture.height != 0)
        info.aspectRatio100 = static_cast<uint16_t>(std::min<uint64_t>(
            uint64_t{picture.width} * picture.sarWidth * 100 / (uint64_t{picture.height} * picture.sarHeight), UINT16_MAX));
      break;
    }
    case Coding::Mpeg4Video: SetText(info.videoFourCC, "FMP4"); break;
    case Coding::Vc1: SetText(info.videoFourCC, "WVC1"); break;
    default: break;
  }
  // Without a rate in the headers: one frame per PES packet, as muxers write video.
  if (info.frameRateMilli == 0 && s.frameTicks != 0)
    info.frameRateMilli = static_cast<uint32_t>((kClock * 1000 + s.frameTicks / 2) / s.frameTicks);
}

// The format tag of a coding, for a stream whose first frame header is not in the head window.
uint16_t TagOf(Coding c) {
  switch (c) {
    case Coding::MpegAudio: return 0x0050;
    case Coding::Adts: case Coding::Latm: return 0x00FF;
    case Coding::Ac3: return 0x2000;
    case Coding::Eac3: return 0xEAC3;
    case Coding::Dts: return 0x2001;
    case Coding::Lpcm: return 0x0001;
    default: return 0;  // TrueHD has no format tag
  }
}

// The first frame header in the bytes that a header where the frame ends confirms (the kept bytes
// may begin inside a frame, whose data can hold a sync pattern); failing that, as when a single
// frame is kept, the first header the parser accepts. False when there is none.
bool FindFrame(ByteView bytes, AudioFrameParser parse, AudioFrame& frame) {
  size_t offset = 0;
  if (FindConfirmedFrame(bytes, {.parse = parse, .confirmations = 1, .searchBytes = bytes.size()}, offset, frame))
    return true;
  for (size_t at = 0; at < bytes.size(); ++at)
    if (parse(bytes.From(at), frame)) return true;
  return false;
}

// The audio coding of private data that no descriptor names: the frames its bytes hold, one
// confirmed by the next; the frame is the first. Nothing (not audio) when no coding's frames follow
// one another (subtitles, teletext, data).
std::optional<AudioFrame> PrivateAudio(ByteView bytes) {
  for (const AudioFrameParser parse : {&ParseAdtsFrame, &ParseAc3Frame, &ParseDtsFrame, &ParseMpegAudioFrame}) {
    AudioFrame frame;
    size_t offset = 0;
    if (FindConfirmedFrame(bytes, {.parse = parse, .confirmations = 1, .searchBytes = bytes.size()}, offset, frame)) return frame;
  }
  return std::nullopt;
}

void FillAudio(const Stream& s, AudioStreamInfo& audio) {
  const ByteView bytes(s.bytes);
  AudioFrame frame;
  switch (s.coding) {
    case Coding::MpegAudio: FindFrame(bytes, &ParseMpegAudioFrame, frame); break;
    case Coding::Adts: FindFrame(bytes, &ParseAdtsFrame, frame); break;
    case Coding::Ac3: case Coding::Eac3: FindFrame(bytes, &ParseAc3Frame, frame); break;
    case Coding::Dts: FindFrame(bytes, &ParseDtsFrame, frame); break;
    case Coding::Private: frame = PrivateAudio(bytes).value_or(AudioFrame{}); break;
    case Coding::Latm: {
      const AacConfig config = FindLoasConfig(bytes);
      frame.sampleRate = config.sampleRate;
      frame.channels = config.channels;
      break;
    }
    case Coding::Opus:
      frame.formatTag = kOpusTag;
      frame.sampleRate = kOpusRate;
      frame.channels = s.opusChannels;
      break;
    default: break;
  }
  audio.formatTag = frame.formatTag != 0 ? frame.formatTag : TagOf(s.coding);
  audio.channels = frame.channels;
  audio.sampleRate = frame.sampleRate;
  audio.byteRate = frame.bitRate / 8;
}

// The short name of an audio stream's coding: by its first frame's format tag, or by the coding
// where the tag does not tell.
const char* AudioCodecOf(Coding c, uint16_t formatTag) {
  switch (c) {
    case Coding::Latm: return "aac_latm";
    case Coding::Lpcm: return "pcm_bluray";
    case Coding::TrueHd: return "truehd";
    default: return AudioCodecOfTag(formatTag);
  }
}

// Every stream the program maps list, in their order, with what the kept bytes of each tell.
void ListStreams(const TransportWalk& walk, StreamList& list) {
  for (const ListedStream& l : walk.Listed()) {
    const Stream* s = walk.Find(l.pid);
    MediaKind kind = l.kind;
    // Private data whose bytes hold no audio frames: data, as the record does not count it as audio.
    if (s && s->coding == Coding::Private && !PrivateAudio(ByteView(s->bytes))) kind = MediaKind::Data;
    MediaStream& m = list.AddStream(kind);
    m.id = l.pid;
    char tag[8];
    std::snprintf(tag, sizeof tag, "0x%02x", l.type);
    m.codecTag = tag;
    m.codec = l.codec;
    m.language = l.language;
    if (!s) continue;
    if (kind == MediaKind::Video) {
      MovieInfo video{};
      FillVideo(*s, video);
      std::memcpy(m.fourCC, video.videoFourCC, sizeof m.fourCC);
      m.codec = VideoCodecOfFourCC(video.videoFourCC);
      m.width = video.width;
      m.height = video.height;
      m.frameRateMilli = video.frameRateMilli;
      if (video.aspectRatio100 != 0) {
        m.displayAspectNum = video.aspectRatio100;
        m.displayAspectDen = 100;
      }
    } else if (kind == MediaKind::Audio) {
      AudioStreamInfo audio{};
      FillAudio(*s, audio);
      m.formatTag = audio.formatTag;
      m.codec = AudioCodecOf(s->coding, audio.formatTag);
      m.channels = audio.channels;
      m.sampleRate = audio.sampleRate;
      m.bitRate = audio.byteRate * 8;
    }
  }
}

// Clock ticks from first to last, across a wrap of the 33-bit clock.
uint64_t TicksBetween(uint64_t first, uint64_t last) { return (last + kTimestampWrap - first) % kTimestampWrap; }

std::optional<Layout> LayoutOf(ByteView head) {
  for (const Layout l : {Layout{kTsPacket, 0}, Layout{kM2tsPacket, 4}})
    if (SyncedAt(head, 0, l)) return l;
  return std::nullopt;
}

}  // namespace

bool ProbeTransportStream(ByteView head) { return LayoutOf(head).has_value(); }

ReadResult GetTsInfo(ReaderContext& context, MovieInfo& info) {
  MediaSource& source = context.source;
  const ByteView head = source.Head();
  if (head.size() == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotOpenFile);
  const std::optional<Layout> layout = LayoutOf(head);
  if (!layout) return ReadResult::Fail(ReadFailure::kNotThisFormat, TextId::kHeadersIncomplete);

  TransportWalk walk;
  walk.Walk(head, *layout, true);
  TraceRead(context, "%zu-byte packets; %s in the head window, %zu streams", layout->packet + layout->prefix,
            walk.HavePmt() ? "a program map" : "no program map", walk.Streams().size());
  if (!walk.HavePmt()) return ReadResult::Fail(ReadFailure::kHeadersIncomplete, TextId::kHeadersIncomplete);

  // The tail window, unless the head already held the whole file; it also gives their first frames
  // to streams that start beyond the head.
  walk.TakeTailBytes();
  if (source.Size() > head.size()) {
    std::vector<uint8_t> buffer;
    walk.Walk(source.Tail(kTsTailWindow, buffer), *layout, false);
  } else {
    walk.Walk(head, *layout, false);
  }

  bool haveVideo = false;
  for (const Stream& s : walk.Streams()) {
    if (IsVideo(s.coding)) {
      if (!haveVideo) FillVideo(s, info);
      haveVideo = true;
    } else if (s.coding != Coding::Private || PrivateAudio(ByteView(s.bytes))) {
      const uint16_t slot = info.audioCount++;
      if (slot < 3) FillAudio(s, info.audio[slot]);
    }
  }
  ListStreams(walk, context.streams);
  uint64_t ticks = 0;
  if (walk.firstPcr && walk.lastPcr) ticks = TicksBetween(*walk.firstPcr, *walk.lastPcr);
  else if (!walk.Streams().empty() && walk.Streams().front().firstPts && walk.lastPts)
    ticks = TicksBetween(*walk.Streams().front().firstPts, *walk.lastPts);
  const uint32_t seconds = static_cast<uint32_t>((ticks + kClock / 2) / kClock);
  info.duration = seconds;
  info.durationMilli = (ticks + kClock / 2000) / (kClock / 1000);
  if (haveVideo) info.videoDuration = seconds;
  return {};
}

}  // namespace mv
