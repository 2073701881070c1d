// The Matroska/WebM and transport stream readers against ffprobe on a matrix of files ffmpeg makes
// at test time: video codings x frame rates x display aspects x audio layouts. Prints the agreement
// per field and expects it whole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ReadContainerFile.h"
#include "readers/MatroskaReader.h"
#include "readers/TsReader.h"
#include "support/FfprobeAgreement.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

// Each coding's args are appended to the ffmpeg command after the inputs. The codec check passes
// only when ffprobe's codec_name equals codecName and info.videoFourCC equals fourCC. When aspect
// is false, the aspect check is skipped for that coding's 16:9 files but still runs on its plain
// files.
struct VideoCoding {
  std::vector<std::string> args;
  const char* codecName;  // ffprobe's
  const char* fourCC;     // ours
  bool aspect;            // the reader states the display aspect of this coding in this container
};
// rate becomes the sample_rate of the lavfi sine input. With empty args no second input is added,
// so rate is unused.
struct AudioLayout {
  std::vector<std::string> args;  // empty: no audio
  const char* rate;
};
// The extension alone makes ffmpeg choose the output container, and reader is the one run on every
// file made for that container.
struct Container {
  const char* extension;
  ContainerReader reader;
  std::vector<VideoCoding> video;
  std::vector<AudioLayout> audio;
};

const std::vector<std::string> kX264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
const std::vector<std::string> kX265 = {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error"};

// Only the ts HEVC entry has aspect false, so only its 16:9 files skip the aspect comparison.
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
  // A missing ffmpeg or ffprobe skips the test rather than failing it.
  if (!test::ProgramInPath("ffmpeg") || !test::ProgramInPath("ffprobe")) GTEST_SKIP() << "no ffmpeg/ffprobe";
  test::ResetGlobalState();
  test::TempDir dir;
  test::Agreement agreement;
  // n runs across all containers, so names such as f0.mkv and f8.webm never collide in the one
  // temporary directory.
  int n = 0;
  // A covering walk rather than the whole product: each coding meets each rate, aspect and audio
  // layout of its container across the files, and the run stays short.
  for (const Container& c : kContainers) {
    // Twice the longer of the two lists: mkv 2*4 = 8 files, webm 2*2 = 4, ts 2*max(3,4) = 8, so 20
    // in all.
    const size_t files = 2 * std::max(c.video.size(), c.audio.size());
    for (size_t i = 0; i < files; ++i, ++n) {
      const VideoCoding& video = c.video[i % c.video.size()];
      // The offset i / video.size() moves the audio choice on by one on each pass through the
      // codings. For mkv, i = 0..3 take layouts 0,1,2,3 and i = 4..7 take 1,2,3,0, so the h264
      // entry meets aac and then ac3.
      const AudioLayout& audio = c.audio[(i + i / c.video.size()) % c.audio.size()];
      // Pairs of files alternate between plain and 16:9: i = 0,1 plain, 2,3 wide, 4,5 plain, and
      // so on.
      const bool wide = (i / 2) % 2 == 1;
      const std::string name = "f" + std::to_string(n) + "." + c.extension;
      const std::string path = (dir.path() / name).string();
      // -nostdin keeps ffmpeg from waiting on the terminal, and -y overwrites without asking. The
      // 64x48 test source keeps encoding fast.
      std::vector<std::string> cmd = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                      std::string("testsrc=size=64x48:rate=") + kRates[i % 3]};
      if (!audio.args.empty()) cmd.insert(cmd.end(), {"-f", "lavfi", "-i", std::string("sine=frequency=440:sample_rate=") + audio.rate});
      // -t sits after the inputs, so it limits the output to one second of the sources.
      cmd.insert(cmd.end(), {"-t", "1"});
      cmd.insert(cmd.end(), video.args.begin(), video.args.end());
      // The pixels stay 64x48 (4:3); only the stated display aspect becomes 16:9.
      if (wide) cmd.insert(cmd.end(), {"-aspect", "16:9"});
      cmd.insert(cmd.end(), audio.args.begin(), audio.args.end());
      cmd.push_back(path);
      std::string log;
      // log collects the program's output so that a failed encode shows why, and the test stops
      // there.
      ASSERT_EQ(test::RunProgram(cmd, &log), 0) << name << ": " << log;

      const test::Json probe = test::Ffprobe(path);
      ASSERT_EQ(probe["streams"].kind(), test::Json::Kind::Array) << name;
      MovieInfo info{};
      const ReaderRun run = ReadContainerFile(c.reader, test::Wide(path), info);
      ASSERT_EQ(run.result.code, 0) << name;

      // Up to one second of difference is accepted between ffprobe's fractional duration and
      // info.duration.
      agreement.Check("duration", std::abs(probe["format"]["duration"].number() - info.duration) <= 1, name,
                      probe["format"]["duration"].text() + " vs " + std::to_string(info.duration));
      for (const test::Json& stream : probe["streams"].items()) {
        if (stream["codec_type"].text() == "video") {
          agreement.Check("codec", stream["codec_name"].text() == video.codecName && info.videoFourCC == std::string(video.fourCC),
                          name, stream["codec_name"].text() + " vs " + info.videoFourCC);
          agreement.Check("width", stream["width"].number() == info.width, name, stream["width"].text());
          agreement.Check("height", stream["height"].number() == info.height, name, stream["height"].text());
          const uint32_t fps = test::FfprobeRateMilli(stream["r_frame_rate"].text());
          // Both sides are unsigned, so the plus-one form gives a tolerance of 1 without
          // subtracting and wrapping below zero.
          agreement.Check("fps", fps + 1 >= info.frameRateMilli && info.frameRateMilli + 1 >= fps, name,
                          stream["r_frame_rate"].text() + " vs " + std::to_string(info.frameRateMilli));
          // Plain files are always checked; wide files are checked only where the coding states
          // its aspect.
          if (video.aspect || !wide) {
            const double theirs = test::FfprobeAspect100(stream["display_aspect_ratio"].text());
            // When the reader leaves aspectRatio100 at 0, the pixel shape stands in: 64 * 100.0 /
            // 48 = 133.3.
            const double ours = info.aspectRatio100 ? info.aspectRatio100 : info.width * 100.0 / info.height;
            agreement.Check("aspect", std::abs(theirs - ours) <= 1, name,
                            stream["display_aspect_ratio"].text() + " vs " + std::to_string(ours));
          }
        } else if (stream["codec_type"].text() == "audio") {
          // Only audio[0] is compared, since each file has at most one audio stream.
          agreement.Check("channels", stream["channels"].number() == info.audio[0].channels, name,
                          stream["channels"].text() + " vs " + std::to_string(info.audio[0].channels));
          agreement.Check("sample rate", stream["sample_rate"].number() == info.audio[0].sampleRate, name,
                          stream["sample_rate"].text() + " vs " + std::to_string(info.audio[0].sampleRate));
        }
      }
    }
  }
  agreement.Print();
}

}  // namespace
}  // namespace mv
