#include "readers/FrameStream.h"

#include <algorithm>
#include <vector>

#include "readers/AudioTags.h"
#include "readers/Id3Tags.h"
#include "text/TextField.h"

namespace mv {
namespace {

// The frames walked to measure the stream: enough for a steady average bit rate, few enough that a
// walk costs the same whatever the file's length.
constexpr uint32_t kMaxWalkFrames = 2048;
// Bytes read from where the audio starts, when an ID3v2 tag leaves less than half the head window.
constexpr size_t kAudioWindow = 256 * 1024;

bool Follows(const AudioFrame& first, const AudioFrame& next) { return next.kind == first.kind; }

bool ConfirmedAt(ByteView bytes, size_t at, const FrameStreamFormat& format, AudioFrame& first) {
  if (!format.parse(bytes.From(at), first) || first.length == 0 || first.sampleRate == 0) return false;
  size_t next = at + first.length;
  for (int i = 0; i < format.confirmations; ++i) {
    AudioFrame frame;
    if (!format.parse(bytes.From(next), frame) || !Follows(first, frame) || frame.length == 0) return false;
    next += frame.length;
  }
  return true;
}

struct Walk {
  uint32_t frames = 0;
  uint64_t bytes = 0;
  uint64_t samples = 0;
  bool constantBitRate = true;
  bool reachedEnd = false;  // the frames walked end where the bytes end
};

Walk WalkFrames(ByteView bytes, const AudioFrame& first, const FrameStreamFormat& format) {
  Walk walk;
  size_t at = 0;
  AudioFrame frame;
  while (walk.frames < kMaxWalkFrames && format.parse(bytes.From(at), frame) && Follows(first, frame) &&
         frame.length != 0 && bytes.Holds(at, frame.length)) {
    ++walk.frames;
    walk.bytes += frame.length;
    walk.samples += frame.samples;
    walk.constantBitRate &= frame.bitRate == first.bitRate;
    at += frame.length;
  }
  walk.reachedEnd = at == bytes.size();
  return walk;
}

}  // namespace

bool FindConfirmedFrame(ByteView bytes, const FrameStreamFormat& format, size_t& offset, AudioFrame& first) {
  const size_t last = std::min(format.searchBytes, bytes.size());
  for (size_t at = 0; at <= last; ++at) {
    if (ConfirmedAt(bytes, at, format, first)) {
      offset = at;
      return true;
    }
  }
  return false;
}

bool HeadStartsWithFrames(ByteView head, const FrameStreamFormat& format) {
  const uint64_t tag = Id3v2TagSize(head);
  if (tag >= head.size()) return false;
  const ByteView audio = head.From(static_cast<size_t>(tag));
  AudioFrame first;
  size_t offset = 0;
  return ConfirmedAt(audio, 0, format, first) ||
         (format.startsWithSync && format.startsWithSync(audio) && FindConfirmedFrame(audio, format, offset, first));
}

ReadResult ReadFrameStream(ReaderContext& context, MovieInfo& info, const FrameStreamFormat& format) {
  MediaSource& source = context.source;
  if (source.Size() == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotOpenFile);
  const uint64_t audioStart = SkipLeadingId3v2(source);
  std::vector<uint8_t> buffer;
  // The rest of the head window, unless a large tag left little of it.
  const size_t headBytes = source.Head().size();
  const ByteView window = audioStart < headBytes / 2 ? source.Head().From(static_cast<size_t>(audioStart))
                                                     : source.Read(audioStart, kAudioWindow, buffer);
  size_t offset = 0;
  AudioFrame first;
  if (!FindConfirmedFrame(window, format, offset, first)) {
    TraceRead(context, "no frame that the next one confirms in %zu bytes from %llu", window.size(),
              static_cast<unsigned long long>(audioStart));
    return ReadResult::Fail(ReadFailure::kNotThisFormat, TextId::kCannotReadHeader);
  }
  TraceRead(context, "first confirmed frame at %llu", static_cast<unsigned long long>(audioStart + offset));

  const uint64_t streamStart = audioStart + offset;
  // The tags: an ID3v2 tag in front as far as the head window holds it, then an ID3v1 tag at the
  // end for what the first did not say.
  ReadId3v2Tags(source.Head(), context.streams);
  const uint64_t trailing = format.trailingTags ? TrailingTagBytes(source, streamStart, &context.streams) : 0;
  const uint64_t streamBytes = source.Size() - streamStart - trailing;
  // The walk stops at the window's end or the first frame that does not follow; a window holding
  // the whole stream ends where the tags start.
  const bool windowHoldsStream = streamBytes <= window.size() - offset;
  const Walk walk = WalkFrames(window.Sub(offset, static_cast<size_t>(std::min<uint64_t>(streamBytes, window.size() - offset))),
                               first, format);
  const StreamTotals stated =
      format.firstFrameTotals ? format.firstFrameTotals(window.From(offset), first) : StreamTotals{};
  // A frame that holds a VBR header carries no audio, and an encoder may give it a higher bit rate
  // than the stream's so that the header fits: the stream's constant rate is the next frame's.
  uint32_t constantBitRate = first.bitRate;
  AudioFrame second;
  if (stated.frames != 0 && format.parse(window.From(offset + first.length), second) && Follows(first, second))
    constantBitRate = second.bitRate;

  uint64_t samples = 0;
  uint64_t bytes = streamBytes;
  if (stated.frames != 0) {
    samples = uint64_t{stated.frames} * first.samples;
    if (stated.bytes > streamBytes)  // a file cut after its header was written: the part that is there
      samples = static_cast<uint64_t>(static_cast<double>(samples) * static_cast<double>(streamBytes) / stated.bytes);
    else if (stated.bytes != 0)
      bytes = stated.bytes;
  } else if (windowHoldsStream && walk.reachedEnd) {
    samples = walk.samples;
  } else if (walk.bytes != 0) {
    samples = streamBytes * walk.samples / walk.bytes;  // the walked frames' average, scaled
  }
  const bool variable = stated.frames != 0 ? stated.variable : !walk.constantBitRate;

  info.headerSize = static_cast<uint32_t>(std::min<uint64_t>(streamStart, UINT32_MAX));
  info.audioCount = 1;
  AudioStreamInfo& audio = info.audio[0];
  audio.formatTag = first.formatTag;
  audio.channels = first.channels;
  audio.sampleRate = first.sampleRate;
  audio.size = static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
  audio.sampleCount = static_cast<uint32_t>(std::min<uint64_t>(samples, UINT32_MAX));
  audio.duration = static_cast<uint32_t>(samples / first.sampleRate);
  if (!variable && constantBitRate != 0)
    audio.byteRate = constantBitRate / 8;
  else if (samples != 0)
    audio.byteRate = static_cast<uint32_t>(std::min<uint64_t>(bytes * first.sampleRate / samples, UINT32_MAX));
  // A coding whose headers state no bit rate (ADTS, E-AC-3) is neither.
  if (first.bitRate != 0) SetText(audio.bitrateMode, variable ? "VBR" : "CBR");
  info.duration = audio.duration;
  info.durationMilli = (samples * 1000 + first.sampleRate / 2) / first.sampleRate;
  return {};
}

}  // namespace mv
