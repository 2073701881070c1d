#include "readers/RealAudioReader.h"

#include <algorithm>

#include "readers/RealAudioHeader.h"
#include "text/TextField.h"

namespace mv {

ReadResult GetRealAudioInfo(ReaderContext& context, MovieInfo& info) {
  RealAudioFormat format;
  if (!ReadRealAudioHeader(context.source.Head(), format)) return ReadResult::Fail(ReadFailure::kHeadersIncomplete, TextId::kCannotReadHeader);
  const uint64_t size = context.source.Size();
  const uint64_t dataStart = std::min(format.dataStart, size);
  // The data size the header states, where the file holds that much; a cut file (or a header that
  // states none) has what remains after the header.
  const uint64_t present = size - dataStart;
  const uint64_t dataBytes = format.dataBytes != 0 ? std::min<uint64_t>(format.dataBytes, present) : present;

  info.headerSize = static_cast<uint32_t>(std::min<uint64_t>(dataStart, UINT32_MAX));
  info.audioCount = 1;
  AudioStreamInfo& audio = info.audio[0];
  SetText(audio.codecName, RealAudioCodecName(format));
  audio.channels = format.channels;
  audio.sampleRate = format.sampleRate;
  audio.byteRate = format.bytesPerMinute / 60;
  audio.size = static_cast<uint32_t>(std::min<uint64_t>(dataBytes, UINT32_MAX));
  if (format.bytesPerMinute != 0) {
    audio.duration = static_cast<uint32_t>(std::min<uint64_t>(dataBytes * 60 / format.bytesPerMinute, UINT32_MAX));
    audio.sampleCount = static_cast<uint32_t>(std::min<uint64_t>(dataBytes * 60 * format.sampleRate / format.bytesPerMinute, UINT32_MAX));
  }
  info.duration = audio.duration;
  return {};
}

}  // namespace mv
