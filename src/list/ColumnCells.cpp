#include "list/ColumnCells.h"

#include <cstdio>

#include "text/TextField.h"
#include "list/CellText.h"

namespace mv {
namespace {

std::string Number(int64_t value) { return std::to_string(value); }
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

std::string FormatTag(uint16_t tag) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", tag);
  return text;
}

// Types 13..21 and 22..30 show the same nine values of the first and the second audio slot.
std::string AudioCell(const AudioStreamInfo& a, int offset) {
  switch (offset) {
    case 0: return FormatTag(a.formatTag);
    case 1: return std::string(GetText(a.codecName));
    case 2: return SupportedText(a.supported);
    case 3: return DurationText(a.duration);
    case 4: return Number(a.channels);
    case 5: return Number(Signed(a.sampleCount));
    case 6: return Number(Signed(a.sampleRate)) + " Hz";
    case 7: return BitRateText(a.byteRate);
    default: return SizeText(a.size, 0);
  }
}

}  // namespace

std::string GetColData(const MovieInfo& m, int type) {
  if (type >= 13 && type <= 21) return AudioCell(m.audio[0], type - 13);
  if (type >= 22 && type <= 30) return AudioCell(m.audio[1], type - 22);
  switch (type) {
    case 1: return std::string(GetText(m.videoFourCC));
    case 2: return std::string(GetText(m.videoCodecName));
    case 3: return SupportedText(m.videoSupported);
    case 4: return Number(m.width) + " * " + Number(m.height);
    case 5: return BitRateText(m.videoByteRate);
    case 6: return Number(Signed(m.frameCount));
    case 7: return FrameRateText(m.frameRateMilli);
    case 8: return DurationText(m.videoDuration);
    case 9: return std::string(GetText(m.aspectRatioText));
    case 10: return SizeText(m.videoSize, 0);
    case 11: return Number(m.audioCount);
    case 12: return SizeText(m.audioSize, 0);
    case 31: return std::string(GetText(m.containerName));
    case 32: return SizeText(m.fileSizeKB, 1);
    case 33: return SizeText(m.calcSize, 0);
    case 34: return Number(m.quality) + " %";
    case 35: return std::string(GetText(m.fileDate));
    case 36: return m.drm != 0 ? "DRM" : "";
    case 37: return std::string(GetText(m.infoText));
    default: return {};
  }
}

}  // namespace mv
