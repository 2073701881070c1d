/*
 * Remembers one-stream type detections by key in a map, filled lazily from the stamped file on the
 * first Find or Keep and extended by one appended line for each new Keep. Line writes a record as
 * tab-separated text, and ParseLine reads it back, checking the field count, each number's range
 * and the length's parse, and dropping any line that fails. mutex_ guards loaded_, kept_ and the
 * file, so either method may be called from several threads.
 */
#include "sys/linux/IdentifyCache.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace mv::sys {
namespace {

// A line: the key, the stream's kind, its whole numbers (kNumberCount of them, in the order of
// WholeNumbers), its length, FourCC and coding name, separated by tabs.
constexpr size_t kNumberCount = 9;
// 2 + 9 + 3 = 14: key, kind, nine whole numbers, length, FourCC and coding name.
constexpr size_t kFieldCount = 2 + kNumberCount + 3;

// This order fixes the file's columns, kMost and the n[] indexes in ParseLine; changing one means
// changing all three.
std::array<uint64_t, kNumberCount> WholeNumbers(const DiscoveredStream& s) {
  return {uint64_t(s.width), uint64_t(s.height), s.frameRateNum, s.frameRateDen, s.bitRate,
          s.formatTag,       s.channels,         s.sampleRate,   s.byteRate};
}

std::string Line(const std::string& key, const DiscoveredStream& stream) {
  std::string line = key + '\t' + std::to_string(int(stream.kind));
  for (const uint64_t v : WholeNumbers(stream)) line += '\t' + std::to_string(v);
  char length[64];
  // "%a" writes the double in hexadecimal, e.g. 1.5 as "0x1.8p+0", which strtod reads back to the
  // same value.
  std::snprintf(length, sizeof length, "%a", stream.lengthSeconds);  // exact
  return line + '\t' + length + '\t' + stream.fourCC + '\t' + stream.codingName;
}

bool Whole(std::string_view field, uint64_t most, uint64_t& value) {
  // At most 19 digits always fit in uint64_t, so strtoull cannot overflow; digits only refuses the
  // signs and spaces strtoull would take.
  if (field.empty() || field.size() > 19 || field.find_first_not_of("0123456789") != std::string_view::npos) return false;
  value = std::strtoull(std::string(field).c_str(), nullptr, 10);
  return value <= most;
}

// One kept answer; false for a line that is not one.
bool ParseLine(std::string_view line, std::string& key, DiscoveredStream& stream) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t tab = line.find('\t', start);
    // Empty fields between two tabs still count, so the field count below is exact.
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (fields.size() != kFieldCount || fields[0].empty()) return false;
  uint64_t kind = 0;
  std::array<uint64_t, kNumberCount> n{};
  // Each bound is the largest value of the type its number is cast to below, so no cast cuts a
  // value.
  constexpr std::array<uint64_t, kNumberCount> kMost = {INT32_MAX,  INT32_MAX,  UINT32_MAX, UINT32_MAX, UINT32_MAX,
                                                        UINT16_MAX, UINT16_MAX, UINT32_MAX, UINT32_MAX};
  // Kinds above StreamKind::Other are refused.
  if (!Whole(fields[1], uint64_t(StreamKind::Other), kind)) return false;
  for (size_t i = 0; i < kNumberCount; ++i)
    if (!Whole(fields[2 + i], kMost[i], n[i])) return false;
  const std::string length(fields[2 + kNumberCount]);
  char* end = nullptr;
  const double seconds = std::strtod(length.c_str(), &end);
  // An empty length or any text left after the number rejects the line.
  if (length.empty() || *end != '\0') return false;
  // stream and key are only written once every check has passed.
  stream = {.kind = StreamKind(kind),
            .lengthSeconds = seconds,
            .width = int32_t(n[0]),
            .height = int32_t(n[1]),
            .frameRateNum = uint32_t(n[2]),
            .frameRateDen = uint32_t(n[3]),
            .bitRate = uint32_t(n[4]),
            .formatTag = uint16_t(n[5]),
            .channels = uint16_t(n[6]),
            .sampleRate = uint32_t(n[7]),
            .byteRate = uint32_t(n[8]),
            .fourCC = std::string(fields[3 + kNumberCount]),
            .codingName = std::string(fields[4 + kNumberCount])};
  key = fields[0];
  return true;
}

}  // namespace

void IdentifyCache::Load() {
  // loaded_ is set first, so a file that gives nothing is not read again.
  loaded_ = true;
  std::string key;
  DiscoveredStream stream;
  file_.Load([&](std::string_view line) {
    // A key on several lines keeps the last line read.
    if (ParseLine(line, key, stream)) kept_[key] = stream;
  });
}

std::optional<DiscoverResult> IdentifyCache::Find(const std::string& key) {
  const std::lock_guard lock(mutex_);
  if (!loaded_) Load();
  const auto found = kept_.find(key);
  if (found == kept_.end()) return std::nullopt;
  // Every kept answer is ok with its single stream.
  return DiscoverResult{true, {}, {found->second}};
}

void IdentifyCache::Keep(const std::string& key, const DiscoverResult& identified) {
  // A type detection names one stream; anything else is not an answer this file can hold.
  if (!identified.ok || identified.streams.size() != 1 || key.empty()) return;
  const DiscoveredStream& stream = identified.streams[0];
  if (!FitsField(key) || !FitsField(stream.fourCC) || !FitsField(stream.codingName)) return;
  const std::lock_guard lock(mutex_);
  if (!loaded_) Load();
  // emplace keeps the first stream for a key, so this process never appends two lines for one key.
  if (!kept_.emplace(key, stream).second) return;  // another thread kept it first
  file_.Append(Line(key, stream));
}

}  // namespace mv::sys
