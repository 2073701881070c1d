// The MPEG reader on real files made by ffmpeg (tests/fixtures/PROVENANCE.md), checked against what
// ffprobe reports for them, and on the shared public samples when they are there.
#include <gtest/gtest.h>

#include <string>

#include <fstream>
#include <iterator>

#include "codecdb/CodecDatabase.h"
#include "core/Analysis.h"
#include "core/ReadContainerFile.h"
#include "readers/ContainerTable.h"
#include "readers/MpegReader.h"
#include "readers/MpegResync.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

struct ExpectedAudio {
  uint16_t formatTag;
  const char* streamSuffix;
  uint32_t sampleRate;
  uint16_t channels;
  uint32_t byteRate;
};

struct MpegFile {
  const char* name;
  const char* fourcc;
  int32_t width, height;
  uint32_t frameRateMilli;
  uint16_t aspectRatio100;
  uint32_t videoByteRate;
  uint32_t duration;
  std::vector<ExpectedAudio> audio;
};

class MpegFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    ASSERT_EQ(LoadCodecDatabase(MORVELIN_DATA_DIR), 0);
  }
  void TearDown() override { test::ResetGlobalState(); }

  void Check(const std::filesystem::path& path, const MpegFile& f) {
    SCOPED_TRACE(f.name);
    info = MovieInfo{};
    ASSERT_EQ(test::Read(GetMpegInfo, path, info), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, f.fourcc);
    EXPECT_EQ(info.width, f.width);
    EXPECT_EQ(info.height, f.height);
    EXPECT_EQ(info.frameRateMilli, f.frameRateMilli);
    EXPECT_EQ(info.aspectRatio100, f.aspectRatio100);
    EXPECT_EQ(info.videoByteRate, f.videoByteRate);
    EXPECT_EQ(info.duration, f.duration);
    ASSERT_EQ(info.audioCount, f.audio.size());
    for (size_t i = 0; i < f.audio.size(); ++i) {
      const AudioStreamInfo& a = info.audio[i];
      EXPECT_EQ(a.formatTag, f.audio[i].formatTag) << "slot " << i;
      EXPECT_EQ(std::string(a.codecName), std::string(AudioCodecName(f.audio[i].formatTag)) + f.audio[i].streamSuffix);
      EXPECT_EQ(a.sampleRate, f.audio[i].sampleRate) << "slot " << i;
      EXPECT_EQ(a.channels, f.audio[i].channels) << "slot " << i;
      EXPECT_EQ(a.byteRate, f.audio[i].byteRate) << "slot " << i;
    }
  }

  MovieInfo info{};
};

// ffprobe 5.1.9's values: picture size, r_frame_rate, display aspect ratio (4:3 and 16:9 are coded;
// the others are square samples, left to the derivation), video bit_rate / 8 (N/A and 104857200 are
// the variable-rate code), audio sample_rate, channels, bit_rate / 8. Durations come from the time
// stamps at both ends, rounded: ffprobe's 1.93, 1.97 and 5.05 s give 2, 2 and 5; the elementary
// streams were made 1 s long (ffprobe states no duration for them).
TEST_F(MpegFixtureTest, FilesMadeByFfmpegAgreeWithFfprobe) {
  const MpegFile files[] = {
      {"mpeg1-system.mpg", "MPG1", 160, 120, 25000, 0, 0, 2, {{0x0051, " [0xc0]", 44100, 1, 64000 / 8}}},
      {"mpeg2-ps-mp2-ac3.mpg", "MPG2", 176, 144, 25000, 0, 600000 / 8, 5,
       {{0x0051, " [0xc0]", 48000, 1, 64000 / 8}, {0x2000, " [0x80]", 48000, 2, 96000 / 8}}},
      {"dvd-ac3.vob", "MPG2", 176, 144, 25000, 178, 0, 2, {{0x2000, " [0x80]", 48000, 2, 96000 / 8}}},
      {"video.m1v", "MPG1", 128, 96, 24000, 0, 0, 1, {}},
      {"video.m2v", "MPG2", 128, 96, 29970, 133, 0, 1, {}},
  };
  for (const MpegFile& f : files) Check(test::FixturePath(std::string("mpeg/") + f.name), f);
}

TEST_F(MpegFixtureTest, EndWindowDurationOfALargeFile) {
  ASSERT_EQ(test::Read(GetMpegInfo, test::FixturePath("mpeg/mpeg2-ps-mp2-ac3.mpg"), info), ReadFailure::kNone);
  EXPECT_EQ(info.videoDuration, 5u);
  EXPECT_EQ(info.audio[0].duration, 5u);
}

