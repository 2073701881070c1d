#include "readers/OggReader.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/TextField.h"
#include "core/ByteView.h"
#include "readers/FourCC.h"

namespace mv {
namespace {

constexpr size_t kBlockBytes = 16384;
constexpr size_t kPageHeaderBytes = 27;  // up to the segment count; the segment table follows
constexpr uint8_t kBeginningOfStream = 0x02;
constexpr uint8_t kHeaderPacket = 1;  // the packet type of OGM, DirectShow and Vorbis first headers
constexpr uint16_t kVorbisTag = 0x674F;
constexpr uint64_t kNoGranule = ~uint64_t{0};  // a page on which no packet ends

// Stream header layouts, as offsets from the packet's first byte.
constexpr size_t kOgmHeaderBytes = 53;     // OGM: through the video height / average bytes per second
constexpr size_t kVorbisHeaderBytes = 24;  // Vorbis identification: through bitrate_nominal
constexpr size_t kDirectHeaderBytes = 184; // DirectShow samples: through biHeight

// What each stream's first header said it is, by serial number.
struct OggStream {
  uint32_t serial;
  enum Kind { Unknown, Video, Audio } kind;
  uint16_t audioSlot;
};

class StreamTable {
 public:
  // A later header for the same serial number replaces the earlier one.
  void Set(uint32_t serial, OggStream::Kind kind, uint16_t audioSlot = 0) {
    for (auto& s : streams_) {
      if (s.serial == serial) {
        s = {serial, kind, audioSlot};
        return;
      }
    }
    streams_.push_back({serial, kind, audioSlot});
  }
  OggStream::Kind KindOf(uint32_t serial, uint16_t& audioSlot) const {
    for (const auto& s : streams_) {
      if (s.serial == serial) {
        audioSlot = s.audioSlot;
        return s.kind;
      }
    }
    return OggStream::Unknown;
  }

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

// Reads one stream's first header packet into the record and the table. Headers too short for
// their fields are passed over.
void ReadStreamHeader(ByteView packet, uint32_t serial, MovieInfo& info, StreamTable& table, NoteSink& sink) {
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

// Searches the block backwards for the last page of a video or audio stream whose rate is known, and
// sets the play time from its granule position: frames for OGM video, samples for audio. Pages on
// which no packet ends carry no position and are passed over.
void ReadPlayTime(ByteView block, MovieInfo& info, const StreamTable& table) {
  if (block.size() < kPageHeaderBytes) return;
  for (size_t at = block.size() - kPageHeaderBytes + 1; at-- > 0;) {
    if (!block.Equals(at, "OggS")) continue;
    const uint64_t granule = block.Le64(at + 6);
    if (granule == kNoGranule) continue;
    uint16_t slot = 0;
    const OggStream::Kind kind = table.KindOf(block.Le32(at + 14), slot);
    uint64_t seconds;
    if (kind == OggStream::Video && info.frameRateMilli > 0) {
      seconds = (granule * 1000 + info.frameRateMilli / 2) / info.frameRateMilli;
    } else if (kind == OggStream::Audio && slot < 3 && info.audio[slot].sampleRate > 0) {
      const uint32_t rate = info.audio[slot].sampleRate;
      seconds = (granule + rate / 2) / rate;
    } else {
      continue;
    }
    info.duration = info.videoDuration = info.audio[0].duration = static_cast<uint32_t>(seconds);
    return;
  }
}

}  // namespace

ReadResult GetOggInfo(ReaderContext& context, MovieInfo& info) {
  MediaSource& source = context.source;
  const ByteView head = source.Head().Sub(0, std::min<size_t>(kBlockBytes, source.Head().size()));
  if (head.size() == 0) return ReadResult::Fail(-1, TextId::kCannotOpenFile);

  ReadResult result;
  StreamTable table;
  NoteSink sink{result.notes, context.path8};
  info.headerSize = static_cast<uint32_t>(ReadBeginningPages(head, info, table, sink));

  // A file shorter than the block is searched whole.
  std::vector<uint8_t> buffer;
  const ByteView tail = source.Tail(kBlockBytes, buffer);
  if (tail.size() == 0) {
    result.code = -1;
    result.reason.text = TextId::kCannotReadOggEnd;
    return result;
  }
  ReadPlayTime(tail, info, table);
  return result;
}

}  // namespace mv
