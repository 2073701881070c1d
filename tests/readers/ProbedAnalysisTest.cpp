// The per-file flow with the playback test and the framework-only reader wired in, over a framework
// that answers from a table: the type the framework decides (DSH), Matroska, fast analyse.
#include <gtest/gtest.h>

#include "core/Analysis.h"
#include "readers/ContainerTable.h"
#include "readers/PlaybackProbe.h"
#include "settings/LangTexts.h"
#include "support/AnalysisHarness.h"
#include "support/FakeMediaFramework.h"
#include "support/TestSupport.h"
#include "sys/linux/IdentifyCache.h"

namespace mv {
namespace {

using sys::StreamKind;

class ProbedAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetLangText(TextId::kFileError, "%s in %s");
    test::SetLangText(TextId::kHeadersIncomplete, "generic reason");
    analysis.services.framework = &media;
    analysis.services.testPlayback = [this](const sys::WidePath& path, MovieInfo& info, bool nameCodecs,
                                            std::string& reason) {
      return TestPlayback({&media, {}}, path, info, nameCodecs, reason);
    };
  }
  void TearDown() override { test::ResetGlobalState(); }

  // A file without any container signature, which only the framework can recognise.
  sys::WidePath Unsigned(const std::string& name) { return test::Wide(dir.Write(name, std::string(300, '\x55'))); }

  test::TempDir dir;
  test::FakeMediaFramework media;
  test::AnalysisHarness analysis;
  std::vector<test::AnalysisHarness::Row>& rows = analysis.rows;
  std::vector<AnalysisMessage>& messages = analysis.messages;
};

sys::DiscoveredStream AudioStream(uint16_t tag, uint32_t rate, uint16_t channels, double seconds) {
  sys::DiscoveredStream s;
  s.kind = StreamKind::Audio;
  s.formatTag = tag;
  s.sampleRate = rate;
  s.channels = channels;
  s.lengthSeconds = seconds;
  s.byteRate = 4000;
  return s;
}

// MPEG audio has a reader of its own, which recognises its frames: a name ending in .mp3 no longer
// types a file the signatures do not recognise.
TEST_F(ProbedAnalysisTest, PlayableUnsignedFilesAreFrameworkFilesWhateverTheirName) {
  for (const char* name : {"song.MP3", "song.mp3"}) {
    const sys::WidePath path = Unsigned(name);
    media.renders[path] = {true, "", {{StreamKind::Audio, true, "libav MP3 (MPEG audio layer 3) decoder", "avdec_mp3", ""}}};
    media.discoveries[path] = {true, "", {AudioStream(0x50, 44100, 2, 61.7), AudioStream(0x55, 8000, 1, 3)}};
  }
  ASSERT_EQ(analysis.Analyse(Unsigned("song.MP3")), kRowAdded);
  ASSERT_EQ(analysis.Analyse(Unsigned("song.mp3")), kRowAdded);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    EXPECT_STREQ(row.record->containerName, "DSH");
    EXPECT_EQ(row.record->containerType, kContainerDirectShow);
    EXPECT_EQ(row.record->audio[0].formatTag, 0x50);  // the detector's
  }
  for (const auto& row : rows) {
    const MovieInfo& m = *row.record;
    EXPECT_EQ(m.audioCount, 2);  // the detector's count, not the playback test's
    EXPECT_EQ(m.audio[0].sampleRate, 44100u);
    EXPECT_EQ(m.audio[0].channels, 2);
    EXPECT_EQ(m.audio[0].duration, 61u);
    EXPECT_STREQ(m.audio[0].codecName, "");  // left for the codec database to name
    EXPECT_EQ(m.audio[0].supported, 1);
    EXPECT_EQ(m.audioOnly, 1);
    EXPECT_EQ(row.icon, 4);
  }
  // Recognising each file, then the supported test: an audio file's video is never supported.
  EXPECT_EQ(media.renderCalls, 4);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ProbedAnalysisTest, TheRecognisingProbeNamesTheVideoCodec) {
  const sys::WidePath path = Unsigned("clip.mp4");
  media.renders[path] = {true, "", {{StreamKind::Video, true, "libav H.264 decoder", "avdec_h264", "H264"}}};
  media.discoveries[path] = {true, "", {}};
  ASSERT_EQ(analysis.Analyse(path), kRowAdded);
  EXPECT_STREQ(rows[0].record->videoFourCC, "H264");
  EXPECT_EQ(rows[0].record->videoSupported, 1);
  EXPECT_EQ(rows[0].icon, 5);
}

