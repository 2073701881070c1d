/*
 * Checks FormatDetailsLines, which turns one MovieInfo record into a file line, a video line, up
 * to three audio lines and two codec links by filling language formats, and CopyInfoText, which
 * joins those lines into one text for copying. The fixture replaces the formats with
 * pipe-separated ones so that each expected string shows every argument in its own slot.
 * TwoStreamRecord gives a record with one video stream and two audio streams, and each test
 * changes only the fields it is about.
 */
#include "ui/DetailsLines.h"

#include <gtest/gtest.h>

#include "core/TextField.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"
#include "ui/UiTestTexts.h"

namespace mv {
namespace {

class DetailsLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetListTexts();
    // Formats that show every argument in its place.
    LangTexts()[36] = "%s|%s|%d|%02d|%02d|%s|%d|%d %%|%s|%s";
    LangTexts()[37] = "%s|%d|%d.%03d|%dx%d|%s|%s|%s|%s";
    LangTexts()[38] = "%s|%d|%d|%d|%04X|%s|%s|%s|%s";
  }
  void TearDown() override { test::ResetGlobalState(); }

  static MovieInfo TwoStreamRecord() {
    MovieInfo m{};
    SetText(m.containerName, "AVI");
    SetText(m.infoText, "OpenDML");
    m.fileSizeKB = 1048576;  // 1 GiB
    m.calcSize = 1536;
    m.duration = 5000;
    m.audioCount = 2;
    m.quality = 87;
    m.drm = 1;
    m.videoSize = 734003200;
    // The expected video line holds 505032: 600000000 × 8 = 4800000000, which modulo 2^32 is
    // 505032704, shown in thousands.
    m.videoByteRate = 600000000;  // x 8 leaves the 32-bit range
    m.frameRateMilli = 23976;
    m.width = 720;
    m.height = 576;
    SetText(m.aspectRatioText, "16:9");
    SetText(m.videoFourCC, "XVID");
    SetText(m.videoCodecName, "Xvid");
    SetText(m.videoCodecUrl, "https://example.org/xvid");
    m.videoSupported = 2;
    for (int i = 0; i < 2; ++i) {
      AudioStreamInfo& a = m.audio[i];
      a.size = 20480;
      a.byteRate = 16000;
      a.sampleRate = 48000;
      a.channels = static_cast<uint16_t>(2 + i);
      a.formatTag = i == 0 ? 0x55 : 0x2000;
      SetText(a.codecName, i == 0 ? "MP3" : "AC-3");
      SetText(a.codecUrl, i == 0 ? "https://example.org/mp3" : "https://example.org/ac3");
      SetText(a.bitrateMode, "VBR");
      a.supported = static_cast<uint16_t>(i);
    }
    return m;
  }
};

TEST_F(DetailsLinesTest, EveryLineTakesItsArgumentsInOrder) {
  const DetailsLines lines = FormatDetailsLines(TwoStreamRecord());
  // Worked values: 1048576 KB gives 1024 MB, calcSize 1536 gives 1.50 KB, the duration 5000 splits
  // as 1, 23 and 20 (3600 + 23 × 60 + 20), and drm 1 brings the DRM text.
  EXPECT_EQ(lines.fileLine, "1024 MB|1.50 KB|1|23|20|AVI|2|87 %|OpenDML|DRM");
  // 734003200 / 1048576 gives 700 MB, frameRateMilli 23976 prints as 23.976 through %d.%03d, and
  // videoSupported 2 maps to the untested text.
  EXPECT_EQ(lines.videoLine, "700 MB|505032|23.976|720x576|16:9|XVID|Xvid|untested");
  ASSERT_EQ(lines.audioLines.size(), 2u);
  // A byte rate of 16000 × 8 / 1000 gives 128, tag 0x55 prints as 0055 through %04X, and supported
  // 0 shows no while 1 shows yes; the eighth slot stays empty.
  EXPECT_EQ(lines.audioLines[0], "20 KB|128|48000|2|0055|MP3|VBR||no");
  EXPECT_EQ(lines.audioLines[1], "20 KB|128|48000|3|2000|AC-3|VBR||yes");
  EXPECT_EQ(lines.videoLink, "https://example.org/xvid");
  // Only the first stream's URL becomes the audio link.
  EXPECT_EQ(lines.audioLink, "https://example.org/mp3");
}

TEST_F(DetailsLinesTest, AudioOnlyRecordHasNoVideoLineNorVideoLink) {
  MovieInfo m = TwoStreamRecord();
  m.videoCodecName[0] = '\0';  // the link alone does not enable the button
  m.drm = 0;
  const DetailsLines lines = FormatDetailsLines(m);
  EXPECT_EQ(lines.videoLine, "");
  EXPECT_EQ(lines.videoLink, "");
  EXPECT_EQ(lines.fileLine, "1024 MB|1.50 KB|1|23|20|AVI|2|87 %|OpenDML|");
}

TEST_F(DetailsLinesTest, AudioLinesNeedAFirstCodecNameAndStopAtThreeSlots) {
  MovieInfo m = TwoStreamRecord();
  m.audioCount = 7;
  SetText(m.audio[2].codecName, "Vorbis");
  // An audioCount of 7 still yields only three lines, one per slot.
  EXPECT_EQ(FormatDetailsLines(m).audioLines.size(), 3u);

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
  // The path comes first, then a blank line, then each line, each ended with CRLF.
  EXPECT_EQ(text, "/media/clip.avi\r\n\r\n" + lines.fileLine + "\r\n" + lines.videoLine + "\r\n" + lines.audioLines[0] +
                      "\r\n" + lines.audioLines[1] + "\r\n");
  // An audio-only file keeps its (empty) video line in place.
  EXPECT_EQ(CopyInfoText("a.mp3", "f", "", {"a"}), "a.mp3\r\n\r\nf\r\n\r\na\r\n");
}

}  // namespace
}  // namespace mv
