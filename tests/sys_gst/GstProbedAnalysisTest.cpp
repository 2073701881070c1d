// The per-file flow with GStreamer answering the playback test and the framework-only reader.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include "core/Analysis.h"
#include "readers/ContainerTable.h"
#include "readers/PlaybackProbe.h"
#include "settings/LangTexts.h"
#include "support/AnalysisHarness.h"
#include "support/TestSupport.h"
#include "sys/linux/gst/GstMediaFramework.h"

namespace mv {
namespace {

// Runs the harness's per-file analysis with one GstMediaFramework serving both as the framework
// reader and, through TestPlayback, as the playback test, then checks the records and messages
// each fixture yields. The fixture wires this in SetUp after resetting global state and setting
// two language texts, so every test starts from the same message formats. Tests analyse fixture
// paths or renamed copies and read rows and messages back from the harness. The last test runs
// scans in death-test children to learn whether GStreamer was started at all.
void WireGStreamer(test::AnalysisHarness& analysis, sys::GstMediaFramework& gstreamer) {
  analysis.services.framework = &gstreamer;
  // The lambda captures the framework by reference, so it must outlive every Analyse or Scan made
  // through the harness; in both users the framework is declared before the harness.
  analysis.services.testPlayback = [&gstreamer](const sys::WidePath& path, MovieInfo& info, bool nameCodecs,
                                                std::string& reason) {
    return TestPlayback({&gstreamer, {}}, path, info, nameCodecs, reason);
  };
}

class GstProbedAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset here and again in TearDown, so the texts set below and any state one test changes do
    // not carry into the next.
    test::ResetGlobalState();
    test::SetLangText(TextId::kFileError, "%s in %s");
    test::SetLangText(TextId::kHeadersIncomplete, "generic reason");
    WireGStreamer(analysis, gstreamer);
  }
  void TearDown() override { test::ResetGlobalState(); }
  // The record of row k.
  const MovieInfo& Row(size_t k) const { return *analysis.rows.at(k).record; }

  // A fixture under another name, in the test's own folder.
  sys::WidePath Copy(const std::string& fixture, const std::string& name) {
    // The bytes are copied under a new name, so only the contents can decide the type; the MP3
    // test relies on this with song.bin.
    return test::Wide(dir.Write(name, test::ReadFileBytes(test::FixturePath("probe/" + fixture))));
  }

  sys::GstMediaFramework gstreamer;
  test::TempDir dir;
  test::AnalysisHarness analysis;
  // Bound to the harness's own list, which is already constructed because it is declared after
  // analysis.
  std::vector<AnalysisMessage>& messages = analysis.messages;
};

