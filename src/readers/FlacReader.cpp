#include "readers/FlacReader.h"

#include <algorithm>
#include <vector>

#include "readers/AudioTags.h"
#include "readers/VorbisComment.h"

namespace mv {
namespace {

constexpr uint16_t kFlacFormatTag = 0xF1AC;
constexpr size_t kMarkerBytes = 4;
constexpr size_t kBlockHeaderBytes = 4;
constexpr size_t kStreamInfoBytes = 34;
constexpr uint8_t kLastBlockFlag = 0x80;
constexpr uint8_t kStreamInfoType = 0;
constexpr uint8_t kVorbisCommentType = 4;
constexpr uint8_t kPictureType = 6;
// Metadata blocks walked to find where the frames start; a file with more is given the rest as
// metadata no further (the frames' size is then too large by what remains).
constexpr int kMaxMetadataBlocks = 64;

// Where the first frame starts: past the metadata blocks from the STREAMINFO block on, each header
// read on its own (from the head window as long as the blocks lie there). A picture block marks
// cover art; the Vorbis comment block gives the tags where the head window holds it whole.
uint64_t FramesStart(MediaSource& source, uint64_t firstBlock, StreamList& list) {
  uint64_t at = firstBlock;
  for (int i = 0; i < kMaxMetadataBlocks && at < source.Size(); ++i) {
    uint8_t header[kBlockHeaderBytes];
    if (source.ReadInto(at, header, sizeof header) != sizeof header) break;
    const uint32_t length = uint32_t{header[1]} << 16 | uint32_t{header[2]} << 8 | header[3];
    const uint8_t type = header[0] & 0x7F;
    if (type == kPictureType) list.coverArt = true;
    if (type == kVorbisCommentType && source.Head().Holds(at + kBlockHeaderBytes, length))
      ReadVorbisComments(source.Head().Sub(static_cast<size_t>(at + kBlockHeaderBytes), length), list);
    at += kBlockHeaderBytes + length;
    if (header[0] & kLastBlockFlag) break;
  }
  return std::min(at, source.Size());
}

}  // namespace

ReadResult GetFlacInfo(ReaderContext& context, MovieInfo& info) {
  MediaSource& source = context.source;
  if (source.Size() == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotOpenFile);
  const uint64_t start = SkipLeadingId3v2(source);
  TraceRead(context, "stream marker expected at %llu", static_cast<unsigned long long>(start));
  std::vector<uint8_t> buffer;
  const ByteView head = source.Read(start, kMarkerBytes + kBlockHeaderBytes + kStreamInfoBytes, buffer);
  if (!head.Equals(0, "fLaC") || (head.U8(4) & 0x7F) != kStreamInfoType || head.Be24(5) < kStreamInfoBytes ||
      !head.Holds(8, kStreamInfoBytes))
    return ReadResult::Fail(ReadFailure::kHeadersIncomplete, TextId::kCannotReadHeader);

  // 20 bits sampling rate, 3 bits channels less one, 5 bits bits per sample less one (the record
  // has no field for it; the stream list has), 36 bits samples in all (0: not known).
  const uint64_t fields = head.Be64(8 + 10);
  const uint32_t rate = static_cast<uint32_t>(fields >> 44);
  const uint64_t samples = fields & 0xFFFFFFFFFull;
  MediaStream& stream = context.streams.AddStream(MediaKind::Audio);
  stream.codec = "flac";
  stream.bitDepth = static_cast<uint8_t>(((fields >> 36) & 0x1F) + 1);
  const uint64_t framesStart = FramesStart(source, start + kMarkerBytes, context.streams);
  const uint64_t frameBytes = source.Size() - framesStart;

  info.headerSize = static_cast<uint32_t>(std::min<uint64_t>(framesStart, UINT32_MAX));
  info.audioCount = 1;
  AudioStreamInfo& audio = info.audio[0];
  audio.formatTag = kFlacFormatTag;
  audio.channels = static_cast<uint16_t>(((fields >> 41) & 7) + 1);
  audio.sampleRate = rate;
  audio.size = static_cast<uint32_t>(std::min<uint64_t>(frameBytes, UINT32_MAX));
  audio.sampleCount = static_cast<uint32_t>(std::min<uint64_t>(samples, UINT32_MAX));
  if (rate != 0) {
    audio.duration = static_cast<uint32_t>(samples / rate);
    if (samples != 0) audio.byteRate = static_cast<uint32_t>(std::min<uint64_t>(frameBytes * rate / samples, UINT32_MAX));
  }
  info.duration = audio.duration;
  if (rate != 0) info.durationMilli = (samples * 1000 + rate / 2) / rate;
  return {};
}

bool ProbeFlac(ByteView head) {
  const uint64_t tag = Id3v2TagSize(head);
  return tag < head.size() && head.Equals(static_cast<size_t>(tag), "fLaC");
}

}  // namespace mv
