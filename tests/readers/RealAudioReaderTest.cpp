// The RealAudio reader on headers of each version built byte by byte, on cut and damaged ones, and on
// the shared public sample when it is there.
#include <gtest/gtest.h>

#include "ReaderTest.h"
#include "RealAudioBuilder.h"
#include "readers/RealAudioReader.h"

namespace mv {
namespace {

class RealAudioReaderTest : public test::ReaderTest {};

// ffprobe on these files: ra_144 8000 Hz 1 ch 8000 bit/s 20.0 s; ac3 (dnet) 44100 Hz 2 ch 64000 bit/s
// 5.0 s; ac3 (dnet) 48000 Hz 1 ch (version 5: no rate or length).
TEST_F(RealAudioReaderTest, EachVersion) {
  struct Case {
    test::RealAudioFields fields;
    const char* codecName;
    uint32_t rate;
    uint16_t channels;
    uint32_t byteRate, duration;
  } cases[] = {
      {{.version = 3, .bytesPerMinute = 60000, .dataBytes = 20000, .dataPresent = 20000}, ".ra3,lpcJ", 8000, 1, 1000, 20},
      {{}, ".ra4,dnet-4", 44100, 2, 8000, 5},
      {{.version = 5, .flavor = 7, .sampleRate = 48000, .channels = 1, .bytesPerMinute = 720000, .dataBytes = 36000,
        .dataPresent = 36000},
       "RealAudio 8,dnet-7", 48000, 1, 12000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codecName);
    const std::vector<uint8_t> file = test::RealAudioFile(c.fields);
    ASSERT_EQ(RunOn(&GetRealAudioInfo, file), ReadFailure::kNone);
    ASSERT_EQ(info.audioCount, 1);
    const AudioStreamInfo& a = info.audio[0];
    EXPECT_STREQ(a.codecName, c.codecName);
    EXPECT_EQ(a.sampleRate, c.rate);
    EXPECT_EQ(a.channels, c.channels);
    EXPECT_EQ(a.byteRate, c.byteRate);
    EXPECT_EQ(a.duration, c.duration);
    EXPECT_EQ(info.duration, c.duration);
    EXPECT_EQ(a.size, c.fields.dataBytes);
    EXPECT_EQ(uint64_t{info.headerSize} + a.size, file.size());
  }
}

TEST_F(RealAudioReaderTest, DataSizeHeldToWhatTheFileHas) {
  // A cut file states more data than it holds; a header that states none has the rest of the file.
  ASSERT_EQ(RunOn(&GetRealAudioInfo, test::RealAudioFile({.dataBytes = 400000, .dataPresent = 16000})), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].size, 16000u);
  EXPECT_EQ(info.duration, 2u);
  ASSERT_EQ(RunOn(&GetRealAudioInfo, test::RealAudioFile({.dataBytes = 0, .dataPresent = 24000})), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].size, 24000u);
  EXPECT_EQ(info.duration, 3u);
  // No bytes per minute: no rate, no length.
  ASSERT_EQ(RunOn(&GetRealAudioInfo, test::RealAudioFile({.bytesPerMinute = 0})), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].byteRate, 0u);
  EXPECT_EQ(info.duration, 0u);
}

TEST_F(RealAudioReaderTest, UnknownVersionsAndCutHeadersFail) {
  std::vector<uint8_t> version6 = test::RealAudioFile({});
  version6[5] = 6;
  const std::vector<uint8_t> whole = test::RealAudioFile({.dataPresent = 0});
  for (size_t cut : {size_t{6}, size_t{40}, size_t{60}}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(RunOn(&GetRealAudioInfo, std::vector<uint8_t>(whole.begin(), whole.begin() + cut)), ReadFailure::kHeadersIncomplete);
  }
  EXPECT_EQ(RunOn(&GetRealAudioInfo, version6), ReadFailure::kHeadersIncomplete);
  // A header whose length runs past the file: no data, no length.
  std::vector<uint8_t> longHeader = test::RealAudioFile({.dataPresent = 100});
  longHeader[18] = 0x7F;
  ASSERT_EQ(RunOn(&GetRealAudioInfo, longHeader), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].size, 0u);
  EXPECT_EQ(info.headerSize, longHeader.size());
}

TEST_F(RealAudioReaderTest, PublicSample) {
  // ffprobe: ac3 (dnet) 22050 Hz, 1 channel, 39965 bit/s; the file is the header alone (130 bytes of
  // a 704,468-byte stream).
  const auto path = test::PublicSample("exiftool__Real.ra");
  if (path.empty()) GTEST_SKIP() << "the shared public samples are not there";
  ASSERT_EQ(RunOnPath(&GetRealAudioInfo, path), ReadFailure::kNone);
  EXPECT_STREQ(info.audio[0].codecName, ".ra4,dnet-4");
  EXPECT_EQ(info.audio[0].sampleRate, 22050u);
  EXPECT_EQ(info.audio[0].channels, 1);
  EXPECT_EQ(info.audio[0].byteRate * 8, 39960u);  // 299,743 bytes a minute
  EXPECT_EQ(info.audio[0].size, 0u);
  EXPECT_EQ(info.duration, 0u);
}

}  // namespace
}  // namespace mv
