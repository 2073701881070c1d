/*
 * Checks FormatDetailsLines and CopyInfoText. FormatDetailsLines turns a MovieInfo record, and
 * optionally a StreamList, into a file line, a video line, up to three audio lines, per-stream
 * lines and codec links. CopyInfoText joins these lines for copying. SetUp installs formats that
 * separate every argument with a bar, so each assertion shows which value went to which place.
 */
#include "list/DetailsLines.h"

#include <gtest/gtest.h>

#include "text/TextField.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"
#include "support/RichStreams.h"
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
    // %d.%03d splits a rate held in thousandths into whole and fractional parts, and %04X prints
    // the audio format tag as four hex digits.
    test::SetLangText(TextId::kVideoDetailsLine, "%s|%d|%d.%03d|%dx%d|%s|%s|%s|%s");
    test::SetLangText(TextId::kAudioDetailsLine, "%s|%d|%d|%d|%04X|%s|%s|%s|%s");
  }
  void TearDown() override { test::ResetGlobalState(); }

  // The list tests' full record with codec links, a video byte rate whose kilobits leave the 32-bit
  // range, an untested video codec and two audio streams.
  static MovieInfo TwoStreamRecord() {
    MovieInfo m = test::FullRecord();
    // 5000 seconds is 1 h 23 min 20 s, the 1|23|20 in the file line.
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
  // Worked value: 600000000 bytes × 8 = 4800000000, which wraps in 32 bits to 505032704. Divided
  // by 1000, that gives the 505032 shown.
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
  // With drm cleared, the file line's last field is empty.
  EXPECT_EQ(lines.fileLine, "700 MB|699 MB|1|23|20|AVI|2|87 %|made by hand|");
}

TEST_F(DetailsLinesTest, AudioLinesNeedAFirstCodecNameAndStopAtThreeSlots) {
  MovieInfo m = TwoStreamRecord();
  m.audioCount = 7;  // an empty third slot still has its line
  // Seven streams still give three lines, because the lines stop at the record's three audio
  // slots.
  ASSERT_EQ(FormatDetailsLines(m).audioLines.size(), 3u);
  EXPECT_EQ(FormatDetailsLines(m).audioLines[2], "0.00 B|0|0|0|0000||||no");

  m.audio[0].codecName[0] = '\0';
  const DetailsLines lines = FormatDetailsLines(m);
  // Without a first codec name there are no audio lines and no audio link, whatever the count.
  EXPECT_TRUE(lines.audioLines.empty());
  EXPECT_EQ(lines.audioLink, "");

  m = TwoStreamRecord();
  m.audio[0].codecUrl[0] = '\0';
  EXPECT_EQ(FormatDetailsLines(m).audioLink, "");
}

TEST_F(DetailsLinesTest, CopyOfTwoStreamsIsSixLines) {
  const DetailsLines lines = FormatDetailsLines(TwoStreamRecord());
  // The path is followed by an empty line, then each line in turn; every line, the last included,
  // ends in CRLF.
  const std::string text = CopyInfoText("/media/clip.avi", lines.fileLine, lines.videoLine, lines.audioLines);
  EXPECT_EQ(text, "/media/clip.avi\r\n\r\n" + lines.fileLine + "\r\n" + lines.videoLine + "\r\n" + lines.audioLines[0] +
                      "\r\n" + lines.audioLines[1] + "\r\n");
  // An audio-only file keeps its (empty) video line in place.
  EXPECT_EQ(CopyInfoText("a.mp3", "f", "", {"a"}), "a.mp3\r\n\r\nf\r\n\r\na\r\n");
}

// After the record's lines, which stay as they were, one line per stream in container order and one
// for the chapters and tags, in the language's formats.
TEST_F(DetailsLinesTest, EveryStreamFollowsWithItsLanguageTitleAndFlags) {
  test::SetLangText(TextId::kVideoStreamLine, "%d V %s");
  test::SetLangText(TextId::kAudioStreamLine, "%d A %s");
  test::SetLangText(TextId::kSubtitleStreamLine, "%d S %s");
  test::SetLangText(TextId::kDataStreamLine, "%d D %s");
  test::SetLangText(TextId::kDefaultStreamWord, "default");
  test::SetLangText(TextId::kForcedStreamWord, "forced");
  test::SetLangText(TextId::kMissingDecoderFact, "missing %s");
  test::SetLangText(TextId::kChaptersAndTagsLine, "C %d %s T %s");
  const auto streams = test::RichStreams();
  // A data stream added last gets the last stream line, number 7, shown by its codec tag.
  streams->AddStream(MediaKind::Data).codecTag = "0x06";
  const DetailsLines without = FormatDetailsLines(TwoStreamRecord());
  const DetailsLines lines = FormatDetailsLines(TwoStreamRecord(), streams.get());
  EXPECT_EQ(lines.fileLine, without.fileLine);
  EXPECT_EQ(lines.videoLine, without.videoLine);
  EXPECT_EQ(lines.audioLines, without.audioLines);
  EXPECT_TRUE(without.streamLines.empty());
  // Titles are quoted with their inner quotes kept. Facts a stream lacks, such as the fourth
  // stream's language, are left out. The chapter line lists each chapter's start, and title if
  // any, in brackets, before the tags.
  const std::vector<std::string> expected = {
      "1 V H.265/HEVC, 3840x2160, 16:9, 23.976 fps, Main 10 L5.1, 10 bit, PQ, 90\xc2\xb0, default, "
      "missing H.265 (Main 10 Profile) decoder (gstreamer1.0-libav)",
      "2 A AAC, ger, \"Deutsch\", 5.1, 48000 Hz, 192 kb/s, default",
      "3 A AAC, eng, \"English; \"director\"\", stereo, 48000 Hz, 192 kb/s",
      "4 A AAC, mono, 48000 Hz, 192 kb/s",
      "5 S subrip, eng (en-GB), \"Signs, \"songs\" and more\", forced",  // the line break a blank
      "6 S hdmv_pgs_subtitle, fre",
      "7 D 0x06",
      "C 2 (0:00:00 Opening, 0:01:00) T title=A film, encoder=Lavf59.27.100",
  };
  EXPECT_EQ(lines.streamLines, expected);
}

TEST_F(DetailsLinesTest, LongChapterAndTagListsAreCut) {
  test::SetLangText(TextId::kChaptersAndTagsLine, "%d|%s|%s");
  StreamList list;
  // Twenty chapters one minute apart, none with a title.
  for (int i = 0; i < 20; ++i) list.AddChapter(uint64_t(i) * 60'000, 0, "");
  const std::vector<std::string> lines = FormatDetailsLines(MovieInfo{}, &list).streamLines;
  ASSERT_EQ(lines.size(), 1u);
  // Only the first eight chapter times are listed before an ellipsis, while the count still says
  // 20. With no tags the last field is empty.
  EXPECT_EQ(lines[0], "20|(0:00:00, 0:01:00, 0:02:00, 0:03:00, 0:04:00, 0:05:00, 0:06:00, 0:07:00, ...)|");
}

}  // namespace
}  // namespace mv
