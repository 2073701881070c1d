// The FLV reader on files built byte by byte.
#include "readers/FlvReader.h"

#include <gtest/gtest.h>

#include <random>

#include "core/ReadContainerFile.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"

#include "FlvBuilder.h"
#include "settings/MessageText.h"

namespace mv {
namespace {

using test::Amf;
using test::Flv;

constexpr uint8_t kAudioAndVideo = 0x05;
constexpr uint8_t kMp3Stereo44k = 0x2F;     // MP3, 44100 Hz, 16 bit, stereo
constexpr uint8_t kNellyMono11k = 0x66;     // Nellymoser, 11025 Hz, mono
const std::vector<uint8_t> kScreenVideo = {0x13, 0x31, 0x40, 0x30, 0xF0};  // key frame, 320 x 240

class FlvReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetLangText(TextId::kHeadersIncomplete, "walk ended");
    test::SetLangText(TextId::kCannotOpenFile, "cannot open");
    test::SetLangText(TextId::kCannotReadHeader, "bad header");
    test::SetLangText(TextId::kNoDataRead, "no data");
  }
  void TearDown() override { test::ResetGlobalState(); }

  // Each file gets a name of its own: truncating a file is slow on some file systems.
  ReadFailure Read(const std::vector<uint8_t>& bytes) {
    info = MovieInfo{};
    last = ReadContainerFile(GetFlvInfo, test::Wide(dir.Write("clip" + std::to_string(files++) + ".flv", bytes)), info);
    return last.result.failure;
  }
  std::string Reason() const { return MessageText(last.result.reason); }

  MovieInfo info{};
  ReaderRun last;
  test::TempDir dir;
  int files = 0;
};

Amf CompleteMetadata() {
  return Amf().key("duration").number(12.4).key("framerate").number(25).key("videosize").number(1000)
      .key("audiosize").number(500).key("width").number(320).key("height").number(240)
      .key("creator").string("maker");
}

TEST_F(FlvReaderTest, CompleteMetadataStandsAndTheWalkStopsEarly) {
  const auto bytes = Flv(kAudioAndVideo)
                         .Script(test::OnMetaData(7, CompleteMetadata()))
                         .Audio(kMp3Stereo44k)
                         .Video(test::H263Start(3))
                         .Video(test::H263Start(3), 60000)  // after the end condition: not read
                         .End()
                         .bytes();
  ASSERT_EQ(Read(bytes), ReadFailure::kNone);
  EXPECT_EQ(info.duration, 12u);
  EXPECT_EQ(info.frameRateMilli, 25000u);
  EXPECT_EQ(info.videoSize, 1000u);
  EXPECT_EQ(info.audioSize, 500u);
  EXPECT_EQ(info.audio[0].size, 500u);
  EXPECT_EQ(info.width, 176);  // the picture header's size wins over the metadata's 320 x 240
  EXPECT_EQ(info.height, 144);
  EXPECT_STREQ(info.infoText, "maker");
  EXPECT_STREQ(info.videoFourCC, "H263");
  EXPECT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.audio[0].formatTag, 0x0055);
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
  EXPECT_EQ(info.audio[0].channels, 2);
}

TEST_F(FlvReaderTest, ACreatorWrittenInWindows1252ReadsAsUtf8) {
  for (const auto& [written, shown] : {std::pair{"Caf\xE9", "Caf\u00E9"}, std::pair{"Caf\u00E9", "Caf\u00E9"}}) {
    const auto bytes = Flv(kAudioAndVideo).Script(test::OnMetaData(1, Amf().key("creator").string(written)))
                           .Audio(kMp3Stereo44k).Video(test::H263Start(3)).End().bytes();
    ASSERT_EQ(Read(bytes), ReadFailure::kNone);
    EXPECT_STREQ(info.infoText, shown);
  }
}

