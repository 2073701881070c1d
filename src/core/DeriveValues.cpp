#include "core/DeriveValues.h"

#include <algorithm>
#include <string>

#include "codecdb/CodecDatabase.h"
#include "text/TextField.h"
#include "sys/CodecChecks.h"

// Record arithmetic here is 32-bit unsigned: products keep their low 32 bits and every division is
// guarded by a test of its divisor. A size left over after header and audio is taken from the 64-bit
// file size and never goes below zero: a header rate that exceeds the data leaves no video bytes.

namespace mv {
namespace {

bool Empty(const char* field) { return field[0] == '\0'; }

// whole - header - audio, 0 when the parts exceed the whole, at most what the 32-bit field holds.
uint32_t SizeLeft(uint64_t whole, uint32_t header, uint32_t audio) {
  const uint64_t parts = uint64_t{header} + audio;
  return whole > parts ? static_cast<uint32_t>(std::min<uint64_t>(whole - parts, UINT32_MAX)) : 0;
}

void CheckAndNameVideo(MovieInfo& m, sys::CodecChecks* checks) {
  if (Empty(m.videoFourCC)) {
    m.audioOnly = 1;
    return;
  }
  if (m.videoSupported == 0 && checks) {
    std::string driver;
    m.videoSupported = checks->VideoCodecInstalled(sys::FourCCFromText(GetText(m.videoFourCC)), &driver);
    if (m.videoSupported) SetText(m.videoDriver, driver);
  }
  if (Empty(m.videoCodecName)) SetText(m.videoCodecName, VideoCodecName(m.videoFourCC));
  if (Empty(m.videoCodecUrl)) SetText(m.videoCodecUrl, VideoCodecUrl(m.videoFourCC));
}

void CheckAndNameAudio(AudioStreamInfo& a, sys::CodecChecks* checks) {
  if (a.formatTag == 0) return;
  if (a.supported == 0 && checks) {
    std::string name;
    a.supported = checks->AudioTagInstalled(a.formatTag, &name);
    if (a.supported && Empty(a.codecName)) SetText(a.codecName, name);
  }
  if (Empty(a.codecName)) SetText(a.codecName, AudioCodecName(a.formatTag));
  if (Empty(a.codecUrl)) SetText(a.codecUrl, AudioCodecUrl(a.formatTag));
}

}  // namespace

void DeriveValues(MovieInfo& m, sys::CodecChecks* checks, const QualityThresholds& quality,
                  uint8_t videoScoreDivisor) {
  AudioStreamInfo& first = m.audio[0];
  const unsigned slots = std::min<unsigned>(m.audioCount, 3);

  CheckAndNameVideo(m, checks);
  if (m.aspectRatio100 == 0 && m.height != 0)
    m.aspectRatio100 = static_cast<uint16_t>(uint32_t(m.width) * 100u / uint32_t(m.height));
  if (Empty(m.aspectRatioText) && m.aspectRatio100 != 0) SetText(m.aspectRatioText, AspectText(m.aspectRatio100));

  // The first audio stream's play time: the file's, or the video's when a single stream claims less
  // than a minute or more than three hours.
  if (first.duration == 0 && m.duration != 0) first.duration = m.duration;
  if (slots == 1 && (first.duration < 60 || first.duration > 10800) && m.frameCount != 0 && m.frameRateMilli != 0)
    first.duration = m.frameCount * 1000u / m.frameRateMilli;
  if (m.audioOnly != 0 && first.duration == 0 && first.byteRate != 0) first.duration = first.size / first.byteRate;

  // Only sizes computed here go into the audio total; a size the reader supplied does not. A stated
  // rate above the one the stream kept (a nominal Vorbis rate), or a play time rounded up, cannot
  // make a stream larger than what the file holds besides its header and the streams before it.
  m.audioSize = 0;
  const uint64_t wholeFile = FileSizeBytes(m);
  for (unsigned i = 0; i < slots; ++i) {
    AudioStreamInfo& a = m.audio[i];
    CheckAndNameAudio(a, checks);
    if (a.duration == 0 && first.duration != 0) a.duration = first.duration;
    if (a.size == 0 && a.byteRate != 0 && a.duration != 0) {
      a.size = a.byteRate * a.duration;
      if (wholeFile != 0) a.size = std::min(a.size, SizeLeft(wholeFile, m.headerSize, m.audioSize));
      m.audioSize += a.size;
    } else if (a.byteRate == 0 && a.size != 0 && a.duration != 0) {
      a.byteRate = a.size / a.duration;
    }
    if (a.sampleCount == 0 && a.duration != 0 && a.sampleRate != 0) a.sampleCount = a.duration * a.sampleRate;
  }
  for (unsigned i = slots; i < m.audioCount; ++i) m.audioSize += first.size;  // streams without a slot

  if (m.videoDuration == 0 && m.frameCount != 0 && m.frameRateMilli != 0)
    m.videoDuration = m.frameCount * 1000u / m.frameRateMilli;
  if (m.videoDuration == 0 && m.duration != 0) m.videoDuration = m.duration;
  if (m.duration == 0 && m.videoDuration != 0) m.duration = m.videoDuration;
  if (m.duration == 0 && first.duration != 0) m.duration = first.duration;
  if (first.duration == 0 && m.videoDuration != 0)
    for (AudioStreamInfo& a : m.audio) a.duration = m.videoDuration;

  if (m.videoSize == 0 && m.videoByteRate != 0 && m.videoDuration != 0) m.videoSize = m.videoByteRate * m.videoDuration;
  const uint64_t fileSize = wholeFile;
  if (m.videoSize == 0 && m.calcSize != 0 && m.audioSize != 0) m.videoSize = SizeLeft(m.calcSize, m.headerSize, m.audioSize);
  if (m.videoSize == 0 && fileSize != 0 && m.audioSize != 0) m.videoSize = SizeLeft(fileSize, m.headerSize, m.audioSize);
  if (m.videoSize == 0 && m.audioCount == 0)
    m.videoSize = SizeLeft(m.calcSize != 0 ? m.calcSize : fileSize, m.headerSize, 0);
  if (m.videoByteRate == 0 && m.videoSize != 0 && m.videoDuration != 0) m.videoByteRate = m.videoSize / m.videoDuration;
  if (m.frameCount == 0 && m.frameRateMilli != 0 && m.videoDuration != 0)
    m.frameCount = m.frameRateMilli * m.videoDuration / 1000u;
  if (m.frameRateMilli == 0 && m.frameCount != 0 && m.videoDuration != 0)
    m.frameRateMilli = m.frameCount * 1000u / m.videoDuration;
  if (m.calcSize == 0 && m.videoSize != 0 && m.audioSize != 0) m.calcSize = m.headerSize + m.videoSize + m.audioSize;

  m.quality = QualityRating(m, quality, videoScoreDivisor);
}

}  // namespace mv
