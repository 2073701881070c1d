/*
 * Fills the language's detail formats from a movie record to make the file, video and audio lines
 * shown for a selected row, and joins them into the clipboard text. FormatDetailsLines calls one
 * line builder per part. The video and audio parts are filled only when the record names a codec,
 * and the stream lines come from StreamDetailsLines.
 */
#include "list/DetailsLines.h"

#include "settings/LangTexts.h"
#include "settings/TextFormat.h"
#include "list/CellText.h"
#include "list/StreamDetailsLines.h"

namespace mv {
namespace {

// Caps the audio lines at three, however large audioCount is.
constexpr int kAudioSlots = 3;

// 32-bit record fields are printed as signed values, as the list cells print them.
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// Truncating conversion: 16000 bytes/s gives 128 kbit/s.
int32_t KilobitsPerSecond(uint32_t byteRate) { return Signed(byteRate * 8u / 1000u); }

std::string FileLine(const MovieInfo& m) {
  // The duration in seconds splits into hours, minutes and seconds: 3725 gives 1, 2 and 5.
  return FormatText(LangText(TextId::kFileDetailsLine),
                    {SizeText(m.fileSizeKB, 1), SizeText(m.calcSize, 0), Signed(m.duration / 3600),
                     Signed(m.duration / 60 % 60), Signed(m.duration % 60), m.containerName, m.audioCount,
                     m.quality, m.infoText, m.drm != 0 ? "DRM" : ""});
}

std::string VideoLine(const MovieInfo& m) {
  // The frame rate is held in thousandths: 29970 gives 29 and 970.
  return FormatText(LangText(TextId::kVideoDetailsLine),
                    {SizeText(m.videoSize, 0), KilobitsPerSecond(m.videoByteRate), Signed(m.frameRateMilli / 1000),
                     Signed(m.frameRateMilli % 1000), m.width, m.height, m.aspectRatioText, m.videoFourCC,
                     m.videoCodecName, SupportedText(m.videoSupported)});
}

std::string AudioLine(const AudioStreamInfo& a) {
  return FormatText(LangText(TextId::kAudioDetailsLine),
                    {SizeText(a.size, 0), KilobitsPerSecond(a.byteRate), Signed(a.sampleRate), a.channels,
                     a.formatTag, a.codecName, a.bitrateMode, a.extraInfo, SupportedText(a.supported)});
}

}  // namespace

DetailsLines FormatDetailsLines(const MovieInfo& record, const StreamList* streams) {
  DetailsLines lines;
  lines.fileLine = FileLine(record);
  if (record.videoCodecName[0] != '\0') {
    lines.videoLine = VideoLine(record);
    lines.videoLink = record.videoCodecUrl;
  }
  // The first slot's codec name gates every audio line and the link, even when later slots hold
  // names.
  if (record.audio[0].codecName[0] != '\0') {
    for (int i = 0; i < record.audioCount && i < kAudioSlots; ++i) lines.audioLines.push_back(AudioLine(record.audio[i]));
    lines.audioLink = record.audio[0].codecUrl;
  }
  lines.streamLines = StreamDetailsLines(streams);
  return lines;
}

std::string CopyInfoText(const std::string& caption, const std::string& fileLine, const std::string& videoLine,
                         const std::vector<std::string>& audioLines) {
  // The video line is written even when empty, which leaves a blank line before the audio lines.
  std::string text = caption + "\r\n\r\n" + fileLine + "\r\n" + videoLine + "\r\n";
  for (const std::string& line : audioLines) text += line + "\r\n";
  return text;
}

}  // namespace mv
