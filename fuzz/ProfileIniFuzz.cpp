// morvelin.ini of arbitrary text: read as the program reads the quality rating's thresholds (the
// rating itself runs on a record whose values come from the input too), then every key named in the
// input looked up.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "core/DeriveValues.h"
#include "list/QualityThresholdsIni.h"
#include "settings/ProfileIni.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = mv::fuzz::WriteInput(data, size, "morvelin.ini");

  mv::fuzz::PrepareAnalysis();
  mv::MovieInfo record{};
  uint32_t values[5] = {};
  std::memcpy(values, data, std::min(size, sizeof values));
  record.frameRateMilli = values[0];
  record.width = static_cast<int32_t>(values[1]);
  record.videoByteRate = values[2];
  record.audio[0].byteRate = values[3];
  record.audio[0].sampleRate = values[4];
  mv::QualityRating(record, mv::ReadQualityThresholds(path), static_cast<uint8_t>(values[0] & 3));

  const mv::IniSection section = mv::IniSection::Read(path, "Quality");
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    section.GetInt(line.substr(0, line.find('=')), -1);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return 0;
}
