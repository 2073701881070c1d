// The configuration records of H.264, HEVC, AV1 and VP9, built byte by byte: what each states, and
// that records cut anywhere or filled with hostile counts read nothing outside their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "readers/ColourCodes.h"
#include "readers/Mp4Streams.h"
#include "readers/VideoConfigRecord.h"
#include "readers/Vp9FrameHeader.h"

namespace mv {
namespace {

using Parser = bool (*)(ByteView, VideoConfig&);

struct RecordCase {
  const char* what;
  Parser parse;
  std::vector<uint8_t> bytes;
  bool parsed;
  const char* profile;
  const char* level;
  unsigned bitDepth;
};

const RecordCase kRecords[] = {
    {"avcC Constrained Baseline 3.0", &ParseAvcConfig, {0x01, 0x42, 0xC0, 0x1E, 0xFF, 0xE0, 0x00}, true, "Constrained Baseline", "3", 8},
    {"avcC High 4.1 with the extension", &ParseAvcConfig,
     {0x01, 0x64, 0x00, 0x29, 0xFF, 0xE1, 0x00, 0x04, 0x67, 0x64, 0x00, 0x29, 0x01, 0x00, 0x02, 0x68, 0xEE, 0xFD, 0xF8, 0xF8, 0x00},
     true, "High", "4.1", 8},
    // No extension: the SPS says it (seq_parameter_set_id 0, chroma_format_idc 1, bit_depth_luma_minus8 2).
    {"avcC High 10 from its SPS", &ParseAvcConfig,
     {0x01, 0x6E, 0x00, 0x1E, 0xFF, 0xE1, 0x00, 0x06, 0x67, 0x6E, 0x00, 0x1E, 0xA6, 0x00, 0x00}, true, "High 10", "3", 10},
    {"avcC with the 1b level", &ParseAvcConfig, {0x01, 0x42, 0x10, 0x0B, 0xFF, 0xE0, 0x00}, true, "Baseline", "1b", 8},
    {"avcC of another version", &ParseAvcConfig, {0x00, 0x64, 0x00, 0x29, 0xFF, 0xE0, 0x00}, false, "", "", 0},
    // Counts that promise more sets than there are bytes.
    {"avcC with hostile counts", &ParseAvcConfig, {0x01, 0x64, 0x00, 0x28, 0xFF, 0xFF, 0xFF, 0xFF, 0x67}, true, "High", "4", 0},
    {"hvcC Main 10 3.1", &ParseHevcConfig,
     {0x01, 0x02, 0x20, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5D, 0xF0, 0x00, 0xFC, 0xFD, 0xFA, 0xFA, 0x00, 0x00, 0x0F, 0x00},
     true, "Main 10", "3.1", 10},
    // Profile 0 is named by its compatibility flags; the record cut before the bit depth.
    {"hvcC by its compatibility flags", &ParseHevcConfig,
     {0x01, 0x00, 0x40, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78}, true, "Main", "4", 0},
    {"hvcC cut before the level", &ParseHevcConfig, {0x01, 0x02, 0x20, 0x00, 0x00, 0x00, 0x90, 0x00}, false, "", "", 0},
    {"av1C Main 4.0 10-bit", &ParseAv1Config, {0x81, 0x08, 0x40, 0x00}, true, "Main", "4", 10},
    {"av1C Professional 5.1 12-bit", &ParseAv1Config, {0x81, 0x4D, 0x60, 0x00}, true, "Professional", "5.1", 12},
    {"av1C without a level constraint", &ParseAv1Config, {0x81, 0x1F, 0x00, 0x00}, true, "Main", "", 8},
    {"av1C without its marker", &ParseAv1Config, {0x01, 0x08, 0x40, 0x00}, false, "", "", 0},
    // As libaom writes it (through ffmpeg 5.1, 4:4:4 from an RGB source): a sequence header OBU with
    // a colour description.
    {"av1C with its sequence header", &ParseAv1Config,
     {0x81, 0x20, 0x00, 0x00, 0x0A, 0x0D, 0x20, 0x00, 0x00, 0x02, 0xAF, 0xF7, 0x9B, 0x5F, 0x24, 0x04, 0x34, 0x00, 0x80},
     true, "High", "2", 8},
    {"vpcC version 1", &ParseVpConfig, {0x01, 0x00, 0x00, 0x00, 0x02, 0x1F, 0xA2, 0x09, 0x10, 0x09, 0x00, 0x00}, true, "Profile 2", "3.1", 10},
    {"vpcC version 0", &ParseVpConfig, {0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x80, 0x00}, true, "Profile 0", "1", 8},
    {"vpcC of an unknown version", &ParseVpConfig, {0x02, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x80, 0x00}, false, "", "", 0},
};

TEST(VideoConfigRecordTest, RecordsStateProfileLevelAndBitDepth) {
  for (const RecordCase& c : kRecords) {
    SCOPED_TRACE(c.what);
    VideoConfig config;
    EXPECT_EQ(c.parse(ByteView(c.bytes), config), c.parsed);
    EXPECT_EQ(config.profile, c.profile);
    EXPECT_EQ(config.level, c.level);
    EXPECT_EQ(config.bitDepth, c.bitDepth);
  }
}

TEST(VideoConfigRecordTest, VpAndAv1ConfigsStateTheirColour) {
  VideoConfig av1;
  ASSERT_TRUE(ParseAv1Config(ByteView(kRecords[13].bytes), av1));
  EXPECT_TRUE(av1.statesColour);
  EXPECT_EQ(ColourPrimariesName(av1.colourPrimaries), "bt709");
  EXPECT_EQ(TransferName(av1.transfer), "iec61966-2-1");
  VideoConfig config;
  ASSERT_TRUE(ParseVpConfig(ByteView(kRecords[14].bytes), config));
  EXPECT_TRUE(config.statesColour);
  EXPECT_EQ(ColourPrimariesName(config.colourPrimaries), "bt2020");
  EXPECT_EQ(TransferName(config.transfer), "smpte2084");
  EXPECT_EQ(MatrixName(config.matrix), "bt2020nc");
  VideoConfig old;
  ASSERT_TRUE(ParseVpConfig(ByteView(kRecords[15].bytes), old));
  EXPECT_FALSE(old.statesColour);
}

// Every record cut at every length, each cut copied alone so that a read past it is a fault the
// sanitizer sees: a cut record parses or not, and what it gives is a prefix of the whole story.
TEST(VideoConfigRecordTest, RecordsCutAnywhereReadOnlyTheirBytes) {
  for (const RecordCase& c : kRecords) {
    for (size_t n = 0; n < c.bytes.size(); ++n) {
      SCOPED_TRACE(std::string(c.what) + " cut to " + std::to_string(n));
      const std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(n));
      VideoConfig config;
      if (!c.parse(ByteView(cut.data(), cut.size()), config)) continue;
      EXPECT_EQ(config.profile, c.profile);
      EXPECT_LE(config.bitDepth, 16u);
    }
  }
}

// The first bytes of VP9 frames: marker, profile bits, frame type; a key frame's sync code and colour.
TEST(VideoConfigRecordTest, Vp9FramesStateProfileAndKeyFramesTheirBitDepthAndColour) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool parsed;
    const char* profile;
    unsigned bitDepth;
    const char* matrix;
  } cases[] = {
      {"key frame, profile 0, BT.709", {0x82, 0x49, 0x83, 0x42, 0x40}, true, "Profile 0", 8, "bt709"},
      {"key frame, profile 2, 10-bit BT.2020", {0x92, 0x49, 0x83, 0x42, 0x50}, true, "Profile 2", 10, "bt2020nc"},
      {"inter frame, profile 1", {0xA6, 0x00}, true, "Profile 1", 0, ""},
      {"key frame without its sync code", {0x82, 0x49, 0x83, 0x43, 0x40}, true, "Profile 0", 0, ""},
      {"key frame cut before its colour", {0x92, 0x49, 0x83, 0x42}, true, "Profile 2", 0, ""},
      {"profile 3 with its reserved bit set", {0xB8, 0x00}, false, "", 0, ""},
      {"not a frame marker", {0x02, 0x49, 0x83, 0x42, 0x40}, false, "", 0, ""},
      {"nothing", {}, false, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoConfig config;
    EXPECT_EQ(ParseVp9FrameHeader(ByteView(c.bytes.data(), c.bytes.size()), config), c.parsed);
    EXPECT_EQ(config.profile, c.profile);
    EXPECT_EQ(config.bitDepth, c.bitDepth);
    EXPECT_EQ(config.statesColour ? MatrixName(config.matrix) : "", c.matrix);
  }
}