TEST_F(GstProbedAnalysisTest, Mp3IsTypedByItsFramesWhateverTheName) {
  ASSERT_EQ(analysis.Analyse(Copy("tone-22k-mono.mp3", "song.MP3")), kRowAdded);
  ASSERT_EQ(analysis.Analyse(Copy("tone-22k-mono.mp3", "song.bin")), kRowAdded);
  ASSERT_EQ(analysis.rows.size(), 2u);
  for (const auto& row : analysis.rows) {
    const MovieInfo* m = row.record.get();
    EXPECT_STREQ(m->containerName, "MP3");
    EXPECT_EQ(m->containerType, kContainerMp3);
    EXPECT_EQ(m->audioCount, 1);
    EXPECT_EQ(m->audio[0].formatTag, 0x55);
    EXPECT_EQ(m->audio[0].sampleRate, 22050u);
    EXPECT_EQ(m->audio[0].channels, 1);
    EXPECT_EQ(m->audio[0].duration, 2u);
    // 32 kbit/s divided by 8 gives 4000 bytes per second; the tolerance allows for a rate
    // estimated from the frames.
    EXPECT_NEAR(m->audio[0].byteRate, 4000u, 200u);  // 32 kbit/s
    EXPECT_EQ(m->audio[0].supported, 1);
    EXPECT_EQ(m->audioOnly, 1);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(GstProbedAnalysisTest, WavIsAFrameworkFileAndMp4HasItsOwnReader) {
  ASSERT_EQ(analysis.Analyse(test::Wide(test::FixturePath("probe/tone-8k-mono.wav"))), kRowAdded);
  ASSERT_EQ(analysis.Analyse(test::Wide(test::FixturePath("probe/h264-aac.mp4"))), kRowAdded);
  const MovieInfo& wav = Row(0);
  EXPECT_STREQ(wav.containerName, "WAV");  // read by its own reader; the codec check is GStreamer's
  EXPECT_EQ(wav.audio[0].formatTag, 0x0001);
  EXPECT_EQ(wav.audio[0].byteRate, 16000u);
  EXPECT_EQ(wav.audio[0].supported, 1);

  const MovieInfo& mp4 = Row(1);
  EXPECT_STREQ(mp4.containerName, "MP4");
  EXPECT_STREQ(mp4.videoFourCC, "avc1");  // the sample entry's code
  EXPECT_EQ(mp4.videoSupported, 1);
  EXPECT_EQ(mp4.audioOnly, 0);
  EXPECT_EQ(mp4.width, 64);
  EXPECT_EQ(mp4.height, 48);
  // Frames per second times 1000: 10 fps gives 10000.
  EXPECT_EQ(mp4.frameRateMilli, 10000u);
  EXPECT_EQ(mp4.videoDuration, 1u);
  EXPECT_EQ(mp4.audioCount, 1);
  EXPECT_EQ(mp4.audio[0].formatTag, 0x00FF);
  EXPECT_EQ(mp4.audio[0].sampleRate, 8000u);
  EXPECT_EQ(mp4.audio[0].supported, 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(GstProbedAnalysisTest, WebmIsMatroskaReadNativelyWithFlagsFromThePlaybackTest) {
  ASSERT_EQ(analysis.Analyse(test::Wide(test::FixturePath("probe/vp8-vorbis.webm"))), kRowAdded);
  const MovieInfo& m = Row(0);
  EXPECT_EQ(m.containerType, kContainerMatroska);
  EXPECT_STREQ(m.videoFourCC, "VP80");
  EXPECT_EQ(m.audio[0].formatTag, 0x674F);
  EXPECT_EQ(m.videoSupported, 1);
  EXPECT_EQ(m.audioOnly, 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(GstProbedAnalysisTest, AviWithUndecodableAudioPlaysInPart) {
  MovieInfo m{};
  std::string reason;
  // TestPlayback is called directly on an empty record; the per-stream outcome is read from the
  // flags it sets in m, not from the return value alone.
  EXPECT_EQ(TestPlayback({&gstreamer, {}}, test::Wide(test::FixturePath("probe/mpeg4-yamaha-adpcm.avi")), m, false,
                         reason),
            0);
  EXPECT_EQ(m.videoSupported, 1);
  EXPECT_EQ(m.audio[0].supported, 0);
  EXPECT_EQ(m.audioOnly, 0);
}

TEST_F(GstProbedAnalysisTest, RandomBytesAreNotRecognised) {
  std::string noise(3000, '\0');
  // A fixed seed gives the same 3000 bytes on every run; the .mp3 name shows that the extension
  // alone does not make a row.
  uint32_t x = 88172645u;
  for (char& c : noise) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = char(x >> 8);
  }
  const auto path = dir.Write("noise.mp3", noise);
  EXPECT_EQ(analysis.Analyse(test::Wide(path)), kNotRecognised);
  EXPECT_TRUE(analysis.rows.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(analysis.MessageTexts()[0].find("Could not determine type of stream."), std::string::npos)
      << analysis.MessageTexts()[0];
}

// Runs in a fresh process (the death-test child), where GStreamer has not been started by anything else.
void ScanAviFolder(bool fastAnalyse) {
  test::ResetGlobalState();
  sys::GstMediaFramework gstreamer;
  test::AnalysisHarness analysis;
  WireGStreamer(analysis, gstreamer);
  analysis.options.silent = true;
  // The only setting that differs between the two child runs.
  analysis.options.fastScan = fastAnalyse;
  analysis.Scan(test::FixturePath("probe"), false, "*.avi");
  // The exit code reports whether anything in the scan initialised GStreamer; std::exit ends the
  // child before the normal test teardown.
  std::exit(gst_is_initialized() ? 1 : 0);
}

TEST(GstStartup, FastAnalyseOfAviFilesNeverStartsGStreamer) {
  // The threadsafe style re-executes the test program for each child, so GStreamer started by
  // earlier tests in this process is not initialised there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ScanAviFolder(true), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(ScanAviFolder(false), ::testing::ExitedWithCode(1), "");  // the supported test starts it
}

}  // namespace
}  // namespace mv
