#include "list/DetailsLines.h"

#include <gtest/gtest.h>

#include "text/TextField.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"
#include "support/UiTestTexts.h"

namespace mv {
namespace {

class DetailsLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetListTexts();
    // Formats that show every argument in its place.
    test::SetLangText(TextId::kFileDetailsLine, "%s|%s|%d|%02d|%02d|%s|%d|%d %%|%s|%s");
    test::SetLangText(TextId::kVideoDetailsLine, "%s|%d|%d.%03d|%dx%d|%s|%s|%s|%s");
    test::SetLangText(TextId::kAudioDetailsLine, "%s|%d|%d|%d|%04X|%s|%s|%s|%s");
  }
  void TearDown() override { test::ResetGlobalState(); }

  // The list tests' full record with codec links, a video byte rate whose kilobits leave the 32-bit
  // range, an untested video codec and two audio streams.
  static MovieInfo TwoStreamRecord() {
    MovieInfo m = test::FullRecord();
    m.duration = 5000;
    m.audioCount = 2;
    m.videoByteRate = 600000000;
    m.videoSupported = 2;
    SetText(m.videoCodecUrl, "https://example.org/xvid");
    SetText(m.audio[0].codecUrl, "https://example.org/mp3");
    SetText(m.audio[0].bitrateMode, "VBR");
    return m;
  }
};

TEST_F(DetailsLinesTest, EveryLineTakesItsArgumentsInOrder) {
  const DetailsLines lines = FormatDetailsLines(TwoStreamRecord());
  EXPECT_EQ(lines.fileLine, "700 MB|699 MB|1|23|20|AVI|2|87 %|made by hand|DRM");
  EXPECT_EQ(lines.videoLine, "572 MB|505032|23.976|720x576|16:9|XVID|Xvid MPEG-4|untested");
  ASSERT_EQ(lines.audioLines.size(), 2u);
  EXPECT_EQ(lines.audioLines[0], "56 MB|128|44100|2|0055|MPEG Layer-3|VBR||untested");
  EXPECT_EQ(lines.audioLines[1], "1024 B|448|48000|6|2000|AC-3|||no");
  EXPECT_EQ(lines.videoLink, "https://example.org/xvid");
  EXPECT_EQ(lines.audioLink, "https://example.org/mp3");
}

TEST_F(DetailsLinesTest, AudioOnlyRecordHasNoVideoLineNorVideoLink) {
  MovieInfo m = TwoStreamRecord();
  m.videoCodecName[0] = '\0';  // the link alone does not enable the button
  m.drm = 0;
  const DetailsLines lines = FormatDetailsLines(m);
  EXPECT_EQ(lines.videoLine, "");
  EXPECT_EQ(lines.videoLink, "");
  EXPECT_EQ(lines.fileLine, "700 MB|699 MB|1|23|20|AVI|2|87 %|made by hand|");
}

TEST_F(DetailsLinesTest, AudioLinesNeedAFirstCodecNameAndStopAtThreeSlots) {
  MovieInfo m = TwoStreamRecord();
  m.audioCount = 7;  // an empty third slot still has its line
  ASSERT_EQ(FormatDetailsLines(m).audioLines.size(), 3u);
  EXPECT_EQ(FormatDetailsLines(m).audioLines[2], "0.00 B|0|0|0|0000||||no");

  m.audio[0].codecName[0] = '\0';
  const DetailsLines lines = FormatDetailsLines(m);
  EXPECT_TRUE(lines.audioLines.empty());
  EXPECT_EQ(lines.audioLink, "");

  m = TwoStreamRecord();
  m.audio[0].codecUrl[0] = '\0';
  EXPECT_EQ(FormatDetailsLines(m).audioLink, "");
}

TEST_F(DetailsLinesTest, CopyOfTwoStreamsIsSixLines) {
  const DetailsLines lines = FormatDetailsLines(TwoStreamRecord());
  const std::string text = CopyInfoText("/media/clip.avi", lines.fileLine, lines.videoLine, lines.audioLines);
  EXPECT_EQ(text, "/media/clip.avi\r\n\r\n" + lines.fileLine + "\r\n" + lines.videoLine + "\r\n" + lines.audioLines[0] +
                      "\r\n" + lines.audioLines[1] + "\r\n");
  // An audio-only file keeps its (empty) video line in place.
  EXPECT_EQ(CopyInfoText("a.mp3", "f", "", {"a"}), "a.mp3\r\n\r\nf\r\n\r\na\r\n");
}

}  // namespace
}  // namespace mv
