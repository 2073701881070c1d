// The FLV reader on real files made by ffmpeg (tests/fixtures/PROVENANCE.md), checked against what
// ffprobe reports for them, and on the shared public samples when they are there.
#include <gtest/gtest.h>

#include <string>

#include "core/ReadContainerFile.h"
#include "readers/FlvReader.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

struct FlvFile {
  const char* name;
  const char* fourcc;
  int32_t width, height;
  uint32_t frameRateMilli;
  uint32_t duration;
  uint16_t formatTag;
  uint32_t sampleRate;
  uint16_t channels;
  uint32_t videoSize, audioSize;
};

class FlvFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
  }
  void TearDown() override { test::ResetGlobalState(); }

  void Check(const std::filesystem::path& path, const FlvFile& f) {
    SCOPED_TRACE(f.name);
    info = MovieInfo{};
    ASSERT_EQ(test::Read(GetFlvInfo, path, info), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, f.fourcc);
    EXPECT_EQ(info.width, f.width);
    EXPECT_EQ(info.height, f.height);
    EXPECT_EQ(info.frameRateMilli, f.frameRateMilli);
    EXPECT_EQ(info.duration, f.duration);
    EXPECT_EQ(info.audioCount, f.formatTag ? 1 : 0);
    EXPECT_EQ(info.audio[0].formatTag, f.formatTag);
    EXPECT_EQ(info.audio[0].sampleRate, f.sampleRate);
    EXPECT_EQ(info.audio[0].channels, f.channels);
    EXPECT_EQ(info.videoSize, f.videoSize);
    EXPECT_EQ(info.audio[0].size, f.audioSize);
  }

  MovieInfo info{};
};

// ffprobe 5.1.9's values: width, height, r_frame_rate, format duration rounded to whole seconds
// (2.050, 2.011, 2.018, 3.050, 1.048 s), sample_rate, channels, and the sums of the packet sizes of
// each stream (ffprobe -show_packets), which are the tag sizes less their codec byte.
TEST_F(FlvFixtureTest, FilesMadeByFfmpegAgreeWithFfprobe) {
  const FlvFile files[] = {
      {"h263-mp3.flv", "H263", 160, 120, 15000, 2, 0x0055, 22050, 1, 38805, 8255},
      {"h263-mp3-nometa.flv", "H263", 96, 72, 12000, 2, 0x0055, 44100, 2, 16824, 8150},
      {"screen-nellymoser.flv", "FSV1", 64, 48, 10000, 2, 0xA006, 22050, 1, 7327, 11136},
      {"audio-only-mp3.flv", "", 0, 0, 0, 3, 0x0055, 22050, 1, 0, 9169},
      {"nellymoser-8k.flv", "", 0, 0, 0, 1, 0xA005, 8000, 1, 0, 2112},
  };
  for (const FlvFile& f : files) Check(test::FixturePath(std::string("flv/") + f.name), f);
}

TEST_F(FlvFixtureTest, MetadataValuesOfAnFfmpegFile) {
  // ffmpeg writes the data rates in units of 1024 bit/s (60 kbit/s -> 58.59, 32 kbit/s -> 31.25)
  // and the file's size.
  ASSERT_EQ(test::Read(GetFlvInfo, test::FixturePath("flv/h263-mp3.flv"), info), ReadFailure::kNone);
  EXPECT_EQ(info.videoByteRate, 58u * 1000 / 8);
  EXPECT_EQ(info.audio[0].byteRate, 31u * 1000 / 8);
  EXPECT_EQ(info.calcSize, 49100u);
  EXPECT_EQ(info.audio[0].sampleRate, 22050u);
}

// ffprobe: Flash.flv: vp6f 192 x 154 (12 x 10 macroblocks less the 6 rows its size adjustment
// byte hides), mp3 11025 Hz mono, 3.089 s (the file is a cut sample: its sizes come from the
// metadata, 320 x 240 included); sample.flv: h264 1080 x 720, aac, 1.136 s, 30 frames stamped 0 to
// 967 ms (30 fps; its AVC sequence header and end of sequence share stamps with frames, and ffprobe's
// r_frame_rate says 60); sample-with-key-frame-index.flv: h264 320 x 180, 24 fps, 3.042 s, no audio.
TEST_F(FlvFixtureTest, PublicSamples) {
  struct Sample {
    const char* name;
    const char* fourcc;
    int32_t width, height;
    uint32_t frameRateMilli;
    uint32_t duration;
    uint16_t audioCount;
    const char* infoText;
  };
  const Sample samples[] = {
      {"exiftool__Flash.flv", "VP60", 192, 154, 20000, 3, 1, "inlet media FLVTool2 v1.0.6 - http://www.inlet-media.de/flvtool2"},
      {"androidx-media__sample.flv", "H264", 1080, 720, 30000, 1, 1, ""},
      {"androidx-media__sample-with-key-frame-index.flv", "H264", 320, 180, 24000, 3, 0, "flvmeta 1.0.11"},
  };
  int found = 0;
  for (const Sample& s : samples) {
    const auto path = test::PublicSample(s.name);
    if (path.empty()) continue;
    ++found;
    SCOPED_TRACE(s.name);
    info = MovieInfo{};
    ASSERT_EQ(test::Read(GetFlvInfo, path, info), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, s.fourcc);
    EXPECT_EQ(info.width, s.width);
    EXPECT_EQ(info.height, s.height);
    EXPECT_EQ(info.frameRateMilli, s.frameRateMilli);
    EXPECT_EQ(info.duration, s.duration);
    EXPECT_EQ(info.audioCount, s.audioCount);
    EXPECT_STREQ(info.infoText, s.infoText);
  }
  if (found == 0) GTEST_SKIP() << "the shared public samples are not there";
  if (!test::PublicSample("exiftool__Flash.flv").empty()) {
    ASSERT_EQ(test::Read(GetFlvInfo, test::PublicSample("exiftool__Flash.flv"), info), ReadFailure::kNone);
    EXPECT_EQ(info.audio[0].formatTag, 0x0055);
    EXPECT_EQ(info.audio[0].sampleRate, 11025u);
    EXPECT_EQ(info.audio[0].channels, 1);
  }
}

}  // namespace
}  // namespace mv
