// The DV reader on a file ffmpeg made, on the shared public sample when it is there, and on DIF frames
// built byte by byte for the codings, aspects and audio modes ffmpeg does not write.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>

#include "ReaderTest.h"
#include "readers/DvReader.h"
#include "text/TextField.h"

namespace mv {
namespace {

// One DIF frame: sequences of 150 blocks of 80 bytes (header, two subcode, three VAUX, then an audio
// block before every fifteen video blocks), with the header's DSF and APT, the video source and
// control packs in the third VAUX block, and the audio source pack in the fourth audio block.
struct DvFields {
  bool fifty = true;
  uint8_t apt = 0;
  uint8_t channels = 1;    // DIF channels of the coding
  uint8_t stype = 0x00;    // video source pack STYPE
  uint8_t display = 0;     // video control pack display select mode
  std::optional<std::array<uint8_t, 4>> audio = std::array<uint8_t, 4>{0xD8, 0x00, 0xE0, 0x80};  // 48 kHz, 16 bits, one pair
};

std::vector<uint8_t> DvFrame(const DvFields& f) {
  const size_t sequences = size_t(f.fifty ? 12 : 10) * f.channels;
  std::vector<uint8_t> frame(sequences * 12000, 0xFF);
  for (size_t s = 0; s < sequences; ++s) {
    for (size_t b = 0; b < 150; ++b) {
      uint8_t* block = frame.data() + s * 12000 + b * 80;
      const uint8_t section = b == 0 ? 0 : b < 3 ? 1 : b < 6 ? 2 : (b - 6) % 16 == 0 ? 3 : 4;
      block[0] = uint8_t(section << 5 | 0x1F);
      block[1] = uint8_t((s % (f.fifty ? 12 : 10)) << 4 | 0x07);
      block[2] = uint8_t(b);
      if (section == 0) {
        block[3] = f.fifty ? 0xBF : 0x3F;
        block[4] = uint8_t(0xF8 | f.apt);
      } else if (section == 2 && b == 5) {
        const uint8_t vs[5] = {0x60, 0xFF, 0xFF, uint8_t(0xC0 | (f.fifty ? 0x20 : 0) | f.stype), 0xFF};
        const uint8_t vsc[5] = {0x61, 0x3F, uint8_t(0xC8 | f.display), 0xFC, 0xFF};
        std::copy(vs, vs + 5, block + 3 + 9 * 5);
        std::copy(vsc, vsc + 5, block + 3 + 10 * 5);
      } else if (section == 3 && (b - 6) / 16 == 3 && f.audio) {
        block[3] = 0x50;
        std::copy(f.audio->begin(), f.audio->end(), block + 4);
      }
    }
  }
  return frame;
}

class DvReaderTest : public test::ReaderTest {};

TEST_F(DvReaderTest, FrameMadeByFfmpeg) {
  // ffprobe: dvvideo 720x576, 25/1, display aspect 16:9; pcm_s16le 48000 Hz, 2 channels.
  ASSERT_EQ(RunOnPath(&GetDvInfo, test::FixturePath("dv/pal-16x9.dv")), ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, "dvsd");
  EXPECT_EQ(info.width, 720);
  EXPECT_EQ(info.height, 576);
  EXPECT_EQ(info.frameRateMilli, 25000u);
  EXPECT_EQ(info.aspectRatio100, 178);
  EXPECT_EQ(info.frameCount, 1u);
  ASSERT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.audio[0].formatTag, 0x0001);
  EXPECT_EQ(info.audio[0].sampleRate, 48000u);
  EXPECT_EQ(info.audio[0].channels, 2);
  EXPECT_EQ(info.audio[0].byteRate, 192000u);
}

TEST_F(DvReaderTest, PublicSampleWithFourChannelsOf12Bits) {
  // ffprobe: dvvideo 720x576 25/1 16:9; two pcm streams of 2 channels at 32000 Hz.
  const auto path = test::PublicSample("exiftool__DV.dv");
  if (path.empty()) GTEST_SKIP() << "the shared public samples are not there";
  ASSERT_EQ(RunOnPath(&GetDvInfo, path), ReadFailure::kNone);
  EXPECT_EQ(info.width, 720);
  EXPECT_EQ(info.height, 576);
  EXPECT_EQ(info.frameRateMilli, 25000u);
  EXPECT_EQ(info.aspectRatio100, 178);
  ASSERT_EQ(info.audioCount, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(info.audio[i].sampleRate, 32000u);
    EXPECT_EQ(info.audio[i].channels, 2);
    EXPECT_EQ(info.audio[i].byteRate, 32000u * 2 * 12 / 8);
  }
}

TEST_F(DvReaderTest, CodingsSystemsAndAspects) {
  struct Case {
    const char* what;
    DvFields fields;
    const char* fourCC;
    int32_t width, height;
    uint32_t rateMilli;
    uint16_t aspect;
    uint32_t videoByteRate;
  } cases[] = {
      {"525/60 consumer 4:3", {.fifty = false}, "dvsd", 720, 480, 29970, 133, 3125000},
      {"625/50 16:9 letterboxed", {.display = 2}, "dvsd", 720, 576, 25000, 178, 3125000},
      {"full-frame 16:9 only in consumer DV", {.apt = 1, .display = 7}, "dv25", 720, 576, 25000, 133, 3125000},
      {"DVCPRO50", {.fifty = false, .apt = 1, .channels = 2, .stype = 0x04}, "dv50", 720, 480, 29970, 133, 6250000},
      {"DVCPRO HD 1080/50", {.apt = 1, .channels = 4, .stype = 0x14}, "dvh1", 1440, 1080, 25000, 178, 12500000},
      {"DVCPRO HD 1080/60", {.fifty = false, .apt = 1, .channels = 4, .stype = 0x14}, "dvh1", 1280, 1080, 29970, 178, 12500000},
      {"DVCPRO HD 720/60", {.fifty = false, .apt = 1, .channels = 2, .stype = 0x18}, "dvh1", 960, 720, 59940, 178, 12500000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Three frames: the frame count follows from the file's size and the coding's frame size.
    const std::vector<uint8_t> frame = DvFrame(c.fields);
    ASSERT_EQ(RunOn(&GetDvInfo, test::Concat({frame, frame, frame})), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, c.fourCC);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.frameRateMilli, c.rateMilli);
    EXPECT_EQ(info.aspectRatio100, c.aspect);
    EXPECT_EQ(info.videoByteRate, c.videoByteRate);
    EXPECT_EQ(info.frameCount, 3u);
  }
}

TEST_F(DvReaderTest, AudioModes) {
  struct Case {
    const char* what;
    std::optional<std::array<uint8_t, 4>> pack;
    uint16_t count;
    uint32_t rate;
    uint32_t byteRate;
  } cases[] = {
      {"no audio source pack", std::nullopt, 0, 0, 0},
      {"44.1 kHz, 16 bits", std::array<uint8_t, 4>{0xD8, 0x00, 0xE0, 0x88}, 1, 44100, 176400},
      {"32 kHz, 12 bits: two pairs", std::array<uint8_t, 4>{0xD8, 0x00, 0xE0, 0x91}, 2, 32000, 96000},
      {"two pairs stated", std::array<uint8_t, 4>{0xD8, 0x00, 0xE2, 0x80}, 2, 48000, 192000},
      {"four pairs: three slots", std::array<uint8_t, 4>{0xD8, 0x00, 0xE3, 0x80}, 4, 48000, 192000},
      {"reserved frequency", std::array<uint8_t, 4>{0xD8, 0x00, 0xE0, 0x98}, 0, 0, 0},
      {"reserved quantisation", std::array<uint8_t, 4>{0xD8, 0x00, 0xE0, 0x87}, 0, 0, 0},
      {"reserved audio mode", std::array<uint8_t, 4>{0xD8, 0x00, 0xE1, 0x80}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunOn(&GetDvInfo, DvFrame({.audio = c.pack})), ReadFailure::kNone);
    EXPECT_EQ(info.audioCount, c.count);
    for (int i = 0; i < std::min<int>(c.count, 3); ++i) {
      EXPECT_EQ(info.audio[i].sampleRate, c.rate);
      EXPECT_EQ(info.audio[i].channels, 2);
      EXPECT_EQ(info.audio[i].byteRate, c.byteRate);
    }
    EXPECT_EQ(info.audio[2].formatTag, c.count >= 3 ? 0x0001 : 0);
  }
}

TEST_F(DvReaderTest, LengthOfALongFileFromItsSizeAlone) {
  // Ten minutes of 525/60 DV (17,982 frames): only the head is read, the rest of the file is a hole.
  const auto path = dir.Write("long.dv", DvFrame({.fifty = false}));
  std::filesystem::resize_file(path, uint64_t{17982} * 120000);
  ASSERT_EQ(RunOnPath(&GetDvInfo, path), ReadFailure::kNone);
  EXPECT_EQ(info.frameCount, 17982u);
  EXPECT_EQ(info.duration, 600u);
  EXPECT_EQ(info.videoDuration, 600u);
  EXPECT_EQ(info.audio[0].duration, 600u);
  EXPECT_LE(last.reads.bytes, 256u * 1024);
}

TEST_F(DvReaderTest, NotADifStreamOrAnUnknownCoding) {
  std::vector<uint8_t> notHeader = DvFrame({});
  notHeader[0] = 0x3F;  // a subcode block first
  std::vector<uint8_t> unknownCoding = DvFrame({.stype = 0x1F});
  const std::vector<uint8_t> tooShort = {0x1F, 0x07, 0x00, 0xBF, 0xF8};
  for (const auto& bytes : {notHeader, unknownCoding, tooShort}) {
    EXPECT_NE(RunOn(&GetDvInfo, bytes), ReadFailure::kNone);
    EXPECT_EQ(info.width, 0);
  }
  // A frame cut inside its first sequence still has its header and packs.
  std::vector<uint8_t> cut = DvFrame({});
  cut.resize(5000);
  ASSERT_EQ(RunOn(&GetDvInfo, cut), ReadFailure::kNone);
  EXPECT_EQ(info.width, 720);
  EXPECT_EQ(info.frameCount, 0u);
  EXPECT_EQ(info.audioCount, 1);
}

}  // namespace
}  // namespace mv
