/*
 * Checks the text of list cells for every column type. GetColData is the formatting the export
 * uses. ListCellText is what the list shows, blanking values the file lacks. StreamCellText fills
 * the stream columns from a StreamList. Records start from test::FullRecord, with fields changed
 * per case to make audio-only, unknown-measure and empty-slot records.
 */
#include <gtest/gtest.h>

#include "core/ReadContainerFile.h"
#include "text/TextField.h"
#include "support/TestSupport.h"
#include "list/ColumnCatalogue.h"
#include "list/ColumnCells.h"
#include "support/RichStreams.h"
#include "support/UiTestTexts.h"

namespace mv {
namespace {

class ColumnCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetListTexts();
  }
  void TearDown() override { test::ResetGlobalState(); }
};

TEST_F(ColumnCellsTest, EveryColumnTypeOfOneFullRecord) {
  MovieInfo m = test::FullRecord();
  const char* expected[kFirstStreamColumnType] = {
      "",                     // 0: the caption is the cell
      "XVID", "Xvid MPEG-4", "yes", "720 * 576", "1288 kb/s", "89375", "23.976 fps", "1:02:05", "16:9",
      "572 MB",               // 10: video size
      "4", "14.30 MB",        // 11, 12
      "0x0055", "MPEG Layer-3", "untested", "1:02:04", "2", "164222400", "44100 Hz", "128 kb/s", "56 MB",
      "0x2000", "AC-3", "no", "0:01:00", "6", "-1", "48000 Hz", "448 kb/s", "1024 B",
      "AVI", "700 MB", "699 MB", "87 %", "2024-03-01 12:34:56", "DRM", "made by hand",
  };
  for (int type = 0; type < kFirstStreamColumnType; ++type) EXPECT_EQ(GetColData(m, type), expected[type]) << "type " << type;
  // Types below zero or at kColumnTypeCount give an empty cell instead of failing.
  EXPECT_EQ(GetColData(m, -1), "");
  EXPECT_EQ(GetColData(m, kColumnTypeCount), "");

  // Type 36 shows DRM only while the record's drm field is set; zero gives an empty cell.
  m.drm = 0;
  EXPECT_EQ(GetColData(m, 36), "");
}

TEST_F(ColumnCellsTest, AnEmptySecondAudioSlotShowsZerosAndTheNoWord) {
  MovieInfo m{};
  // A zeroed record still formats the second audio slot: tag 0x0000, no codec name, the no word
  // for support value 0, and a zero size in its two-decimal form.
  EXPECT_EQ(GetColData(m, 22), "0x0000");
  EXPECT_EQ(GetColData(m, 23), "");
  EXPECT_EQ(GetColData(m, 24), "no");
  EXPECT_EQ(GetColData(m, 25), "0:00:00");
  EXPECT_EQ(GetColData(m, 28), "0 Hz");
  EXPECT_EQ(GetColData(m, 30), "0.00 B");
}

TEST_F(ColumnCellsTest, TheListLeavesBlankWhatTheFileDoesNotHaveWhereTheExportWritesZeros) {
  MovieInfo full = test::FullRecord();
  // For a full record the list and the export agree on every column after the caption column 0.
  for (int type = 1; type < kColumnTypeCount; ++type) EXPECT_EQ(ListCellText(full, type), GetColData(full, type)) << type;

  MovieInfo song = test::FullRecord();  // audio only, one stream
  song.audioOnly = 1;
  song.audioCount = 1;
  // With audioOnly set, these video columns are blank in the list: every type from 3 to 10 except
  // 9, the aspect.
  for (int type : {3, 4, 5, 6, 7, 8, 10}) EXPECT_EQ(ListCellText(song, type), "") << type;
  for (int type = 22; type <= 30; ++type) EXPECT_EQ(ListCellText(song, type), "") << type;  // no second stream
  EXPECT_EQ(ListCellText(song, 14), "MPEG Layer-3");
  // Column 11 follows audioCount, which is now 1.
  EXPECT_EQ(ListCellText(song, 11), "1");
  EXPECT_EQ(GetColData(song, 4), "720 * 576");  // the export as it always was

  MovieInfo unknown = test::FullRecord();  // video whose measures the headers did not give
  unknown.width = unknown.height = 0;
  unknown.frameRateMilli = 0;
  unknown.videoByteRate = 0;
  unknown.audio[0].sampleRate = 0;
  // Zero measures leave width and height, frame rate, video bit rate and sample rate blank in the
  // list. The codec name, type 2, still shows.
  const std::pair<int, const char*> blanks[] = {{4, ""}, {7, ""}, {5, ""}, {19, ""}, {2, "Xvid MPEG-4"}};
  for (const auto& [type, text] : blanks) EXPECT_EQ(ListCellText(unknown, type), text) << type;
  // GetColData formats the zeros that the list blanks.
  EXPECT_EQ(GetColData(unknown, 4), "0 * 0");
  EXPECT_EQ(GetColData(unknown, 7), "0 fps");
}

TEST_F(ColumnCellsTest, StreamColumnsShowLanguagesSubtitlesAndHdr) {
  const auto rich = test::RichStreams();
  StreamList plain;  // what the record's slots give: streams without languages
  plain.AddStream(MediaKind::Video).transfer = "bt709";
  plain.AddStream(MediaKind::Audio);
  StreamList hlg;
  hlg.AddStream(MediaKind::Video);
  // The HDR cell reads HLG even though only the second video stream carries a transfer.
  hlg.AddStream(MediaKind::Video).transfer = "arib-std-b67";
  hlg.AddStream(MediaKind::Subtitle).codec = "dvd_subtitle";
  const struct {
    const StreamList* list;
    const char *languages, *subtitles, *hdr;
  } cases[] = {
      {rich.get(), "ger, eng, ?", "eng, fre", "PQ"},
      {&plain, "", "", ""},
      {&hlg, "", "dvd_subtitle", "HLG"},
      {nullptr, "", "", ""},
  };
  // The three stream column types sit right after kFirstStreamColumnType. A null list gives empty
  // cells in all three.
  for (const auto& c : cases) {
    EXPECT_EQ(StreamCellText(c.list, kFirstStreamColumnType), c.languages);
    EXPECT_EQ(StreamCellText(c.list, kFirstStreamColumnType + 1), c.subtitles);
    EXPECT_EQ(StreamCellText(c.list, kFirstStreamColumnType + 2), c.hdr);
  }
  EXPECT_EQ(StreamCellText(rich.get(), 14), "") << "a record column is not a stream column";
}

}  // namespace
}  // namespace mv
