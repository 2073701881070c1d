#pragma once
// Helpers of the differential tests that compare a reader with ffprobe: its JSON output for a file,
// its fractions as the record's units, and a tally of agreement per field.
#include <map>
#include <string>

#include "support/Json.h"

namespace mv::test {

// ffprobe -v error -of json -show_streams -show_format on path, parsed (Null when it failed).
Json Ffprobe(const std::string& path);

// r_frame_rate "30000/1001" -> 29970 (frames per second x 1000).
uint32_t FfprobeRateMilli(const std::string& fraction);
// display_aspect_ratio "16:9" -> 177.8 (x 100); 0 when not a ratio.
double FfprobeAspect100(const std::string& ratio);

class Agreement {
 public:
  // Counts the field's case, and fails the test (naming the file and detail) when it disagrees.
  void Check(const std::string& field, bool agrees, const std::string& file, const std::string& detail);
  // One line per field: "agreement <field> agreed/total".
  void Print() const;

 private:
  std::map<std::string, std::pair<int, int>> counts_;
};

}  // namespace mv::test