TEST_F(FlvReaderTest, CountingWalkOverwritesTheMetadata) {
  // Metadata without audiosize; then audio and video tags, ten video tags in all, the last tag at
  // 4.6 s: 5 s and the totals of every tag; the metadata's frame rate stands.
  Flv flv(kAudioAndVideo);
  flv.Script(test::OnMetaData(3, Amf().key("duration").number(99).key("framerate").number(30)
                                     .key("videosize").number(7)))
      .Audio(kNellyMono11k, 0, 21)
      .Video(kScreenVideo, 0, 41);
  for (int k = 1; k < 10; ++k) flv.Video(kScreenVideo, 400 * k, 41).Audio(kNellyMono11k, 400 * k + 1, 21);
  flv.Tag(18, Amf().u8(2).key("x").bytes(), 4600).End();
  ASSERT_EQ(Read(flv.bytes()), ReadFailure::kNone);
  EXPECT_EQ(info.duration, 5u);
  EXPECT_EQ(info.frameRateMilli, 30000u);
  EXPECT_EQ(info.videoSize, 10u * 40);
  EXPECT_EQ(info.audioSize, 10u * 20);
  EXPECT_EQ(info.audio[0].size, 10u * 20);
  EXPECT_STREQ(info.videoFourCC, "FSV1");
  EXPECT_EQ(info.width, 320);  // screen video words 0x3140 and 0x30F0
  EXPECT_EQ(info.height, 240);
  EXPECT_EQ(info.audio[0].formatTag, 0xA006);
  EXPECT_EQ(info.audio[0].sampleRate, 11025u);
  EXPECT_EQ(info.audio[0].channels, 1);
}

TEST_F(FlvReaderTest, VideoOnlyFileAlwaysCounts) {
  // The metadata has no audiosize (a video-only file has none), so the walk always counts.
  const auto bytes = Flv(0x01)
                         .Script(test::OnMetaData(3, CompleteMetadata()))
                         .Video(test::H263Start(3), 0)
                         .Video(test::H263Start(3), 500)
                         .Video(test::H263Start(3), 1000)
                         .End()
                         .bytes();
  ASSERT_EQ(Read(bytes), ReadFailure::kNone);
  EXPECT_EQ(info.audioSize, 0u);
  EXPECT_EQ(info.audioCount, 0);
  EXPECT_EQ(info.duration, 1u);        // from the last tag, not the metadata's 12
  EXPECT_EQ(info.frameRateMilli, 25000u);  // the metadata's rate stands
  EXPECT_EQ(info.videoSize, 3u * 29);
}

TEST_F(FlvReaderTest, AudioOnlyFileHasNoFrameRate) {
  const auto bytes = Flv(0x04).Audio(kMp3Stereo44k, 0).Audio(kMp3Stereo44k, 1400).End().bytes();
  ASSERT_EQ(Read(bytes), ReadFailure::kNone);
  EXPECT_EQ(info.duration, 1u);
  EXPECT_EQ(info.frameRateMilli, 0u);
  EXPECT_EQ(info.audioSize, 2u * 19);
}

TEST_F(FlvReaderTest, WalkEndsWithAnErrorWhenAnnouncedStreamsNeverCome) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"audio announced, only video", Flv(kAudioAndVideo).Video(kScreenVideo).Video(kScreenVideo).End().bytes()},
      {"a flag above bit 2", Flv(0x0D).Audio(kMp3Stereo44k).Video(kScreenVideo).End().bytes()},
      {"metadata with a size awaits a video tag",
       Flv(0x04).Script(test::OnMetaData(1, Amf().key("width").number(64))).Audio(kMp3Stereo44k).End().bytes()},
      {"an empty video tag", Flv(kAudioAndVideo).Audio(kMp3Stereo44k).Tag(9, {}).Video(kScreenVideo).End().bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes), ReadFailure::kHeadersIncomplete);
    EXPECT_EQ(Reason(), "walk ended");
  }
  EXPECT_EQ(info.audio[0].formatTag, 0x0055);  // what was read before stays
}

TEST_F(FlvReaderTest, SmallTagsAreReadLikeOthers) {
  // Codec set-up tags of a few bytes come first in many files.
  const auto bytes = Flv(kAudioAndVideo).Audio(0xAF, 0, 4).Video({0x17, 0x00}, 0, 5).End().bytes();
  ASSERT_EQ(Read(bytes), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.audio[0].formatTag, 0x00FF);
  EXPECT_STREQ(info.videoFourCC, "H264");
  EXPECT_EQ(info.audioSize, 3u);
  EXPECT_EQ(info.videoSize, 4u);
}

TEST_F(FlvReaderTest, NullInTheMetadataStopsItsArray) {
  const auto bytes = Flv(0x01)
                         .Script(test::OnMetaData(3, Amf().key("height").number(240).key("bad").null()
                                                         .key("width").number(320)))
                         .Video(kScreenVideo)
                         .End()
                         .bytes();
  ASSERT_EQ(Read(bytes), ReadFailure::kNone);
  EXPECT_EQ(info.height, 240);
  EXPECT_EQ(info.width, 320);  // from the screen video tag, as the metadata stopped before its width
}

