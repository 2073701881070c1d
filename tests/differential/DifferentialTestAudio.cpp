// The elementary audio readers against ffprobe on a matrix of files ffmpeg writes at test time:
// codings x sampling rates x channel layouts x bit rate modes. Each field is compared with what
// ffprobe says (durations to the second) and the agreement per field and coding is printed.
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Analysis.h"
#include "readers/ContainerTable.h"
#include "readers/ReaderTest.h"
#include "support/MadeMedia.h"
#include "support/RunProgram.h"

namespace mv {
namespace {

// One row of the matrix: the container name that the signature scan is expected to return, the
// extension of the written file, and the ffmpeg output options. MP2 rows are filed under "MP3" and
// E-AC-3 rows under "AC3", because that name is what the scan must report.
struct Encoding {
  const char* coding;  // the reader's name for the row of agreements
  const char* extension;
  std::vector<std::string> options;  // ffmpeg's, after the input
};

// ffprobe's "-of flat" output as key -> value (quotes removed).
std::map<std::string, std::string> Probe(const test::MadeMedia& media, const std::filesystem::path& path) {
  // Returns an empty map when ffprobe fails, which the caller turns into a fatal failure.
  std::string out;
  if (media.Output(path.filename().string() + ".flat",
                   {"ffprobe", "-v", "error", "-of", "flat", "-show_streams", "-show_format", path.string()}, out) != 0)
    return {};
  std::map<std::string, std::string> fields;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    // Lines without '=' are skipped, so only key=value pairs reach the map.
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    // A value that starts with a quote loses its first and last characters, so
    // streams.stream.0.codec_name="mp3" is stored under that key as mp3.
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    fields[line.substr(0, eq)] = value;
  }
  return fields;
}

// Maps ffprobe's codec name to the format tag the reader is compared on; mp1 and mp2 share one
// tag, and an unknown name gives 0.
uint16_t FormatTagOf(const std::string& codec) {
  static const std::map<std::string, uint16_t> kTags = {{"mp3", 0x0055}, {"mp2", 0x0050}, {"mp1", 0x0050},
                                                        {"aac", 0x00FF}, {"ac3", 0x2000}, {"eac3", 0xEAC3},
                                                        {"dts", 0x2001}, {"flac", 0xF1AC}};
  const auto found = kTags.find(codec);
  return found == kTags.end() ? 0 : found->second;
}

// Builds 32 rows in a fixed order: 12 MPEG audio, 6 AAC, 8 AC-3/E-AC-3, 2 DTS and 4 FLAC. The
// index of a row names its file, m0 to m31.
std::vector<Encoding> Matrix() {
  std::vector<Encoding> m;
  for (const char* rate : {"44100", "22050"})
    for (const char* channels : {"1", "2"}) {
      m.push_back({"MP3", ".mp3", {"-ar", rate, "-ac", channels, "-c:a", "libmp3lame", "-b:a", "32k"}});
      // The same rate and layout as the line above, but with variable bit rate from the quality
      // setting instead of a fixed 32k.
      m.push_back({"MP3", ".mp3", {"-ar", rate, "-ac", channels, "-c:a", "libmp3lame", "-q:a", "5"}});
    }
  m.push_back({"MP3", ".mp3", {"-ar", "11025", "-ac", "1", "-c:a", "libmp3lame", "-b:a", "16k"}});  // MPEG-2.5
  for (const char* rate : {"48000", "32000", "24000"}) m.push_back({"MP3", ".mp2", {"-ar", rate, "-ac", "2", "-c:a", "mp2"}});
  for (const char* rate : {"44100", "16000"})
    for (const char* channels : {"1", "2", "6"})
      m.push_back({"AAC", ".aac", {"-ar", rate, "-ac", channels, "-c:a", "aac", "-b:a", "64k", "-f", "adts"}});
  for (const char* rate : {"48000", "44100"})
    for (const char* layout : {"mono", "stereo", "5.1"})
      m.push_back({"AC3", ".ac3", {"-ar", rate, "-channel_layout", layout, "-c:a", "ac3"}});
  for (const char* layout : {"stereo", "5.1"})
    m.push_back({"AC3", ".eac3", {"-ar", "48000", "-channel_layout", layout, "-c:a", "eac3"}});
  for (const char* layout : {"stereo", "5.1(side)"})  // the encoder's 5.1 layouts
    m.push_back({"DTS", ".dts", {"-ar", "48000", "-channel_layout", layout, "-strict", "-2", "-c:a", "dca"}});
  for (const char* rate : {"44100", "96000"})
    for (const char* format : {"s16", "s32"})
      m.push_back({"FLAC", ".flac", {"-ar", rate, "-ac", "2", "-sample_fmt", format, "-c:a", "flac"}});
  return m;
}

// The fixture supplies RunOnPath and the info it fills.
class DifferentialTestAudio : public test::ReaderTest {};

TEST_F(DifferentialTestAudio, ReadersAgreeWithFfprobe) {
  if (!test::ProgramInPath("ffmpeg") || !test::ProgramInPath("ffprobe")) GTEST_SKIP() << "ffmpeg or ffprobe missing";
  // Fixes the printed order of the fields. Every coding holds all five, because each file adds
  // every key of agrees.
  static const char* const kFields[] = {"container", "codec", "channels", "sample rate", "duration"};
  std::map<std::string, std::map<std::string, std::pair<int, int>>> agreement;  // coding -> field -> (agreed, all)
  const std::vector<Encoding> matrix = Matrix();
  const test::MadeMedia media("audio-matrix");
  for (size_t i = 0; i < matrix.size(); ++i) {
    const Encoding& e = matrix[i];
    const std::filesystem::path path = media.path() / ("m" + std::to_string(i) + e.extension);
    // The 2.5 s tone is the input; the chosen duration has to fall within a second of ffprobe's.
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2.5"};
    argv.insert(argv.end(), e.options.begin(), e.options.end());
    argv.push_back(path.string());
    std::string errors;
    ASSERT_EQ(media.Make(path, argv, &errors), 0) << errors;
    const auto probed = Probe(media, path);
    ASSERT_FALSE(probed.empty()) << path;
    // at() throws if ffprobe gave no codec name for the first stream.
    SCOPED_TRACE(path.filename().string() + " " + probed.at("streams.stream.0.codec_name"));

    const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    // The reader is picked by scanning the bytes, not by the extension, so the container check
    // also tests detection.
    const ContainerDescriptor* container = ScanSignature(ByteView(bytes), Containers());
    ASSERT_NE(container, nullptr);
    EXPECT_STREQ(container->name, e.coding);
    ASSERT_EQ(RunOnPath(container->reader, path), ReadFailure::kNone);
    const AudioStreamInfo& a = info.audio[0];
    const double seconds = std::stod(probed.at("format.duration"));
    const std::map<std::string, bool> agrees = {
        {"container", std::string(container->name) == e.coding},
        {"codec", a.formatTag == FormatTagOf(probed.at("streams.stream.0.codec_name"))},
        {"channels", std::to_string(a.channels) == probed.at("streams.stream.0.channels")},
        {"sample rate", std::to_string(a.sampleRate) == probed.at("streams.stream.0.sample_rate")},
        {"duration", a.duration + 1 >= seconds && a.duration <= seconds + 1},
    };
    // EXPECT rather than ASSERT, so every field of a file is counted even after one disagrees.
    for (const auto& [field, same] : agrees) {
      EXPECT_TRUE(same) << field;
      auto& count = agreement[e.coding][field];
      count.first += same;
      ++count.second;
    }
  }
  // The map prints the codings in key order: AAC, AC3, DTS, FLAC, MP3.
  for (const auto& [coding, fields] : agreement) {
    std::printf("%-5s", coding.c_str());
    for (const char* field : kFields) std::printf("  %s %d/%d", field, fields.at(field).first, fields.at(field).second);
    std::printf("\n");
  }
}

}  // namespace
}  // namespace mv
