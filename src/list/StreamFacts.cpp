/*
 * Small text helpers over a stream's fields. Each gives an empty text, or falls back to another
 * field, when its value is unknown.
 */
#include "list/StreamFacts.h"

namespace mv {

const char* HdrName(const MediaStream& stream) {
  // Only these two transfer names give a name; any other gives an empty text.
  if (stream.transfer == "smpte2084") return "PQ";
  if (stream.transfer == "arib-std-b67") return "HLG";
  return "";
}

std::string ThousandthsText(uint64_t milli) {
  if (milli == 0) return {};
  std::string fraction = std::to_string(milli % 1000);
  // The fraction is padded to three digits: 29970 gives "29.970" and 25 gives "0.025".
  return std::to_string(milli / 1000) + '.' + std::string(3 - fraction.size(), '0') + fraction;
}

std::string DisplayAspectText(const MediaStream& stream) {
  // Either part being zero counts as unknown.
  if (stream.displayAspectNum == 0 || stream.displayAspectDen == 0) return {};
  return std::to_string(stream.displayAspectNum) + ':' + std::to_string(stream.displayAspectDen);
}

// The result refers to a field of stream, so it is valid only while that stream lives.
const std::string& CodecShortName(const MediaStream& stream) {
  if (!stream.codec.empty()) return stream.codec;
  if (!stream.codecTag.empty()) return stream.codecTag;
  return stream.codecName;
}

}  // namespace mv