TEST_F(FlvReaderTest, PictureSizesFromTheFirstVideoTag) {
  struct Case {
    const char* name;
    std::vector<uint8_t> start;
    const char* fourcc;
    int32_t width, height;
  };
  const Case cases[] = {
      {"H.263 size 3", test::H263Start(3), "H263", 176, 144},
      {"H.263 size 5", test::H263Start(5), "H263", 320, 240},
      {"H.263 8-bit size", test::H263Start(0, 96, 72), "H263", 96, 72},
      {"H.263 16-bit size", test::H263Start(1, 720, 576), "H263", 720, 576},
      {"H.263 reserved size", test::H263Start(7), "H263", 0, 0},
      {"VP6 15 x 20 macroblocks", test::Vp6Start(false, 15, 20), "VP60", 320, 240},
      {"VP6 with the offset field", test::Vp6Start(false, 9, 11, 1, 3), "VP60", 176, 144},
      {"VP6 version2 0 has the offset field", test::Vp6Start(false, 9, 11, 0, 0), "VP60", 176, 144},
      {"VP6 with alpha", test::Vp6Start(true, 15, 20), "VP61", 320, 240},
      // The size adjustment byte: columns not shown in its high four bits, rows in the low four.
      {"VP6 cropped 6 rows", test::Vp6Start(false, 10, 12, 0, 3, 0x06), "VP60", 192, 154},
      {"VP6 with alpha cropped", test::Vp6Start(true, 15, 20, 0, 3, 0x84), "VP61", 312, 236},
      {"screen video", kScreenVideo, "FSV1", 320, 240},
      {"screen video 2", {0x16, 0x1A, 0x00, 0x21, 0x40}, "FSV2", 2560, 320},
      {"H.264", {0x17, 0x00, 0x00, 0x00, 0x00}, "H264", 0, 0},
      {"HEVC by its old id", {0x1C, 0x00, 0x00, 0x00, 0x00}, "HEVC", 0, 0},
      {"HEVC in the extended header", {0x90, 'h', 'v', 'c', '1'}, "HEVC", 0, 0},
      {"AV1 in the extended header", {0x90, 'a', 'v', '0', '1'}, "AV01", 0, 0},
      {"unknown codec", {0x1F, 0x01, 0x40, 0x01, 0x40}, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Read(Flv(0x01).Video(c.start).End().bytes()), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, c.fourcc);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
  }
}

TEST_F(FlvReaderTest, PictureHeaderCutByTheEndOfTheFile) {
  const std::vector<uint8_t> whole = Flv(0x01).Video(test::H263Start(0, 96, 72), 0, 11).bytes();
  EXPECT_EQ(Read({whole.begin(), whole.end() - 8}), ReadFailure::kNone);  // the tag claims 11 bytes, 3 are there
  EXPECT_STREQ(info.videoFourCC, "H263");
  EXPECT_EQ(info.width, 0);  // the size bits were beyond the end: zeros
}

TEST_F(FlvReaderTest, AudioFormats) {
  struct Case {
    uint8_t first;
    uint16_t formatTag;
    uint32_t sampleRate;
    uint16_t channels;
  };
  const Case cases[] = {
      {0x03, 0x0001, 5512, 2},     {0x17, 0x0002, 11025, 2}, {0x3E, 0x0001, 44100, 1},
      {0x52, 0xA005, 8000, 1},     // Nellymoser 8 kHz mono, whatever its rate bits say
      {0x6A, 0xA006, 22050, 1},    {0x42, 0xA006, 16000, 1},  // Nellymoser 16 kHz mono
      {0x7E, 0x0006, 44100, 1},    {0x8E, 0x0007, 44100, 1},  // G.711 A-law, mu-law
      {0xAF, 0x00FF, 44100, 2},    // AAC without its configuration: the flags' values
      {0xB2, 0xA109, 16000, 1},    // Speex
      {0xE2, 0x0055, 8000, 1},     // MP3 8 kHz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first byte " << int(c.first));
    ASSERT_EQ(Read(Flv(0x04).Audio(c.first).End().bytes()), ReadFailure::kNone);
    EXPECT_EQ(info.audio[0].formatTag, c.formatTag);
    EXPECT_EQ(info.audio[0].sampleRate, c.sampleRate);
    EXPECT_EQ(info.audio[0].channels, c.channels);
  }
}