TEST(VideoConfigRecordTest, ColourCodePointsAndLanguagesHaveTheirNames) {
  EXPECT_EQ(ColourPrimariesName(9), "bt2020");
  EXPECT_EQ(ColourPrimariesName(1), "bt709");
  EXPECT_EQ(TransferName(16), "smpte2084");
  EXPECT_EQ(TransferName(18), "arib-std-b67");
  EXPECT_EQ(MatrixName(9), "bt2020nc");
  EXPECT_EQ(MatrixName(0), "gbr");
  for (uint64_t unspecified : {uint64_t{2}, uint64_t{3}, uint64_t{255}, uint64_t{1} << 40}) {
    EXPECT_EQ(ColourPrimariesName(unspecified), "");
    EXPECT_EQ(TransferName(unspecified), "");
    EXPECT_EQ(MatrixName(unspecified), "");
  }
  // mdhd: packed ISO 639-2, QuickTime's Macintosh codes, and "unspecified"
  EXPECT_EQ(Mp4LanguageText(0x15C7), "eng");
  EXPECT_EQ(Mp4LanguageText(0x55C4), "und");
  EXPECT_EQ(Mp4LanguageText(0), "eng");
  EXPECT_EQ(Mp4LanguageText(2), "ger");
  EXPECT_EQ(Mp4LanguageText(0x7FFF), "");
  EXPECT_EQ(Mp4LanguageText(500), "");
  EXPECT_EQ(Mp4LanguageText(0x0400), "");  // a letter of 0 is not a letter
}

}  // namespace
}  // namespace mv
