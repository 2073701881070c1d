/*
 * Turns a row's streams into CRLF-ended lines of semicolon-separated fields, one per stream. The
 * header line is built from the kFields table, and StreamLine builds a parallel array of values. A
 * static_assert ties the two together, so header and lines always have the same number of fields.
 */
#include "list/StreamCsv.h"

#include <iterator>

#include "list/CsvField.h"
#include "list/StreamFacts.h"

namespace mv {
namespace {

constexpr char kLineEnd[] = "\r\n";

// The header names; their order must match the order of the values in StreamLine.
constexpr const char* kFields[] = {
    "File",     "Stream index", "Kind",           "Codec",       "Codec name", "Language", "Title",    "Default",
    "Forced",   "Width",        "Height",         "Frame rate",  "Bit depth",  "HDR",      "Rotation", "Channels",
    "Channel layout", "Sample rate", "Bit rate",  "Playable",    "Decoder",    "Missing",  "Package",
};

// Zero stands for an unknown measure and becomes an empty field rather than "0".
std::string Measure(uint64_t value) { return value != 0 ? std::to_string(value) : std::string(); }

// By Playability: not asked, plays, missing.
constexpr const char* kPlayable[] = {"", "1", "0"};

std::string StreamLine(const std::string& file, size_t index, const MediaStream& s) {
  const bool video = s.kind == MediaKind::Video;
  const bool audio = s.kind == MediaKind::Audio;
  // Fields that belong to another kind of stream stay empty, so that every line keeps all its
  // columns.
  const std::string fields[] = {
      CsvField(file, false),
      std::to_string(index),
      MediaKindName(s.kind),
      CsvField(s.codec, false),
      CsvField(s.codecName, false),
      CsvField(s.language, false),
      CsvField(s.title, false),
      s.isDefault ? "1" : "0",
      s.forced ? "1" : "0",
      video ? Measure(s.width > 0 ? uint64_t(s.width) : 0) : "",
      video ? Measure(s.height > 0 ? uint64_t(s.height) : 0) : "",
      video ? ThousandthsText(s.frameRateMilli) : "",
      Measure(s.bitDepth),
      video ? HdrName(s) : "",
      video ? std::to_string(s.rotation) : "",
      audio ? Measure(s.channels) : "",
      audio ? CsvField(s.channelLayout, false) : "",
      audio ? Measure(s.sampleRate) : "",
      audio ? Measure(s.bitRate) : "",
      kPlayable[static_cast<size_t>(s.playback.state)],
      CsvField(s.playback.element, false),
      CsvField(s.playback.missing, false),
      CsvField(s.playback.package, false),
  };
  // Adding a value without a header name, or the reverse, stops the build here.
  static_assert(std::size(fields) == std::size(kFields));
  std::string line = fields[0];
  // Values are joined with ';' between them, so there is none at the end of the line.
  for (size_t i = 1; i < std::size(fields); ++i) line += ';' + fields[i];
  return line + kLineEnd;
}

}  // namespace

std::string StreamCsvHeaderLine() {
  std::string line;
  // The first name gets no separator before it.
  for (const char* name : kFields) line += (line.empty() ? "" : ";") + std::string(name);
  return line + kLineEnd;
}

std::string StreamCsvLines(const FileRow& row) {
  std::string lines;
  // A row without a stream list gives an empty string, not just a header.
  if (!row.streams) return lines;
  for (size_t i = 0; i < row.streams->streams.size(); ++i)
    lines += StreamLine(row.narrowCaption, i, row.streams->streams[i]);
  return lines;
}

}  // namespace mv