// A stream whose head was cut (split by a tool, a capture begun mid-stream) has no pack or sequence
// header in its first 128 bytes: it is found later in the head, and read as the whole stream is.
TEST_F(MpegFixtureTest, StreamsWhoseHeadWasCut) {
  struct Cut {
    const char* name;
    size_t bytes;
  } cuts[] = {{"mpeg2-ps-mp2-ac3.mpg", 5000}, {"mpeg1-system.mpg", 3001}, {"dvd-ac3.vob", 2049}, {"video.m2v", 200}};
  test::TempDir dir;
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.name);
    MovieInfo whole{};
    ASSERT_EQ(test::Read(GetMpegInfo, test::FixturePath(std::string("mpeg/") + c.name), whole), ReadFailure::kNone);
    std::ifstream in(test::FixturePath(std::string("mpeg/") + c.name), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bytes.erase(bytes.begin(), bytes.begin() + c.bytes);
    const ContainerDescriptor* found = ScanSignature(ByteView(bytes), Containers());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->code, kContainerMpeg);
    info = MovieInfo{};
    ASSERT_EQ(test::Read(GetMpegInfo, dir.Write(c.name, bytes), info), ReadFailure::kNone);
    EXPECT_EQ(info.width, whole.width);
    EXPECT_EQ(info.height, whole.height);
    EXPECT_EQ(info.frameRateMilli, whole.frameRateMilli);
    EXPECT_EQ(info.audioCount, whole.audioCount);
    EXPECT_EQ(info.audio[0].sampleRate, whole.audio[0].sampleRate);
  }
}

// Start codes in other data are not taken for a cut stream: a pack header whose fixed bits or
// following packet do not hold, a sequence header with a reserved field or nothing after it.
TEST_F(MpegFixtureTest, LoneStartCodesAreNoCutStream) {
  auto at200 = [](std::vector<uint8_t> structure) {
    std::vector<uint8_t> bytes(200, 0x5A);
    bytes.insert(bytes.end(), structure.begin(), structure.end());
    bytes.resize(bytes.size() + 200, 0x5A);
    return bytes;
  };
  const std::vector<uint8_t> packThenPacket = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, 0xF8,
                                               0, 0, 1, 0xE0, 0, 2, 0x80, 0x00, 0, 0, 1, 0xBA};
  EXPECT_TRUE(ProbeCutMpegStream(ByteView(at200(packThenPacket))));
  std::vector<uint8_t> badMarker = packThenPacket;
  badMarker[6] = 0;
  std::vector<uint8_t> packetRunsOn = packThenPacket;
  packetRunsOn[19] = 9;
  const std::vector<uint8_t> sequence = {0, 0, 1, 0xB3, 0x0B, 0x00, 0x90, 0x23, 0xFF, 0xFF, 0xE0, 0xA0, 0, 0, 1, 0xB8};
  EXPECT_TRUE(ProbeCutMpegStream(ByteView(at200(sequence))));
  std::vector<uint8_t> reservedRate = sequence;
  reservedRate[7] = 0x29;
  std::vector<uint8_t> nothingAfter(sequence.begin(), sequence.end() - 4);
  for (const auto& structure : {badMarker, packetRunsOn, reservedRate, nothingAfter})
    EXPECT_FALSE(ProbeCutMpegStream(ByteView(at200(structure))));
}

// ffprobe: sample_ac3.ps: ac3 44100 Hz, 1 channel, 96 kbit/s; sample_h262_mpeg_audio.ps: mpeg2video
// 640x426 at 25/1 (variable rate), mp2 44100 Hz, 1 channel, 128 kbit/s.
TEST_F(MpegFixtureTest, PublicSamples) {
  const MpegFile files[] = {
      {"androidx-media__sample_ac3.ps", "MPG2", 0, 0, 0, 0, 0, 0, {{0x2000, " [0x80]", 44100, 1, 96000 / 8}}},
      {"androidx-media__sample_h262_mpeg_audio.ps", "MPG2", 640, 426, 25000, 0, 0, 0,
       {{0x0051, " [0xc0]", 44100, 1, 128000 / 8}}},
  };
  int found = 0;
  for (const MpegFile& f : files) {
    const auto path = test::PublicSample(f.name);
    if (path.empty()) continue;
    ++found;
    Check(path, f);
  }
  if (found == 0) GTEST_SKIP() << "the shared public samples are not there";
}

}  // namespace
}  // namespace mv
