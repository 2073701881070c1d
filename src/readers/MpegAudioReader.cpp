#include "readers/MpegAudioReader.h"

#include "readers/AudioTags.h"
#include "readers/FrameStream.h"
#include "readers/MpegAudioHeader.h"

namespace mv {
namespace {

StreamTotals VbrTotals(ByteView frameBytes, const AudioFrame& frame) {
  const MpegVbrHeader vbr = ReadMpegVbrHeader(frameBytes.Sub(0, frame.length), frame);
  return vbr.found ? StreamTotals{vbr.frames, vbr.bytes, vbr.variable} : StreamTotals{};
}

// Two frames after the first: an 11-bit sync with valid fields turns up often enough by chance in
// other data (and inside tags) that one following frame is weak evidence. Garbage before the first
// frame is searched through for 64 KiB.
constexpr FrameStreamFormat kMpegAudio = {.parse = &ParseMpegAudioFrame,
                                          .confirmations = 2,
                                          .searchBytes = 64 * 1024,
                                          .trailingTags = true,
                                          .firstFrameTotals = &VbrTotals};

// The probe looks at the first bytes only: a file the signature scan did not recognise is not
// searched far for a sync.
constexpr size_t kProbeSearchBytes = 128;

}  // namespace

ReadResult GetMpegAudioInfo(ReaderContext& context, MovieInfo& info) {
  ReadResult result = ReadFrameStream(context, info, kMpegAudio);
  if (!result.ok()) return result;
  // The layer by name, from the first frame where the head holds it.
  MediaSource& source = context.source;
  AudioFrame first;
  MediaStream& stream = context.streams.AddStream(MediaKind::Audio);
  if (ParseMpegAudioFrame(source.Head().From(info.headerSize), first))
    stream.codec = first.formatTag == kMpegLayer3FormatTag ? "mp3" : MpegAudioLayer(first) == 1 ? "mp1" : "mp2";
  return result;
}

bool ProbeId3v2(ByteView head) { return Id3v2TagSize(head) != 0; }

bool ProbeMpegAudioFrames(ByteView head) {
  FrameStreamFormat format = kMpegAudio;
  format.searchBytes = kProbeSearchBytes;
  size_t offset = 0;
  AudioFrame first;
  return FindConfirmedFrame(head, format, offset, first);
}

}  // namespace mv
