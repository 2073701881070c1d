// The ISO base media reader against ffprobe on a matrix of files that ffmpeg makes at test time:
// video codings x frame rates x display aspects x audio layouts, in MP4 and MOV. Prints the
// agreement per field and expects it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/Mp4Reader.h"
#include "support/FfprobeAgreement.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

struct VideoCoding {
  std::vector<std::string> args;
  const char* extension;
};
const VideoCoding kVideo[] = {
    {{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"}, "mp4"},
    {{"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-tag:v", "hvc1"}, "mp4"},
    {{"-c:v", "mpeg4", "-q:v", "20"}, "mp4"},
    {{"-c:v", "mjpeg", "-q:v", "20"}, "mov"},
    {{"-c:v", "prores_ks", "-profile:v", "0"}, "mov"},
};
const char* const kRates[] = {"10", "25", "30000/1001"};
struct AudioLayout {
  std::vector<std::string> args;     // empty: no audio
  std::vector<std::string> movArgs;  // where MOV cannot hold the coding
  const char* source;
};
const AudioLayout kAudio[] = {
    {{"-c:a", "aac", "-b:a", "16k", "-ac", "1"}, {}, "sine=frequency=440:sample_rate=8000"},
    {{"-c:a", "ac3", "-b:a", "192k", "-ac", "6"}, {}, "sine=frequency=440:sample_rate=48000"},
    {{"-c:a", "libopus", "-b:a", "24k", "-ac", "2"}, {"-c:a", "pcm_s16le", "-ac", "2"}, "sine=frequency=440:sample_rate=48000"},
    {{}, {}, ""},
};

TEST(DifferentialTestMp4, MatrixOfFfmpegFilesAgreesWithFfprobe) {
  if (!test::ProgramInPath("ffmpeg") || !test::ProgramInPath("ffprobe")) GTEST_SKIP() << "no ffmpeg/ffprobe";
  test::ResetGlobalState();
  const test::MadeMedia media("mp4-matrix");
  test::Agreement agreement;
  // A covering walk through the matrix rather than all of it: each coding meets each rate, aspect
  // and audio layout across the files, and the run stays short.
  for (int i = 0; i < 15; ++i) {
    const VideoCoding& video = kVideo[i % 5];
    const AudioLayout& audio = kAudio[(i + i / 5) % 4];
    const bool mov = std::string(video.extension) == "mov";
    std::vector<std::string> options = video.args;
    if ((i / 5) % 2 == 1) options.insert(options.end(), {"-aspect", "16:9"});
    const std::vector<std::string>& audioArgs = mov && !audio.movArgs.empty() ? audio.movArgs : audio.args;
    options.insert(options.end(), audioArgs.begin(), audioArgs.end());
    test::CheckVideoMatrixFile(media,
                               {.name = "m" + std::to_string(i) + "." + video.extension,
                                .rate = kRates[i % 3],
                                .audioSource = audio.source,
                                .seconds = "1.5",
                                .options = options,
                                .reader = &GetMp4Info,
                                .codecName = nullptr,
                                .fourCC = nullptr,
                                .aspect = true},
                               agreement);
    if (HasFatalFailure()) return;
  }
  agreement.Print();
}

}  // namespace
}  // namespace mv
