#pragma once
// Helpers of the differential tests that compare a reader with ffprobe: its JSON output for a file,
// its fractions as the record's units, a tally of agreement per field, and the check of one file of
// a video matrix that ffmpeg makes from its test pattern.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/ContainerReader.h"
#include "support/Json.h"
#include "support/MadeMedia.h"

namespace mv::test {

// ffprobe -v error -of json -show_streams -show_format on a file of media, parsed (Null when it
// failed).
Json Ffprobe(const MadeMedia& media, const std::string& name);
// The same with -show_chapters too.
Json FfprobeWithChapters(const MadeMedia& media, const std::string& name);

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

// One file of a video matrix: the test pattern at a frame rate (and a tone when audioSource names a
// lavfi source) for some seconds, encoded with options, and what the reader must state of it.
struct VideoMatrixFile {
  std::string name;  // in the test's folder of made media, with the extension that picks ffmpeg's muxer
  std::string rate;
  std::string audioSource;
  std::string seconds;
  std::vector<std::string> options;  // the codings, an aspect, ...
  ContainerReader reader;
  const char* codecName;  // ffprobe's codec_name, with fourCC ours; null: our FourCC is ffprobe's codec_tag_string
  const char* fourCC;
  bool aspect;  // the reader states the display aspect of this coding in this container
};

// Makes the file, reads it, and checks duration (to the second), video codec, size, frame rate and
// aspect, and the first audio stream's channels and sample rate against ffprobe.
void CheckVideoMatrixFile(const MadeMedia& media, const VideoMatrixFile& file, Agreement& agreement);

}  // namespace mv::test
