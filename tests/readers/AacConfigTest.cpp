// The AudioSpecificConfig of AAC, byte-built for the cases that matter, and its program config
// element in files ffmpeg's encoder writes one into (-aac_pce: channel configuration 0).
#include "readers/AacConfig.h"

#include <gtest/gtest.h>

#include "AudioFrameBuilder.h"
#include "ReaderTest.h"
#include "readers/FlvReader.h"
#include "readers/Mp4Reader.h"
#include "support/RunProgram.h"

namespace mv {
namespace {

struct ConfigCase {
  const char* name;
  uint32_t objectType;           // 5 (SBR) writes an extension rate index and LC after it
  uint32_t rateIndex;            // 15: an explicit 24-bit rate of 22,000 Hz
  uint32_t configuration;
  const test::AdtsProgram* program;  // after the GASpecificConfig when the configuration is 0
  bool dependsOnCoreCoder;
  size_t keepBytes;              // 0: all
  uint32_t sampleRate;
  uint16_t channels;
};

std::vector<uint8_t> AudioSpecificConfig(const ConfigCase& c) {
  test::BitPacker b;
  if (c.objectType >= 32) b.put(31, 5).put(c.objectType - 32, 6);
  else b.put(c.objectType, 5);
  b.put(c.rateIndex, 4);
  if (c.rateIndex == 15) b.put(22000, 24);
  b.put(c.configuration, 4);
  if (c.objectType == 5) b.put(3, 4).put(2, 5);  // extension at 48 kHz, core LC
  if (c.program) {
    b.put(0, 1).put(c.dependsOnCoreCoder, 1);
    if (c.dependsOnCoreCoder) b.put(0x3FFF, 14);
    b.put(0, 1);
    test::PutProgramConfig(b, *c.program);
  }
  std::vector<uint8_t> bytes = b.bytes();
  if (c.keepBytes) bytes.resize(c.keepBytes);
  return bytes;
}

TEST(AacConfig, ChannelsAndRateOfAnAudioSpecificConfig) {
  const test::AdtsProgram surround{.front = {false, true}, .back = {true}, .lfe = 1};  // 5.1
  const test::AdtsProgram sevenOne{.front = {false, true}, .side = {true}, .back = {true}, .lfe = 1};
  const ConfigCase cases[] = {
      {"LC stereo at 44.1 kHz", 2, 4, 2, nullptr, false, 0, 44100, 2},
      {"an explicit rate", 2, 15, 1, nullptr, false, 0, 22000, 1},
      {"configuration 7 is 7.1", 2, 3, 7, nullptr, false, 0, 48000, 8},
      {"configuration 11 is 6.1", 2, 3, 11, nullptr, false, 0, 48000, 7},
      {"a reserved configuration", 2, 3, 9, nullptr, false, 0, 48000, 0},
      {"5.1 in a program config element", 2, 3, 0, &surround, false, 0, 48000, 6},
      {"7.1 in a program config element after a core coder delay", 2, 3, 0, &sevenOne, true, 0, 48000, 8},
      {"SBR over LC with a program config element", 5, 6, 0, &surround, false, 0, 24000, 6},
      {"an escaped object type (ER AAC ELD) without one", 39, 3, 0, nullptr, false, 0, 48000, 0},
      {"a program config element cut off", 2, 3, 0, &sevenOne, false, 5, 48000, 0},
      {"cut off before the configuration", 2, 3, 2, nullptr, false, 1, 0, 0},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = AudioSpecificConfig(c);
    const AacConfig config = ParseAudioSpecificConfig(ByteView(bytes));
    EXPECT_EQ(config.sampleRate, c.sampleRate);
    EXPECT_EQ(config.channels, c.channels);
  }
}

class AacProgramConfigFiles : public test::ReaderTest {};

// ffmpeg writes 5.1 as channel configuration 0 and a program config element when told to; ffprobe
// reads six channels at 48 kHz from such files, and the sample entry (MP4) or the tag's flags (FLV)
// say two.
TEST_F(AacProgramConfigFiles, ChannelsComeFromTheElement) {
  if (!test::ProgramInPath("ffmpeg")) GTEST_SKIP() << "no ffmpeg";
  const std::filesystem::path mp4 = dir.path() / "pce.mp4", flv = dir.path() / "pce.flv";
  std::string errors;
  ASSERT_EQ(test::RunProgram({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
                              "-t", "1", "-ac", "6", "-c:a", "aac", "-aac_pce", "1", mp4.string()}, &errors), 0) << errors;
  ASSERT_EQ(test::RunProgram({"ffmpeg", "-v", "error", "-y", "-i", mp4.string(), "-c", "copy", flv.string()}, &errors), 0) << errors;
  for (const auto& [path, reader] : {std::pair{mp4, &GetMp4Info}, std::pair{flv, &GetFlvInfo}}) {
    SCOPED_TRACE(path.filename().string());
    ASSERT_EQ(RunOnPath(reader, path), ReadFailure::kNone);
    EXPECT_EQ(info.audio[0].formatTag, 0x00FF);
    EXPECT_EQ(info.audio[0].channels, 6);
    EXPECT_EQ(info.audio[0].sampleRate, 48000u);
  }
}

}  // namespace
}  // namespace mv
