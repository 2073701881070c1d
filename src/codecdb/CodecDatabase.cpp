/*
 * Loads codecs.xml line by line into a video table keyed by FourCC and an audio table keyed by a
 * 16-bit tag, then answers name and URL lookups from them. The loader follows the current part
 * from the "Video" and "Audio" words it meets and reads each "<Codec>" line with Between and
 * ParseHexTag. It also collects the numbers of lines it could not read. Tables are built aside and
 * replace the shared ones only when the file opened; otherwise the earlier tables and skippedLines
 * stay as they were.
 */
#include "codecdb/CodecDatabase.h"

#include <optional>
#include <string_view>

#include "codecdb/ExtensionList.h"
#include "sys/TextLines.h"
#include "text/TextField.h"

namespace mv {
namespace {

std::vector<VIDEOCODEC> videoTable;
std::vector<AUDIOCODEC> audioTable;

enum class Part { None, Video, Audio };

// The text between open and the following close, searched from *pos; *pos moves past close.
std::optional<std::string_view> Between(std::string_view line, std::string_view open, std::string_view close,
                                        size_t* pos) {
  const size_t start = line.find(open, *pos);
  if (start == std::string_view::npos) return std::nullopt;
  const size_t from = start + open.size();
  const size_t end = line.find(close, from);
  if (end == std::string_view::npos) return std::nullopt;
  *pos = end + close.size();
  return line.substr(from, end - from);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a hexadecimal number as "%x" does: leading blanks, an optional 0x prefix, then digits up to
// the first other character. Empty when there is no digit. The low 16 bits are the result.
std::optional<uint16_t> ParseHexTag(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\v' ||
                             text[i] == '\f' || text[i] == '\r'))
    ++i;
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigit(text[i + 2]) >= 0)
    i += 2;
  // "0x" alone has no hex digit after the prefix, so only its "0" is read and the result is 0.
  uint32_t value = 0;
  bool any = false;
  for (int d; i < text.size() && (d = HexDigit(text[i])) >= 0; ++i) {
    value = (value << 4) | static_cast<uint32_t>(d);
    any = true;
  }
  if (!any) return std::nullopt;
  // For example, "12345" reads as 0x12345 and is cut to 0x2345.
  return static_cast<uint16_t>(value);
}

struct Tables {
  std::vector<VIDEOCODEC> video;
  std::vector<AUDIOCODEC> audio;
};

// One "<Codec>" line into the table of the current part; false when the line cannot be read.
bool AddCodecLine(std::string_view line, Part part, Tables& tables) {
  if (part == Part::None) return false;
  size_t pos = 0;
  const auto code = Between(line, "<Code>", "</Code>", &pos);
  // Each tag is searched from where the previous one ended, so Code, Name and Url must come in
  // that order on the line.
  const auto name = code ? Between(line, "<Name>", "</Name>", &pos) : std::nullopt;
  const auto url = name ? Between(line, "<Url>", "</Url>", &pos) : std::nullopt;
  if (!url) return false;
  if (part == Part::Video) {
    VIDEOCODEC entry{};
    // A code as long as the array or longer is refused, and the line is counted as skipped.
    if (code->size() >= sizeof entry.code) return false;  // not a FourCC
    SetText(entry.code, *code);
    SetText(entry.name, *name);
    SetText(entry.url, *url);
    tables.video.push_back(entry);
  } else {
    // The audio code is a hexadecimal tag such as "0x55"; a code with no hex digit makes the line
    // skipped.
    const auto tag = ParseHexTag(*code);
    if (!tag) return false;
    AUDIOCODEC entry{};
    entry.tag = *tag;
    SetText(entry.name, *name);
    SetText(entry.url, *url);
    tables.audio.push_back(entry);
  }
  return true;
}

bool SameFourCC(const char* a, const char* b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  for (;; ++a, ++b) {
    // Letters compare without case, and the loop ends only when both strings end at the same
    // place.
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
    if (*a == '\0') return true;
  }
}

// The last entry from 1 up that matches, else entry 0; nullptr for an empty table.
template <typename Entry, typename Match>
const Entry* Find(const std::vector<Entry>& table, Match matches) {
  if (table.empty()) return nullptr;
  // Searching down from the last entry makes a later duplicate win over an earlier one. Entry 0 is
  // never tested: it answers every code no other entry matches. For a one-entry table the loop
  // does not run.
  for (size_t i = table.size() - 1; i >= 1; --i)
    if (matches(table[i])) return &table[i];
  return &table[0];
}

const VIDEOCODEC* FindVideo(const char* fourcc) {
  if (!fourcc) fourcc = "";
  return Find(videoTable, [fourcc](const VIDEOCODEC& e) { return SameFourCC(e.code, fourcc); });
}

const AUDIOCODEC* FindAudio(uint16_t tag) {
  return Find(audioTable, [tag](const AUDIOCODEC& e) { return e.tag == tag; });
}

}  // namespace

int LoadCodecDatabase(const std::string& programFolder, std::vector<size_t>* skippedLines) {
  Tables tables;
  Part part = Part::None;
  std::vector<size_t> skipped;
  size_t lineNumber = 0;
  const bool opened = sys::ReadTextLines(
      sys::FromNative(programFolder + "/codecs.xml"),
      [&](std::string_view line) {
        ++lineNumber;
        // The extension line is taken before the length limit, so it may be any length. Its text
        // runs from after the 15-character opening tag to the next '<' or the line's end.
        if (line.find("<FileExtension>") != std::string_view::npos) {
          std::string_view list = line.substr(line.find("<FileExtension>") + 15);
          ExtensionList().assign(list.substr(0, list.find('<')));
          return;
        }
        if (line.size() > kCodecLineMax) {
          skipped.push_back(lineNumber);
          return;
        }
        // Both words are searched anywhere in the line before its codec is read, so a codec line
        // containing either word switches the part for itself. A line with both words ends in the
        // audio part.
        if (line.find("Video") != std::string_view::npos) part = Part::Video;
        if (line.find("Audio") != std::string_view::npos) part = Part::Audio;
        if (line.find("<Codec>") != std::string_view::npos && !AddCodecLine(line, part, tables))
          skipped.push_back(lineNumber);
      },
      nullptr);
  if (!opened) return -1;
  videoTable = std::move(tables.video);
  audioTable = std::move(tables.audio);
  if (skippedLines) *skippedLines = std::move(skipped);
  return 0;
}

const std::vector<VIDEOCODEC>& VideoCodecTable() { return videoTable; }
const std::vector<AUDIOCODEC>& AudioCodecTable() { return audioTable; }

const char* VideoCodecName(const char* fourcc) {
  const VIDEOCODEC* e = FindVideo(fourcc);
  return e ? e->name : "";
}

const char* VideoCodecUrl(const char* fourcc) {
  const VIDEOCODEC* e = FindVideo(fourcc);
  return e ? e->url : "";
}

const char* AudioCodecName(uint16_t tag) {
  const AUDIOCODEC* e = FindAudio(tag);
  return e ? e->name : "";
}

const char* AudioCodecUrl(uint16_t tag) {
  const AUDIOCODEC* e = FindAudio(tag);
  return e ? e->url : "";
}

void ResetCodecDatabaseForTests() {
  videoTable.clear();
  audioTable.clear();
  ExtensionList().clear();
}

}  // namespace mv
