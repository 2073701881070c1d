#include "readers/OggReader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "text/TextField.h"
#include "core/ByteView.h"
#include "core/CodecShortNames.h"
#include "readers/FourCC.h"
#include "readers/VorbisComment.h"

namespace mv {
namespace {

constexpr size_t kPageHeaderBytes = 27;  // up to the segment count; the segment table follows
constexpr uint8_t kBeginningOfStream = 0x02;
constexpr uint8_t kContinued = 0x01;
constexpr uint8_t kHeaderPacket = 1;  // the packet type of OGM, DirectShow and Vorbis first headers
constexpr uint16_t kVorbisTag = 0x674F;
constexpr uint16_t kOpusTag = 0x704F;
constexpr uint16_t kFlacTag = 0xF1AC;
constexpr uint16_t kSpeexTag = 0xA109;
constexpr uint32_t kOpusGranuleRate = 48000;  // Opus granule positions count 48 kHz samples, whatever the input
constexpr uint64_t kNoGranule = ~uint64_t{0};  // a page on which no packet ends
constexpr uint64_t kHeaderGranule = 0;         // the pages of the stream headers

// Stream header layouts, as offsets from the packet's first byte.
constexpr size_t kOgmHeaderBytes = 53;     // OGM: through the video height / average bytes per second
constexpr size_t kVorbisHeaderBytes = 24;  // Vorbis identification: through bitrate_nominal
constexpr size_t kDirectHeaderBytes = 184; // DirectShow samples: through biHeight
constexpr size_t kTheoraHeaderBytes = 42;  // Theora identification: through the pixel format
constexpr size_t kOpusHeaderBytes = 19;    // OpusHead: through the channel mapping family
constexpr size_t kFlacHeaderBytes = 51;    // Ogg FLAC mapping header, "fLaC" and STREAMINFO
constexpr size_t kSpeexHeaderBytes = 80;   // Speex header: through the reserved words
constexpr uint8_t kTheoraMajorVersion = 3;

// What each stream's first header said it is, by serial number, and how its granule positions
// count: frames or samples, less Opus' pre-skip, or Theora's key frame number shifted left.
struct OggStream {
  enum Kind { Unknown, Video, Audio };
  uint32_t serial = 0;
  Kind kind = Unknown;
  uint16_t audioSlot = 0;
  uint8_t theoraGranuleShift = 0;  // 0: the granule position counts frames or samples as it is
  uint16_t preSkip = 0;            // samples at the start that are not played

  // Frames (video) or samples (audio) up to the end of the page the granule position is on.
  uint64_t UnitsAt(uint64_t granule) const {
    if (theoraGranuleShift != 0) {
      const uint64_t keyFrame = granule >> theoraGranuleShift;
      return keyFrame + (granule - (keyFrame << theoraGranuleShift));
    }
    return granule > preSkip ? granule - preSkip : 0;
  }
};

class StreamTable {
 public:
  // A later header for the same serial number replaces the earlier one.
  void Set(const OggStream& stream) {
    for (auto& s : streams_) {
      if (s.serial == stream.serial) {
        s = stream;
        return;
      }
    }
    streams_.push_back(stream);
  }
  void Set(uint32_t serial, OggStream::Kind kind, uint16_t audioSlot = 0) { Set({serial, kind, audioSlot}); }
  const OggStream* Find(uint32_t serial) const {
    for (const auto& s : streams_)
      if (s.serial == serial) return &s;
    return nullptr;
  }
  size_t size() const { return streams_.size(); }

