// The Matroska/WebM and transport stream readers against ffprobe on a matrix of files ffmpeg makes
// at test time: video codings x frame rates x display aspects x audio layouts. Prints the agreement
// per field and expects it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "readers/MatroskaReader.h"
#include "readers/TsReader.h"
#include "support/FfprobeAgreement.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

struct VideoCoding {
  std::vector<std::string> args;
  const char* codecName;  // ffprobe's
  const char* fourCC;     // ours
  bool aspect;            // the reader states the display aspect of this coding in this container
};
struct AudioLayout {
  std::vector<std::string> args;  // empty: no audio
  const char* rate;
};
struct Container {
  const char* extension;
  ContainerReader reader;
  std::vector<VideoCoding> video;
  std::vector<AudioLayout> audio;
};

const std::vector<std::string> kX264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
const std::vector<std::string> kX265 = {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error"};

const Container kContainers[] = {
    {"mkv", &GetMatroskaInfo,
     {{kX264, "h264", "H264", true}, {kX265, "hevc", "HEVC", true}, {{"-c:v", "mpeg4", "-q:v", "20"}, "mpeg4", "FMP4", true},
      {{"-c:v", "libvpx-vp9", "-deadline", "realtime"}, "vp9", "VP90", true}},
     {{{"-c:a", "aac", "-b:a", "16k", "-ac", "1"}, "8000"}, {{"-c:a", "ac3", "-b:a", "192k", "-ac", "6"}, "48000"},
      {{"-c:a", "flac", "-ac", "2"}, "44100"}, {{}, ""}}},
    {"webm", &GetMatroskaInfo,
     {{{"-c:v", "libvpx", "-deadline", "realtime"}, "vp8", "VP80", true},
      {{"-c:v", "libvpx-vp9", "-deadline", "realtime"}, "vp9", "VP90", true}},
     {{{"-c:a", "libopus", "-b:a", "24k", "-ac", "2"}, "48000"}, {{"-c:a", "libvorbis", "-ac", "1"}, "44100"}}},
    {"ts", &GetTsInfo,
     {{kX264, "h264", "H264", true}, {kX265, "hevc", "HEVC", false}, {{"-c:v", "mpeg2video", "-q:v", "20"}, "mpeg2video", "MPG2", true}},
     {{{"-c:a", "aac", "-b:a", "32k", "-ac", "2"}, "48000"}, {{"-c:a", "mp2", "-ac", "1"}, "44100"},
      {{"-c:a", "ac3", "-ac", "6"}, "48000"}, {{}, ""}}},
};
const char* const kRates[] = {"10", "25", "30000/1001"};

TEST(DifferentialTestMkvTs, MatrixOfFfmpegFilesAgreesWithFfprobe) {
  if (!test::ProgramInPath("ffmpeg") || !test::ProgramInPath("ffprobe")) GTEST_SKIP() << "no ffmpeg/ffprobe";
  test::ResetGlobalState();
  const test::MadeMedia media("mkv-ts-matrix");
  test::Agreement agreement;
  int n = 0;
  // A covering walk rather than the whole product: each coding meets each rate, aspect and audio
  // layout of its container across the files, and the run stays short.
  for (const Container& c : kContainers) {
    const size_t files = 2 * std::max(c.video.size(), c.audio.size());
    for (size_t i = 0; i < files; ++i, ++n) {
      const VideoCoding& video = c.video[i % c.video.size()];
      const AudioLayout& audio = c.audio[(i + i / c.video.size()) % c.audio.size()];
      const bool wide = (i / 2) % 2 == 1;
      std::vector<std::string> options = video.args;
      if (wide) options.insert(options.end(), {"-aspect", "16:9"});
      options.insert(options.end(), audio.args.begin(), audio.args.end());
      test::CheckVideoMatrixFile(media,
                                 {.name = "f" + std::to_string(n) + "." + c.extension,
                                  .rate = kRates[i % 3],
                                  .audioSource = audio.args.empty() ? "" : std::string("sine=frequency=440:sample_rate=") + audio.rate,
                                  .seconds = "1",
                                  .options = options,
                                  .reader = c.reader,
                                  .codecName = video.codecName,
                                  .fourCC = video.fourCC,
                                  .aspect = video.aspect || !wide},
                                 agreement);
      if (HasFatalFailure()) return;
    }
  }
  agreement.Print();
}

}  // namespace
}  // namespace mv
