/*
 * Maps a column type number to the text of one file-list cell. GetColData formats every
 * record-backed type for the export, and one nine-case AudioCell serves both audio slots.
 * ListCellText first decides whether the file has the value at all and returns a blank when it
 * does not, otherwise deferring to GetColData. StreamCellText builds the three stream-list columns
 * by walking the streams in order.
 */
#include "list/ColumnCells.h"

#include <cstdio>

#include "text/TextField.h"
#include "list/CellText.h"
#include "list/ColumnCatalogue.h"
#include "list/StreamFacts.h"

namespace mv {
namespace {

std::string Number(int64_t value) { return std::to_string(value); }
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

std::string FormatTag(uint16_t tag) {
  char text[16];
  // The tag prints in upper-case hex with at least four digits: 0x55 becomes "0x0055".
  std::snprintf(text, sizeof text, "0x%04X", tag);
  return text;
}

// Types 13..21 and 22..30 show the same nine values of the first and the second audio slot.
std::string AudioCell(const AudioStreamInfo& a, int offset) {
  // The offset is the type minus the first type of the slot's range; anything past 7 falls to the
  // default and gives the stream size.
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
  // The two audio ranges are handled before the switch, which is why the switch has no cases from
  // 13 to 30.
  if (type >= 13 && type <= 21) return AudioCell(m.audio[0], type - 13);
  if (type >= 22 && type <= 30) return AudioCell(m.audio[1], type - 22);
  switch (type) {
    case 1: return std::string(GetText(m.videoFourCC));
    case 2: return std::string(GetText(m.videoCodecName));
    case 3: return SupportedText(m.videoSupported);
    // For example, "1920 * 1080"; both numbers are written as they are, with no unit.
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
    // The file size is counted in kilobytes, so it starts at unit 1: 2048 shows as "2.00" in the
    // megabyte word.
    case 32: return SizeText(m.fileSizeKB, 1);
    case 33: return SizeText(m.calcSize, 0);
    case 34: return Number(m.quality) + " %";
    case 35: return std::string(GetText(m.fileDate));
    case 36: return m.drm != 0 ? "DRM" : "";
    case 37: return std::string(GetText(m.infoText));
    default: return {};
  }
}

// The list's cell: what GetColData writes, except that a value the file does not have is blank,
// as the JSON output's null: the video measures of a file without video, the cells of an audio stream it
// does not have, and measures that are zero (no "0 * 0", no "0 fps").
std::string ListCellText(const MovieInfo& m, int type) {
  const auto audioKnown = [&](const AudioStreamInfo& a, int slot, int offset) {
    // With audioCount 1, every type from 22 to 30 is blank, including the codec name and the
    // supported flag.
    if (slot >= m.audioCount) return false;
    switch (offset) {
      case 0: return a.formatTag != 0;
      case 3: return a.duration != 0;
      case 4: return a.channels != 0;
      case 5: return a.sampleCount != 0;
      case 6: return a.sampleRate != 0;
      case 7: return a.byteRate != 0;
      case 8: return a.size != 0;
      // Offsets 1 and 2 (codec name and supported flag) stay shown for an existing slot even when
      // they are empty or zero.
      default: return true;
    }
  };
  bool known = true;
  // For an audio-only file, types 3..8 and 10 are blanked, while the FourCC, codec name and aspect
  // text (1, 2, 9) still go through GetColData.
  if (type >= 13 && type <= 21) known = audioKnown(m.audio[0], 0, type - 13);
  else if (type >= 22 && type <= 30) known = audioKnown(m.audio[1], 1, type - 22);
  else if (m.audioOnly != 0 && ((type >= 3 && type <= 8) || type == 10)) known = false;  // its texts are empty anyway
  else switch (type) {
      // The cell is blank only when both are zero; 640 by 0 still shows as "640 * 0".
      case 4: known = m.width != 0 || m.height != 0; break;
      case 5: known = m.videoByteRate != 0; break;
      case 6: known = m.frameCount != 0; break;
      case 7: known = m.frameRateMilli != 0; break;
      case 8: known = m.videoDuration != 0; break;
      case 10: known = m.videoSize != 0; break;
      case 12: known = m.audioSize != 0; break;
      case 33: known = m.calcSize != 0; break;
      default: break;
    }
  // Types outside the checks above stay known, and GetColData gives their text or, for unknown
  // types, an empty string.
  return known ? GetColData(m, type) : std::string();
}

std::string StreamCellText(const StreamList* streams, int type) {
  if (!streams) return {};
  std::string cell;
  bool known = false;  // a cell of languages all unknown stays blank
  const auto add = [&](std::string_view part) { cell += (cell.empty() ? "" : ", ") + std::string(part); };
  for (const MediaStream& s : streams->streams) {
    // With languages "" and "eng" the cell reads "?, eng"; if every audio language is empty, known
    // stays false and the cell is blank.
    if (type == kFirstStreamColumnType && s.kind == MediaKind::Audio) {
      known = known || !s.language.empty();
      add(s.language.empty() ? "?" : s.language);
    } else if (type == kFirstStreamColumnType + 1 && s.kind == MediaKind::Subtitle) {
      // A subtitle sets known whatever it carries, so one with neither a language nor a codec
      // still shows "?".
      known = true;
      add(!s.language.empty() ? s.language : !s.codec.empty() ? s.codec : "?");
    } else if (type == kFirstStreamColumnType + 2 && s.kind == MediaKind::Video && HdrName(s)[0] != '\0') {
      return HdrName(s);
    }
  }
  return known ? cell : std::string();
}

}  // namespace mv