 private:
  std::vector<OggStream> streams_;
};

// 100-ns units per frame -> frames per second x 1000 (low 32 bits); 0 when the unit is not positive.
uint32_t FrameRateMilli(int64_t unitsPerFrame) {
  return unitsPerFrame > 0 ? static_cast<uint32_t>(10'000'000'000ull / static_cast<uint64_t>(unitsPerFrame)) : 0;
}

// The first packet of a page: its segments up to the first lacing value below 255.
ByteView FirstPacket(ByteView segmentTable, ByteView body) {
  size_t length = 0;
  for (size_t i = 0; i < segmentTable.size(); ++i) {
    length += segmentTable.U8(i);
    if (segmentTable.U8(i) < 255) break;
  }
  return body.Sub(0, length);
}

// Where the header notes of a read go, and the path they name.
struct NoteSink {
  std::vector<ReaderMessage>& notes;
  const std::string& path8;
};

void NoteUnknownType(ByteView packet, NoteSink& sink) {
  std::string type(packet.Text(1, std::min<size_t>(packet.size() - 1, 6)));
  type = type.substr(0, type.find('\0'));
  ReaderMessage note;
  note.text = TextId::kUnknownOggStream;
  note.args = {type, sink.path8};
  sink.notes.push_back(std::move(note));
}

// Counts an audio stream and enters it in the table; its slot in the record, or null past the third.
AudioStreamInfo* AddAudioStream(uint32_t serial, MovieInfo& info, StreamTable& table) {
  const uint16_t slot = info.audioCount++;
  table.Set(serial, OggStream::Audio, slot);
  return slot < 3 ? &info.audio[slot] : nullptr;
}

// The identification headers of the codings Ogg was made for, which start with their own marks rather
// than packet type 1. False when the packet is none of them (or too short or malformed to be one).
bool ReadCodecHeader(ByteView packet, uint32_t serial, MovieInfo& info, StreamTable& table) {
  if (packet.U8(0) == 0x80 && packet.Equals(1, "theora")) {
    // Big-endian fields; the picture region inside the coded frame is what is shown.
    if (!packet.Holds(0, kTheoraHeaderBytes) || packet.U8(7) != kTheoraMajorVersion) return false;
    const uint32_t width = packet.Be24(14), height = packet.Be24(17);
    const uint64_t rateNumerator = packet.Be32(22), rateDenominator = packet.Be32(26);
    const uint64_t aspectNumerator = packet.Be24(30), aspectDenominator = packet.Be24(33);
    SetText(info.videoFourCC, "theo");
    info.width = static_cast<int32_t>(width);
    info.height = static_cast<int32_t>(height);
    if (rateDenominator != 0)
      info.frameRateMilli = static_cast<uint32_t>(std::min<uint64_t>(rateNumerator * 1000 / rateDenominator, UINT32_MAX));
    if (aspectNumerator != 0 && aspectDenominator != 0 && height != 0)
      info.aspectRatio100 = static_cast<uint16_t>(
          std::min<uint64_t>(uint64_t{width} * aspectNumerator * 100 / (uint64_t{height} * aspectDenominator), 65535));
    info.videoByteRate = packet.Be24(37) / 8;
    OggStream stream{serial, OggStream::Video};
    stream.theoraGranuleShift = static_cast<uint8_t>((packet.Be16(40) >> 5) & 0x1F);
    table.Set(stream);
    return true;
  }
  uint16_t tag = 0, channels = 0, preSkip = 0;
  uint32_t rate = 0, byteRate = 0;
  if (packet.Equals(0, "OpusHead")) {
    if (!packet.Holds(0, kOpusHeaderBytes) || packet.U8(9) == 0) return false;
    tag = kOpusTag;
    channels = packet.U8(9);
    preSkip = packet.Le16(10);
    rate = kOpusGranuleRate;
  } else if (packet.U8(0) == 0x7F && packet.Equals(1, "FLAC")) {
    // The mapping header, then "fLaC" and the STREAMINFO block: 20 bits of rate, 3 of channels - 1.
    if (!packet.Holds(0, kFlacHeaderBytes) || !packet.Equals(9, "fLaC")) return false;
    tag = kFlacTag;
    rate = packet.Be24(27) >> 4;
    channels = static_cast<uint16_t>(((packet.U8(29) >> 1) & 7) + 1);
  } else if (packet.Equals(0, "Speex   ")) {
    if (!packet.Holds(0, kSpeexHeaderBytes) || packet.Le32(48) == 0) return false;
    tag = kSpeexTag;
    rate = packet.Le32(36);
    channels = static_cast<uint16_t>(std::min<uint32_t>(packet.Le32(48), 65535));
    const int32_t bitRate = static_cast<int32_t>(packet.Le32(52));  // -1: not stated
    if (bitRate > 0) byteRate = static_cast<uint32_t>(bitRate) / 8;
  } else {
    return false;
  }
  const uint16_t slot = info.audioCount++;
  table.Set({serial, OggStream::Audio, slot, 0, preSkip});
  if (slot < 3) {
    AudioStreamInfo& audio = info.audio[slot];
    audio.formatTag = tag;
    audio.channels = channels;
    audio.sampleRate = rate;
    audio.byteRate = byteRate;
  }
  return true;
}

// Reads one stream's first header packet into the record and the table. Headers too short for
// their fields are passed over.
void ReadStreamHeader(ByteView packet, uint32_t serial, MovieInfo& info, StreamTable& table, NoteSink& sink) {
  if (ReadCodecHeader(packet, serial, info, table)) return;
  if (packet.U8(0) != kHeaderPacket) return;
  if (packet.Equals(1, "video")) {
    if (!packet.Holds(0, kOgmHeaderBytes)) return;
    SetFourCC(info.videoFourCC, packet, 9);
    info.width = static_cast<int32_t>(packet.Le32(45));
    info.height = static_cast<int32_t>(packet.Le32(49));
    info.frameRateMilli = FrameRateMilli(packet.Le32(17));  // the time unit's low 32 bits
    table.Set(serial, OggStream::Video);
  } else if (packet.Equals(1, "audio")) {
    if (!packet.Holds(0, kOgmHeaderBytes)) return;
    if (AudioStreamInfo* audio = AddAudioStream(serial, info, table)) {
      // The subtype is the format tag written as hexadecimal text ("0055", "2000").
      const std::string subtype(packet.Text(9, 4));
      audio->formatTag = static_cast<uint16_t>(std::strtoul(subtype.c_str(), nullptr, 16));
      audio->channels = packet.Le16(45);
      audio->sampleRate = packet.Le32(25);
      audio->byteRate = packet.Le32(49) & 0x1FFFFFFF;
    }
  } else if (packet.Equals(1, "vorbis")) {
    if (!packet.Holds(0, kVorbisHeaderBytes)) return;
    if (AudioStreamInfo* audio = AddAudioStream(serial, info, table)) {
      audio->formatTag = kVorbisTag;
      audio->channels = packet.U8(11);
      audio->sampleRate = packet.Le32(12);
      const uint32_t nominal = packet.Le32(20);
      if (nominal != 0xFFFFFFFF) audio->byteRate = nominal >> 3;
    }
  } else if (packet.Equals(1, "Direct")) {
    // Not entered in the table: such a stream's granule positions do not count frames.
    if (!packet.Holds(0, kDirectHeaderBytes)) return;
    SetFourCC(info.videoFourCC, packet, 68);
    info.width = static_cast<int32_t>(packet.Le32(176));
    info.height = static_cast<int32_t>(packet.Le32(180));
    info.frameRateMilli = FrameRateMilli(static_cast<int64_t>(packet.Le64(164)));
  } else if (!packet.Equals(1, "text")) {
    NoteUnknownType(packet, sink);
  }
}

// Reads the beginning-of-stream pages at the start of the block; returns where the pass stopped:
// past the capture pattern or page header it stopped at, or at a page that does not fit.
size_t ReadBeginningPages(ByteView block, MovieInfo& info, StreamTable& table, NoteSink& sink) {
  size_t at = 0;
  while (block.Holds(at, kPageHeaderBytes)) {
    if (!block.Equals(at, "OggS")) return at + 4;
    if (!(block.U8(at + 5) & kBeginningOfStream)) return at + kPageHeaderBytes;
    const ByteView segments = block.Sub(at + kPageHeaderBytes, block.U8(at + 26));
    size_t bodyBytes = 0;
    for (size_t i = 0; i < segments.size(); ++i) bodyBytes += segments.U8(i);
    const size_t bodyAt = at + kPageHeaderBytes + block.U8(at + 26);
    if (segments.size() != block.U8(at + 26) || !block.Holds(bodyAt, bodyBytes)) break;
    ReadStreamHeader(FirstPacket(segments, block.Sub(bodyAt, bodyBytes)), block.Le32(at + 14), info, table, sink);
    at = bodyAt + bodyBytes;
  }
  return at;
}

// What a stream's first packet says it is, for the stream list.
struct ListedCoding {
  MediaKind kind = MediaKind::Data;
  std::string codec;
  size_t commentsAt = 0;  // where the comments start in the stream's comment packet (its second)
  std::string_view commentMark;  // the comment packet's first bytes; empty: none to check
  std::string language;  // stated in the first packet (Kate)
};

ListedCoding DescribeFirstPacket(ByteView packet) {
  ListedCoding c;
  if (packet.U8(0) == 0x80 && packet.Equals(1, "theora")) return {MediaKind::Video, "theora", 7, "\x81theora"};
  if (packet.Equals(0, "OpusHead")) return {MediaKind::Audio, "opus", 8, "OpusTags"};
  if (packet.U8(0) == 0x7F && packet.Equals(1, "FLAC")) return {MediaKind::Audio, "flac", 4, ""};
  if (packet.Equals(0, "Speex   ")) return {MediaKind::Audio, "speex", 0, ""};
  if (packet.U8(0) == 0x80 && packet.Equals(1, "kate")) {
    c = {MediaKind::Subtitle, "kate", 8, "\x81kate"};
    const std::string_view language = packet.Text(32, 16);
    c.language = BoundedText(language.substr(0, language.find('\0')));
    return c;
  }
  if (packet.U8(0) != kHeaderPacket) return c;
  if (packet.Equals(1, "vorbis")) return {MediaKind::Audio, "vorbis", 7, "\x03vorbis"};
  // OGM streams carry their comments as Vorbis does.
  if (packet.Equals(1, "video") && packet.Holds(9, 4)) {
    char fourCC[5] = {};
    SetFourCC(fourCC, packet, 9);
    return {MediaKind::Video, VideoCodecOfFourCC(fourCC), 7, "\x03vorbis"};
  }
  if (packet.Equals(1, "audio") && packet.Holds(9, 4)) {
    const std::string subtype(packet.Text(9, 4));
    return {MediaKind::Audio, AudioCodecOfTag(static_cast<uint16_t>(std::strtoul(subtype.c_str(), nullptr, 16))), 7, "\x03vorbis"};
  }
  if (packet.Equals(1, "text")) return {MediaKind::Subtitle, "text", 7, "\x03vorbis"};
  if (packet.Equals(1, "Direct") && packet.Holds(68, 4)) {
    char fourCC[5] = {};
    SetFourCC(fourCC, packet, 68);
    return {MediaKind::Video, VideoCodecOfFourCC(fourCC), 0, ""};
  }
  return c;
}

// A logical stream of the head being listed: its first packet's description and its second
// (comment) packet as far as the head holds it.
struct ListedOggStream {
  uint32_t serial = 0;
  ListedCoding coding;
  int packetsDone = 0;                // packets of the stream completed so far
  std::vector<uint8_t> commentPacket;
};

// Lists the streams the head's beginning-of-stream pages start, in their order, and reads each one's
// comment packet from the pages of the head window: tags of the file, language and title of the stream,
// cover art. Pages are taken as they come (no checksum: a damaged page gives at worst a wrong text);
// a page the head cuts off ends the walk.
void ListStreams(ByteView head, StreamList& list) {
  std::vector<ListedOggStream> streams;
  for (size_t at = 0; head.Holds(at, kPageHeaderBytes) && head.Equals(at, "OggS");) {
    const size_t segmentCount = head.U8(at + 26);
    const ByteView segments = head.Sub(at + kPageHeaderBytes, segmentCount);
    size_t bodyBytes = 0;
    for (size_t i = 0; i < segments.size(); ++i) bodyBytes += segments.U8(i);
    const size_t bodyAt = at + kPageHeaderBytes + segmentCount;
    if (segments.size() != segmentCount || !head.Holds(bodyAt, bodyBytes)) break;
    const uint32_t serial = head.Le32(at + 14);
    const uint8_t flags = head.U8(at + 5);
    const ByteView body = head.Sub(bodyAt, bodyBytes);
    at = bodyAt + bodyBytes;
    auto found = std::find_if(streams.begin(), streams.end(), [serial](const ListedOggStream& s) { return s.serial == serial; });
    if (flags & kBeginningOfStream) {
      // The page holds the stream's first packet alone.
      if (found == streams.end() && streams.size() < StreamList::kMaxStreams)
        streams.push_back({serial, DescribeFirstPacket(FirstPacket(segments, body)), 1});
      continue;
    }
    if (found == streams.end()) continue;
    // Past the beginning-of-stream pages, once every stream's comments are whole, nothing more is sought.
    if (std::all_of(streams.begin(), streams.end(), [](const ListedOggStream& s) { return s.packetsDone >= 2; })) break;
    // A packet left open that the page does not continue was cut: what was gathered of it is read.
    if (found->packetsDone == 1 && !found->commentPacket.empty() && !(flags & kContinued)) {
      found->packetsDone = 2;
      continue;
    }
    size_t segmentAt = 0;
    for (size_t i = 0; i < segmentCount && found->packetsDone < 2; ++i) {
      const size_t lacing = segments.U8(i);
      if (found->packetsDone == 1) {
        const ByteView part = body.Sub(segmentAt, lacing);
        found->commentPacket.insert(found->commentPacket.end(), part.data(), part.data() + part.size());
      }
      segmentAt += lacing;
      if (lacing < 255) ++found->packetsDone;
    }
  }
  for (const ListedOggStream& s : streams) {
    MediaStream& m = list.AddStream(s.coding.kind);
    m.id = s.serial;
    m.codec = s.coding.codec;
    m.language = s.coding.language;
    const ByteView comments(s.commentPacket);
    if (comments.size() == 0 || !comments.Equals(0, s.coding.commentMark)) continue;
    const VorbisCommentStream said = ReadVorbisComments(comments.From(s.coding.commentsAt), list);
    if (!said.language.empty()) m.language = said.language;
    m.title = said.title;
    if (said.picture) list.coverArt = true;
  }
}

constexpr size_t kNoPage = SIZE_MAX;

// The offset of the first capture pattern ("OggS") at or after from that a whole page header follows
// in the block; kNoPage when there is none. Its 'O' is looked for with memchr: blocks are up to a
// few hundred KiB of packet data, in which the letter is rare.
size_t NextCapture(ByteView block, size_t from) {
  if (block.size() < kPageHeaderBytes) return kNoPage;
  const size_t last = block.size() - kPageHeaderBytes;  // the last offset a page header fits at
  for (const uint8_t* data = block.data(); from <= last;) {
    const auto* o = static_cast<const uint8_t*>(std::memchr(data + from, 'O', last + 1 - from));
    if (!o) break;
    const size_t at = static_cast<size_t>(o - data);
    if (block.Equals(at, "OggS")) return at;
    from = at + 1;
  }
  return kNoPage;
}

// The same searching backwards: the last such capture pattern at or before upTo.
size_t PreviousCapture(ByteView block, size_t upTo) {
  if (block.size() < kPageHeaderBytes) return kNoPage;
  for (size_t end = std::min(upTo, block.size() - kPageHeaderBytes) + 1; end > 0;) {  // searching [0, end)
    const auto* o = static_cast<const uint8_t*>(memrchr(block.data(), 'O', end));
    if (!o) break;
    const size_t at = static_cast<size_t>(o - block.data());
    if (block.Equals(at, "OggS")) return at;
    end = at;
  }
  return kNoPage;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, initial value 0, taken
// over the page with its checksum field as zeros.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = i << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    table[i] = crc;
  }
  return table;
}();

// True when the page at the offset can be trusted: a whole page whose checksum holds (a capture
// pattern inside packet data, or a damaged page, is passed over), or the page the end of a cut file
// cuts off, whose checksum cannot be taken: its header alone, of a stream the file announced, is read.
bool IsTrustedPage(ByteView block, size_t at) {
  if (block.U8(at + 4) != 0) return false;  // stream structure version
  const size_t segmentCount = block.U8(at + 26);
  const ByteView segments = block.Sub(at + kPageHeaderBytes, segmentCount);
  if (segments.size() != segmentCount) return true;  // cut off within the segment table
  size_t pageBytes = kPageHeaderBytes + segmentCount;
  for (size_t i = 0; i < segmentCount; ++i) pageBytes += segments.U8(i);
  const ByteView page = block.Sub(at, pageBytes);
  if (page.size() != pageBytes) return true;  // cut off within the body
  uint32_t crc = 0;
  for (size_t i = 0; i < pageBytes; ++i) {
    const uint8_t byte = i >= 22 && i < 26 ? 0 : page.U8(i);
    crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc == page.Le32(22);
}

// count units at rateMilli units per 1000 s, rounded to whole seconds; no wrap, however large.
uint32_t RoundedSeconds(uint64_t count, uint64_t rateMilli) {
  const unsigned __int128 seconds = (static_cast<unsigned __int128>(count) * 1000 + rateMilli / 2) / rateMilli;
  return static_cast<uint32_t>(std::min<unsigned __int128>(seconds, UINT32_MAX));
}

// The play time a page's granule position gives its stream, or nothing for a stream whose rate is not known.
std::optional<uint32_t> PlayTimeAt(uint64_t granule, const OggStream& stream, const MovieInfo& info) {
  if (stream.kind == OggStream::Video && info.frameRateMilli > 0)
    return RoundedSeconds(stream.UnitsAt(granule), info.frameRateMilli);
  if (stream.kind == OggStream::Audio && stream.audioSlot < 3 && info.audio[stream.audioSlot].sampleRate > 0)
    return RoundedSeconds(stream.UnitsAt(granule), uint64_t{info.audio[stream.audioSlot].sampleRate} * 1000);
  return std::nullopt;
}

// The play time in seconds a page's granule position gives its stream, unrounded.
std::optional<double> SecondsAt(uint64_t granule, const OggStream& stream, const MovieInfo& info) {
  if (stream.kind == OggStream::Video && info.frameRateMilli > 0)
    return static_cast<double>(stream.UnitsAt(granule)) * 1000 / info.frameRateMilli;
  if (stream.kind == OggStream::Audio && stream.audioSlot < 3 && info.audio[stream.audioSlot].sampleRate > 0)
    return static_cast<double>(stream.UnitsAt(granule)) / info.audio[stream.audioSlot].sampleRate;
  return std::nullopt;
}

// Where the links of a chained file begin in the block: a run of beginning-of-stream pages (trusted)
// after other pages, or at the block's start when the block starts the file.
std::vector<size_t> LinkStarts(ByteView block, bool startsFile) {
  std::vector<size_t> starts;
  bool previousBegins = false;
  for (size_t at = NextCapture(block, 0); at != kNoPage; at = NextCapture(block, at + 1)) {
    if (!IsTrustedPage(block, at)) continue;
    const bool begins = block.U8(at + 5) & kBeginningOfStream;
    if (begins && !previousBegins && (at > 0 || startsFile)) starts.push_back(at);
    previousBegins = begins;
  }
  return starts;
}

// The latest play time the trusted pages in the block give the streams of the table; nothing when
// none of them has a timed page there.
std::optional<double> LatestSeconds(ByteView block, const StreamTable& table, const MovieInfo& info) {
  std::optional<double> latest;
  for (size_t at = NextCapture(block, 0); at != kNoPage; at = NextCapture(block, at + 1)) {
    const OggStream* stream = table.Find(block.Le32(at + 14));
    const uint64_t granule = block.Le64(at + 6);
    if (!stream || granule == kNoGranule || granule == kHeaderGranule || !IsTrustedPage(block, at)) continue;
    if (auto s = SecondsAt(granule, *stream, info)) latest = std::max(latest.value_or(0), *s);
  }
  return latest;
}

// The play time of one link that the block holds from its beginning pages on.
double LinkSeconds(ByteView link) {
  MovieInfo scratch{};
  StreamTable table;
  std::vector<ReaderMessage> notes;
  const std::string path;
  NoteSink sink{notes, path};
  ReadBeginningPages(link, scratch, table, sink);
  return LatestSeconds(link, table, scratch).value_or(0);
}

// A chained file (links one after another, each with its own streams and granule positions from
// zero) plays for the sum of its links. The links that begin in the block are timed from their own
// pages. Before the first of them, the block's pages of the streams the head announced end the
// file's first link (a chain of two, the common case); failing those, the bytes before are taken to
// play at the rate of bytes of the timed links. Nothing when the block holds no link but the first.
std::optional<double> ChainedPlayTime(ByteView block, uint64_t blockOffset, uint64_t fileSize, const StreamTable& table,
                                        const MovieInfo& info) {
  const std::vector<size_t> starts = LinkStarts(block, blockOffset == 0);
  if (starts.empty() || (blockOffset == 0 && starts.size() == 1)) return std::nullopt;
  double seconds = 0;
  for (size_t i = 0; i < starts.size(); ++i)
    seconds += LinkSeconds(block.Sub(starts[i], (i + 1 < starts.size() ? starts[i + 1] : block.size()) - starts[i]));
  const uint64_t timedFrom = blockOffset + starts.front();
  if (timedFrom > 0) {
    if (auto first = LatestSeconds(block.Sub(0, starts.front()), table, info))
      seconds += *first;
    else if (fileSize > timedFrom)
      seconds += seconds * static_cast<double>(timedFrom) / static_cast<double>(fileSize - timedFrom);
  }
  if (!(seconds > 0)) return std::nullopt;
  return seconds;
}

// A chained file's play time for the file and every stream.
void SetChainedPlayTime(double seconds, MovieInfo& info) {
  const uint32_t whole = static_cast<uint32_t>(std::min(seconds + 0.5, double{UINT32_MAX}));
  info.duration = info.videoDuration = whole;
  for (AudioStreamInfo& audio : info.audio) audio.duration = whole;
  info.durationMilli = static_cast<uint64_t>(std::min(seconds * 1000 + 0.5, 1e15));
}

// Searches the block backwards for the last trusted page of each video or audio stream whose rate is
// known. The last such page of all sets the file's play time (and the video's and first audio
// stream's); each stream's own last page then sets its own. Pages on which no packet ends, and the
// header pages, carry no position and are passed over.
// Returns whether a stream's play time was found.
bool ReadPlayTime(ByteView block, MovieInfo& info, const StreamTable& table) {
  std::vector<uint32_t> timed;  // serials whose own play time is set
  for (size_t at = PreviousCapture(block, block.size()); at != kNoPage && timed.size() < table.size();
       at = at > 0 ? PreviousCapture(block, at - 1) : kNoPage) {
    const uint64_t granule = block.Le64(at + 6);
    const uint32_t serial = block.Le32(at + 14);
    const OggStream* stream = table.Find(serial);
    if (granule == kNoGranule || granule == kHeaderGranule || !stream ||
        std::find(timed.begin(), timed.end(), serial) != timed.end())
      continue;
    const std::optional<uint32_t> seconds = PlayTimeAt(granule, *stream, info);
    if (!seconds || !IsTrustedPage(block, at)) continue;
    if (timed.empty()) {
      info.duration = info.videoDuration = info.audio[0].duration = *seconds;
      info.durationMilli = static_cast<uint64_t>(std::min(SecondsAt(granule, *stream, info).value_or(0) * 1000 + 0.5, 1e15));
    }
    if (stream->kind == OggStream::Video) {
      info.videoDuration = *seconds;
    } else {
      info.audio[stream->audioSlot].duration = *seconds;
    }
    timed.push_back(serial);
  }
  return !timed.empty();
}

}  // namespace

ReadResult GetOggInfo(ReaderContext& context, MovieInfo& info) {
  MediaSource& source = context.source;
  const ByteView head = source.Head().Sub(0, std::min<size_t>(kOggEndBlock, source.Head().size()));
  if (head.size() == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotOpenFile);

  ReadResult result;
  StreamTable table;
  NoteSink sink{result.notes, context.path8};
  info.headerSize = static_cast<uint32_t>(ReadBeginningPages(head, info, table, sink));
  TraceRead(context, "header pages end at %u", info.headerSize);
  // The comments may run past the block of the beginning pages: the whole head window, read anyway,
  // is searched for them.
  ListStreams(source.Head(), context.streams);

  // A file shorter than the block is searched whole.
  std::vector<uint8_t> buffer;
  const ByteView tail = source.Tail(kOggEndBlock, buffer);
  if (tail.size() == 0) {
    result.failure = ReadFailure::kTruncated;
    result.reason.text = TextId::kCannotReadOggEnd;
    return result;
  }
  // The last link of a chained file: its pages are of streams the head did not announce.
  if (auto chained = ChainedPlayTime(tail, source.Size() - tail.size(), source.Size(), table, info)) {
    SetChainedPlayTime(*chained, info);
    return result;
  }
  // Pages larger than the block (the video frames of an OGM file) can hide the last page's start:
  // a wider block is searched once.
  if (!ReadPlayTime(tail, info, table) && source.Size() > tail.size()) {
    const ByteView wide = source.Tail(kOggWideEndBlock, buffer);
    if (auto chained = ChainedPlayTime(wide, source.Size() - wide.size(), source.Size(), table, info)) {
      SetChainedPlayTime(*chained, info);
    } else {
      ReadPlayTime(wide, info, table);
    }
  }
  return result;
}

}  // namespace mv
