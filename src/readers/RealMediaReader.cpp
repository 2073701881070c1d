#include "readers/RealMediaReader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "text/TextField.h"
#include "core/ByteView.h"
#include "readers/FourCC.h"
#include "readers/RealAudioHeader.h"

namespace mv {
namespace {

constexpr size_t kHeadBytes = 16384;
constexpr uint32_t kHeaderSizeWithoutData = 884;  // kept when no DATA chunk lies in the bytes read
constexpr size_t kChunkHeaderBytes = 10;          // object_id, size, object_version

enum class StreamKind { Other, Audio, Video };

// A stream is audio or video by the start of its name ("Audio Stream", "Video Stream"); streams
// named otherwise by their MIME type ("audio/x-pn-realaudio"), as some muxers name them freely.
StreamKind KindOf(ByteView name, ByteView mimeType) {
  if (name.Equals(0, "Audio")) return StreamKind::Audio;
  if (name.Equals(0, "Video")) return StreamKind::Video;
  if (mimeType.Equals(0, "audio/")) return StreamKind::Audio;
  if (mimeType.Equals(0, "video/")) return StreamKind::Video;
  return StreamKind::Other;
}

void ReadAudioStream(ByteView chunk, ByteView typeData, MovieInfo& info) {
  const uint16_t slot = info.audioCount++;
  if (slot >= 3) return;
  AudioStreamInfo& audio = info.audio[slot];
  audio.duration = chunk.Be32(36) / 1000;
  audio.byteRate = chunk.Be32(16) >> 3;
  audio.supported = 1;
  RealAudioFormat format;
  if (ReadRealAudioHeader(typeData, format)) {
    SetText(audio.codecName, RealAudioCodecName(format));
    audio.channels = format.channels;
    audio.sampleRate = format.sampleRate;
    audio.sampleCount = audio.sampleRate * audio.duration;
  }
}

// A later video stream replaces an earlier one.
void ReadVideoStream(ByteView chunk, ByteView typeData, MovieInfo& info) {
  info.videoByteRate = chunk.Be32(16) >> 3;
  info.videoDuration = chunk.Be32(36) / 1000;
  info.videoSize = info.videoByteRate * info.videoDuration;
  info.videoSupported = 1;
  // RealVideo: size, "VIDO", FourCC, width, height, ..., frames per second as 16.16 at 22.
  if (typeData.Equals(4, "VIDO") && typeData.Holds(22, 2)) {
    SetFourCC(info.videoFourCC, typeData, 8);
    info.width = typeData.Be16(12);
    info.height = typeData.Be16(14);
    info.frameRateMilli = uint32_t{typeData.Be16(22)} * 1000;
  }
}

// MDPR: stream number, rates, packet sizes, times, then the stream name, the MIME type and the
// type-specific data, each with its length in front. False when those lengths run past the chunk.
bool ReadMediaProperties(ByteView chunk, MovieInfo& info) {
  const size_t nameAt = 41;
  if (!chunk.Holds(nameAt - 1, 1)) return false;
  const ByteView name = chunk.Sub(nameAt, chunk.U8(nameAt - 1));
  const size_t mimeAt = nameAt + chunk.U8(nameAt - 1) + 1;
  if (!chunk.Holds(mimeAt - 1, 1)) return false;
  const ByteView mimeType = chunk.Sub(mimeAt, chunk.U8(mimeAt - 1));
  const size_t typeDataAt = mimeAt + chunk.U8(mimeAt - 1) + 4;
  if (!chunk.Holds(typeDataAt - 4, 4)) return false;
  const uint32_t typeDataBytes = chunk.Be32(typeDataAt - 4);
  if (!chunk.Holds(typeDataAt, typeDataBytes)) return false;
  const ByteView typeData = chunk.Sub(typeDataAt, typeDataBytes);

  switch (KindOf(name, mimeType)) {
    case StreamKind::Audio: ReadAudioStream(chunk, typeData, info); break;
    case StreamKind::Video: ReadVideoStream(chunk, typeData, info); break;
    case StreamKind::Other: break;  // "Logical-fileinfo" and the like
  }
  return true;
}

}  // namespace

ReadResult GetRealMediaInfo(ReaderContext& context, MovieInfo& info) {
  const ByteView head = context.source.Head().Sub(0, std::min<size_t>(kHeadBytes, context.source.Head().size()));
  if (head.size() == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotOpenFile);
  info.headerSize = kHeaderSizeWithoutData;
  for (size_t at = 0; head.Holds(at, kChunkHeaderBytes);) {
    if (head.Equals(at, "DATA")) {
      info.headerSize = static_cast<uint32_t>(at);
      break;
    }
    // A chunk smaller than its own header, or one whose fields lie past the bytes read or past its
    // own size, ends the walk.
    const uint32_t size = head.Be32(at + 4);
    TraceRead(context, "chunk '%.4s' at %zu, %u bytes", reinterpret_cast<const char*>(head.data() + at), at, size);
    if (size < kChunkHeaderBytes) break;
    const ByteView chunk = head.Sub(at, std::min<size_t>(size, head.size() - at));
    if (head.Be16(at + 8) == 0) {
      if (head.Equals(at, "PROP")) {
        if (!chunk.Holds(30, 4)) break;
        info.duration = chunk.Be32(30) / 1000;
      } else if (head.Equals(at, "MDPR")) {
        if (!ReadMediaProperties(chunk, info)) break;
      }
    }
    at += size;
  }
  return {};
}

}  // namespace mv