// The framework cannot play it (no decoder for HEVC nor AC-3 here), yet the reader describes it.
TEST_F(ProbedAnalysisTest, AnMp4WhoseDecodersAreMissingStillGetsItsFullRow) {
  const sys::WidePath path = test::Wide(test::FixturePath("mp4/hevc-ac3.mp4"));
  media.renders[path] = {false, "Your GStreamer installation is missing a plug-in.", {}};
  ASSERT_EQ(analysis.Analyse(path), kRowAdded);
  const MovieInfo& m = *rows[0].record;
  EXPECT_STREQ(m.containerName, "MP4");
  EXPECT_STREQ(m.videoFourCC, "hvc1");
  EXPECT_EQ(m.width, 64);
  EXPECT_EQ(m.frameRateMilli, 25000u);
  EXPECT_EQ(m.duration, 1u);
  EXPECT_EQ(m.videoSupported, 0);
  EXPECT_EQ(m.audio[0].formatTag, 0x2000);
  EXPECT_EQ(m.audio[0].channels, 2);
  EXPECT_EQ(m.audio[0].supported, 0);
  EXPECT_EQ(media.renderCalls, 1);  // the playback test asked, and was told no
  EXPECT_EQ(rows[0].icon, 0);
}

TEST_F(ProbedAnalysisTest, UnplayableUnsignedFileGetsNoRowAndTheFrameworksReason) {
  const sys::WidePath path = Unsigned("noise.bin");
  media.renders[path] = {false, "Could not determine type of stream.", {}};
  media.discoveries[path] = {false, "Could not determine type of stream.", {}};
  EXPECT_EQ(analysis.Analyse(path), kNotRecognised);
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(analysis.MessageTexts()[0].find("Could not determine type of stream."), std::string::npos);
  EXPECT_EQ(media.renderCalls, 1);
}

// The framework recognises the file but has no decoder for its streams: the detector still lists
// them, and the row names the codings that are missing.
TEST_F(ProbedAnalysisTest, AnUnsignedFileWhoseDecodersAreMissingIsDescribedAndMarkedUnsupported) {
  const sys::WidePath path = Unsigned("film.nut");
  media.renders[path] = {false, "Your GStreamer installation is missing a plug-in.", {}};
  sys::DiscoveredStream video;
  video.kind = StreamKind::Video;
  video.width = 640;
  video.height = 360;
  video.lengthSeconds = 12.5;
  video.fourCC = "HEVC";
  sys::DiscoveredStream audio = AudioStream(0, 48000, 6, 12.5);
  audio.codingName = "Dolby TrueHD";
  media.discoveries[path] = {true, "", {video, audio}};
  ASSERT_EQ(analysis.Analyse(path), kRowAdded);
  const MovieInfo& m = *rows[0].record;
  EXPECT_STREQ(m.containerName, "DSH");
  EXPECT_STREQ(m.videoFourCC, "HEVC");
  EXPECT_EQ(m.width, 640);
  EXPECT_EQ(m.videoSupported, 0);
  EXPECT_EQ(m.audioOnly, 0);
  EXPECT_EQ(m.audioCount, 1);
  EXPECT_STREQ(m.audio[0].codecName, "Dolby TrueHD");
  EXPECT_EQ(m.audio[0].channels, 6);
  EXPECT_EQ(m.audio[0].supported, 0);
  EXPECT_EQ(rows[0].icon, 0);
  EXPECT_EQ(media.renderCalls, 1);  // not asked again for the flags: it already said no
  EXPECT_TRUE(messages.empty());

  // A coding the framework gives no four characters for is named by the framework.
  video.fourCC.clear();
  video.codingName = "AV1";
  media.discoveries[path] = {true, "", {video}};
  ASSERT_EQ(analysis.Analyse(path), kRowAdded);
  EXPECT_STREQ(rows[1].record->videoCodecName, "AV1");
}

TEST_F(ProbedAnalysisTest, MatroskaTakesItsFlagsFromTheSupportedTest) {
  const sys::WidePath path = test::Wide(dir.Write("film.mkv", test::Bytes().u32be(0x1A45DFA3).zeros(100)));
  media.renders[path] = {true, "", {{StreamKind::Video, true, "On2 VP8 Decoder", "vp8dec", "VP80"},
                                    {StreamKind::Audio, false, "", "", ""}}};
  ASSERT_EQ(analysis.Analyse(path), kRowAdded);
  const MovieInfo& m = *rows[0].record;
  EXPECT_EQ(m.containerType, kContainerMatroska);
  EXPECT_EQ(m.videoSupported, 1);
  EXPECT_EQ(m.audio[0].supported, 0);
  EXPECT_STREQ(m.videoFourCC, "");  // the supported test names nothing
  EXPECT_EQ(rows[0].icon, 5);  // no audio stream counted: the video alone decides
  EXPECT_EQ(media.discoverCalls, 0);
  EXPECT_EQ(messages.size(), 1u);  // the reader refuses the cut EBML header: the failure message
}

TEST_F(ProbedAnalysisTest, FastAnalyseNeverAsksTheFrameworkAboutSignedFiles) {
  analysis.options.fastScan = true;
  analysis.options.silent = true;
  const auto avi = test::Bytes().text("RIFF").u32(1000).text("AVI LIST").zeros(40);
  for (const char* name : {"a.avi", "b.avi", "c.avi"}) dir.Write(name, avi);
  dir.Write("d.mkv", test::Bytes().u32be(0x1A45DFA3).zeros(100));
  analysis.Scan(dir.path(), false, "*.avi;*.mkv");
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& row : rows) {
    EXPECT_EQ(row.record->videoSupported, 2);
    EXPECT_EQ(row.record->audio[0].supported, 2);
    EXPECT_EQ(row.icon, -1);
  }
  EXPECT_EQ(media.renderCalls, 0);
  EXPECT_EQ(media.discoverCalls, 0);
}