TEST_F(FlvReaderTest, AacConfigurationGivesRateAndChannels) {
  const struct {
    std::vector<uint8_t> data;
    uint32_t sampleRate;
    uint16_t channels;
  } cases[] = {
      {{0xAF, 0x00, 0x11, 0x90}, 48000, 2},
      {{0xAF, 0x00, 0x13, 0x88}, 22050, 1},
      {{0xAF, 0x01, 0x13, 0x88}, 44100, 2},  // a frame, not the configuration: the flags' values
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Read(Flv(0x04).Tag(8, c.data).End().bytes()), ReadFailure::kNone);
    EXPECT_EQ(info.audio[0].formatTag, 0x00FF);
    EXPECT_EQ(info.audio[0].sampleRate, c.sampleRate);
    EXPECT_EQ(info.audio[0].channels, c.channels);
  }
}

// 31 frames of 30 fps from 0 to 1000 ms: counting frames per rounded second made 31; the span of the
// stamps gives 30.
TEST_F(FlvReaderTest, FrameRateFromTheSpanOfTheVideoStamps) {
  const struct {
    double fps;
    int frames;
    uint32_t milli;
    int dropped;  // frame number left out (a dropped frame), or -1
  } cases[] = {{30, 31, 30000, -1}, {30, 95, 30000, -1}, {30000.0 / 1001, 100, 29970, -1}, {25, 26, 25000, -1},
               {12.5, 10, 12500, -1}, {30, 40, 30000, 7}, {24000.0 / 1001, 30, 23976, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    Flv flv(0x01);
    for (int k = 0; k < c.frames; ++k)
      if (k != c.dropped) flv.Video(test::H263Start(3), uint32_t(k * 1000 / c.fps + 0.5));
    ASSERT_EQ(Read(flv.End().bytes()), ReadFailure::kNone);
    EXPECT_EQ(info.frameRateMilli, c.milli);
  }
  // An AVC stream's sequence header shares the first frame's stamp and its end of sequence the
  // last's: 30 frames from 0 to 967 ms are 30 fps, not 32 tags' worth.
  Flv avc(0x01);
  avc.Video({0x17, 0x00, 0, 0, 0}, 0);
  for (int k = 0; k < 30; ++k) avc.Video({uint8_t(k == 0 ? 0x17 : 0x27), 0x01, 0, 0, 0}, uint32_t(k * 100 / 3.0 + 0.5));
  avc.Video({0x17, 0x02, 0, 0, 0}, 967);
  ASSERT_EQ(Read(avc.End().bytes()), ReadFailure::kNone);
  EXPECT_EQ(info.frameRateMilli, 30000u);
}

TEST_F(FlvReaderTest, HeaderFailures) {
  EXPECT_EQ(Read({'F', 'L', 'V', 1, 5, 0, 0}), ReadFailure::kHeadersIncomplete);
  EXPECT_EQ(Reason(), "bad header");
  EXPECT_EQ(Read(Flv(0x05, 8).Audio(kMp3Stereo44k).bytes()), ReadFailure::kHeadersIncomplete);
  EXPECT_EQ(Reason(), "bad header");
  // A larger DataOffset is accepted, but the tags are still looked for at offset 9.
  EXPECT_EQ(Read(Flv(0x04, 100).Audio(kMp3Stereo44k).End().bytes()), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 1);
}

TEST_F(FlvReaderTest, DamagedFilesEndCleanly) {
  Flv flv(kAudioAndVideo);
  flv.Script(test::OnMetaData(7, CompleteMetadata())).Audio(kMp3Stereo44k).Video(test::Vp6Start(true, 15, 20));
  for (int k = 1; k < 6; ++k) flv.Video(test::H263Start(0, 8, 8), 100 * k);
  const std::vector<uint8_t> full = flv.End().bytes();
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    Read(std::vector<uint8_t>(full.begin(), full.begin() + cut));
  }
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes = full;
    for (int k = 0; k < 6; ++k) bytes[random() % bytes.size()] = uint8_t(random());
    const ReadFailure result = Read(bytes);
    EXPECT_TRUE(result == ReadFailure::kNone || result == ReadFailure::kHeadersIncomplete) << ReadFailureName(result);
  }
}

}  // namespace
}  // namespace mv
