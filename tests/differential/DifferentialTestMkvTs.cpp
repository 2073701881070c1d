// The Matroska/WebM and transport stream readers against ffprobe on a matrix of files ffmpeg makes
// at test time: video codings x frame rates x display aspects x audio layouts. Prints the agreement
// per field and expects it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "readers/MatroskaReader.h"
#include "core/ReadContainerFile.h"
#include "readers/TsReader.h"
#include "support/FfprobeAgreement.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

// One video coding of a container: the ffmpeg options, the codec name ffprobe must give and the
// FourCC the reader must give.
struct VideoCoding {
  std::vector<std::string> args;
  const char* codecName;  // ffprobe's
  const char* fourCC;     // ours
  // When false, the display aspect is still compared on files made without -aspect 16:9 (see
  // .aspect below).
  bool aspect;            // the reader states the display aspect of this coding in this container
};
struct AudioLayout {
  // With empty args the file has no audio, and rate is not used.
  std::vector<std::string> args;  // empty: no audio
  const char* rate;
};
// One container's rows. The extension tells ffmpeg the muxer, and the reader is what gets checked
// against ffprobe.
struct Container {
  const char* extension;
  ContainerReader reader;
  std::vector<VideoCoding> video;
  std::vector<AudioLayout> audio;
};

const std::vector<std::string> kX264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
const std::vector<std::string> kX265 = {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error"};

// The HEVC row in TS is the only one with aspect false.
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
      {{"-c:a", "ac3", "-ac", "6"}, "48000"}, {{"-c:a", "libopus", "-b:a", "24k", "-ac", "2"}, "48000"}, {{}, ""}}},
};
// File i takes rate i % 3.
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
    // Twice the longer list: 8 files for mkv, 4 for webm and 10 for ts. n keeps counting across
    // containers, so the names run f0 to f21.
    const size_t files = 2 * std::max(c.video.size(), c.audio.size());
    for (size_t i = 0; i < files; ++i, ++n) {
      const VideoCoding& video = c.video[i % c.video.size()];
      // The audio index shifts by one on each pass through the video codings. For mkv, i 0 to 3
      // pairs video 0 to 3 with audio 0 to 3, and i 4 to 7 pairs them with audio 1, 2, 3, 0.
      const AudioLayout& audio = c.audio[(i + i / c.video.size()) % c.audio.size()];
      // Widescreen for i = 2, 3, 6, 7 and so on, so each pair of files shares one aspect.
      const bool wide = (i / 2) % 2 == 1;
      std::vector<std::string> options = video.args;
      if (wide) options.insert(options.end(), {"-aspect", "16:9"});
      options.insert(options.end(), audio.args.begin(), audio.args.end());
      // Makes the file, probes it, reads it and records each field's agreement.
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
      // A fatal failure inside the helper does not end this test on its own, so the test stops
      // here.
      if (HasFatalFailure()) return;
    }
  }
  agreement.Print();
}

// Transport streams whose audio the matrix above does not make: AAC in LATM (ffmpeg's LOAS muxer,
// then copied into TS), two programs, Opus in six channels, and AAC in an M2TS (ffmpeg writes it as
// private data without a descriptor there). Every audio stream of every program against ffprobe's.
TEST(DifferentialTestMkvTs, TransportStreamAudioAgreesWithFfprobe) {
  if (!test::ProgramInPath("ffmpeg") || !test::ProgramInPath("ffprobe")) GTEST_SKIP() << "no ffmpeg/ffprobe";
  test::ResetGlobalState();
  const test::MadeMedia media("ts-audio-matrix");
  // The LOAS file made here is the input copied into the first two transport streams.
  const std::string loas = (media.path() / "tone.latm").string();
  std::string log;
  ASSERT_EQ(media.Make(loas, {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=sample_rate=22050", "-t", "1",
                              "-c:a", "aac", "-ac", "1", "-f", "latm", loas},
                       &log),
            0)
      << log;
  // These lavfi sources have no duration of their own, so each file using them needs -t 1.
  const std::vector<std::string> video = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25"};
  const std::vector<std::string> tone = {"-f", "lavfi", "-i", "sine=sample_rate=48000"};
  const std::vector<std::string> tone44 = {"-f", "lavfi", "-i", "sine=sample_rate=44100:frequency=660"};
  // Concatenates option lists in order, keeping each -f before its -i.
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const struct {
    const char* name;
    std::vector<std::string> args;  // inputs and options; the output path follows
  } files[] = {
      {"latm.ts", join({video, {"-f", "loas", "-i", loas, "-t", "1", "-c:v", "mpeg2video", "-c:a", "copy"}})},
      {"latm-audio-only.ts", {"-f", "loas", "-i", loas, "-c:a", "copy"}},
      {"two-programs.ts", join({video, tone, tone44, {"-t", "1", "-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg2video", "-c:a", "mp2",
                                                      "-ac", "2", "-program", "title=A:st=0:st=1", "-program", "title=B:st=2"}})},
      {"opus-51.ts", join({video, tone, {"-t", "1", "-c:v", "mpeg2video", "-c:a", "libopus", "-af", "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0"}})},
      {"aac.m2ts", join({video, tone, {"-t", "1", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-ac", "2"}})},
  };
  test::Agreement agreement;
  for (const auto& f : files) {
    const std::string path = (media.path() / f.name).string();
    std::vector<std::string> cmd = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    cmd.insert(cmd.end(), f.args.begin(), f.args.end());
    cmd.push_back(path);
    ASSERT_EQ(media.Make(path, cmd, &log), 0) << f.name << ": " << log;
    const test::Json probe = test::Ffprobe(media, f.name);
    ASSERT_EQ(probe["streams"].kind(), test::Json::Kind::Array) << f.name;
    MovieInfo info{};
    ASSERT_TRUE(ReadContainerFile(&GetTsInfo, test::Wide(path), info).result.ok()) << f.name;
    // ffprobe's audio streams in its order, compared by index with info.audio.
    std::vector<test::Json> audio;
    for (const test::Json& stream : probe["streams"].items())
      if (stream["codec_type"].text() == "audio") audio.push_back(stream);
    // The number of audio streams must match across every program.
    agreement.Check("audio count", audio.size() == info.audioCount, f.name, std::to_string(audio.size()) + " vs " + std::to_string(info.audioCount));
    // At most the first three audio streams are compared field by field.
    for (size_t i = 0; i < std::min<size_t>(audio.size(), 3); ++i) {
      const AudioStreamInfo& ours = info.audio[i];
      agreement.Check("channels", audio[i]["channels"].number() == ours.channels, f.name,
                      audio[i]["channels"].text() + " vs " + std::to_string(ours.channels));
      agreement.Check("sample rate", audio[i]["sample_rate"].number() == ours.sampleRate, f.name,
                      audio[i]["sample_rate"].text() + " vs " + std::to_string(ours.sampleRate));
    }
    // The duration must fall within one second of ffprobe's format duration.
    agreement.Check("duration", std::abs(probe["format"]["duration"].number() - info.duration) <= 1, f.name,
                    probe["format"]["duration"].text() + " vs " + std::to_string(info.duration));
  }
  agreement.Print();
}

}  // namespace
}  // namespace mv