// Fast analyse asks the framework only what its type detection says of a file without a signature:
// once per file, nothing played, nothing decoded. A coding the type names fills its stream; a
// container is named in the info text; a type that is no media type gets no row.
TEST_F(ProbedAnalysisTest, FastAnalyseAsksOnlyTheTypeOfUnsignedFiles) {
  analysis.options.fastScan = true;
  const sys::WidePath song = Unsigned("song.wv"), film = Unsigned("film.mxf"), text = Unsigned("notes.txt");
  sys::DiscoveredStream wavPack = AudioStream(0, 44100, 2, 0);
  wavPack.byteRate = 0;
  wavPack.codingName = "WavPack";
  sys::DiscoveredStream mxf;
  mxf.codingName = "MXF";
  media.types[song] = {true, "", {wavPack}};
  media.types[film] = {true, "", {mxf}};
  media.types[text] = {false, "The media framework does not recognise this file's type", {}};
  for (const auto& path : {song, film, text}) analysis.Analyse(path);
  EXPECT_EQ(media.identifyCalls, 3);
  EXPECT_EQ(media.renderCalls, 0);
  EXPECT_EQ(media.discoverCalls, 0);
  ASSERT_EQ(rows.size(), 2u);
  const MovieInfo& a = *rows[0].record;
  EXPECT_STREQ(a.containerName, "DSH");
  ASSERT_EQ(a.audioCount, 1);
  EXPECT_STREQ(a.audio[0].codecName, "WavPack");
  EXPECT_EQ(a.audio[0].sampleRate, 44100u);
  EXPECT_EQ(a.audio[0].channels, 2);
  EXPECT_EQ(a.audio[0].supported, 2);
  EXPECT_EQ(rows[0].icon, -1);
  const MovieInfo& f = *rows[1].record;
  EXPECT_STREQ(f.infoText, "MXF");
  EXPECT_EQ(f.audioCount, 0);
  EXPECT_EQ(f.videoSupported, 2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(analysis.MessageTexts()[0], "The media framework does not recognise this file's type in " + sys::ToNative(text));
}

// Fast analyse keeps what the type detection said of a file's bytes: a file with the same first bytes,
// size and extension, in this run or a later one under the same plugins, is answered without the
// framework. Other bytes, another extension, a failure or an ID3v2 tag in front (the detection then
// reads past the head) are asked again.
TEST_F(ProbedAnalysisTest, FastAnalyseKeepsTypeAnswersByTheBytesTheyCameFrom) {
  analysis.options.fastScan = true;
  analysis.options.silent = true;
  const std::string kept = (dir.path() / "cache" / "identified.txt").string();
  sys::IdentifyCache memory(kept, "plugins");
  analysis.services.identified = &memory;
  const sys::DiscoveredStream h264{.kind = StreamKind::Video, .width = 320, .height = 240, .frameRateNum = 25,
                                   .frameRateDen = 1, .fourCC = "H264", .codingName = "H.264 (High Profile)"};
  const std::string bytes(300, '\x55'), tagged = "ID3\xff" + std::string(296, '\0');  // a tag no reader takes
  struct File {
    const char* name;
    const std::string& bytes;
    bool known;
  };
  const File files[] = {{"a.m4v", bytes, true}, {"b.m4v", bytes, true},     {"c.M4V", bytes, true},
                        {"d.m4v", tagged, true}, {"e.m4v", tagged, true},   {"f.txt", bytes, false},
                        {"g.txt", bytes, false}, {"h.m4v", bytes + "x", true}};
  for (const File& f : files) {
    const sys::WidePath path = test::Wide(dir.Write(f.name, f.bytes));
    media.types[path] = f.known ? sys::DiscoverResult{true, "", {h264}} : sys::DiscoverResult{false, "not media", {}};
    analysis.Analyse(path);
  }
  EXPECT_EQ(media.identifyCalls, 7);  // b.m4v alone was answered from memory
  const auto expectH264Rows = [&](size_t count) {
    ASSERT_EQ(rows.size(), count);
    for (const auto& row : rows) {
      EXPECT_STREQ(row.record->videoFourCC, "H264");
      EXPECT_EQ(row.record->width, 320);
      EXPECT_EQ(row.record->height, 240);
    }
  };
  expectH264Rows(6);

  // A later run: the file's answers come back under the same stamp, and only under it.
  sys::IdentifyCache later(kept, "plugins");
  analysis.services.identified = &later;
  rows.clear();
  for (const char* name : {"a.m4v", "c.M4V", "h.m4v", "d.m4v"}) analysis.Analyse(dir.path() / name);
  EXPECT_EQ(media.identifyCalls, 8);  // d.m4v, behind its tag
  expectH264Rows(4);
  sys::IdentifyCache upgraded(kept, "other plugins");
  analysis.services.identified = &upgraded;
  analysis.Analyse(dir.path() / "a.m4v");
  EXPECT_EQ(media.identifyCalls, 9);
}

}  // namespace
}  // namespace mv
