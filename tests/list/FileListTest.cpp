/*
 * Tests for FileList, which keeps one row per analysed file in sorted order. Each row owns its
 * MovieInfo record, may own a stream list, and has one text cell per column type named in
 * ListColumns().columnSlots. The fixture resets global state, sets the column slots and attaches a
 * listener that records every insert, remove, reset and reorder as a string. Most tests add rows
 * through Add, sort them with header clicks, and then compare captions, cells, header captions,
 * header widths or recorded events. The last tests drive rows through ListAnalysis and through
 * stream lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>

#include "readers/ContainerTable.h"
#include "core/Analysis.h"
#include "core/Analysis.h"
#include "core/ReadContainerFile.h"
#include "text/TextField.h"
#include "support/AnalysisHarness.h"
#include "support/TestSupport.h"
#include "list/ListAnalysis.h"
#include "list/ColumnRemoval.h"
#include "list/ColumnCatalogue.h"
#include "list/FileList.h"
#include "support/RichStreams.h"
#include "support/UiTestTexts.h"

namespace mv {
namespace {

// Sets only the codec name and the video size, which are the two things the fixture's columns 1
// and 2 show.
std::unique_ptr<MovieInfo> Record(const char* codec, uint32_t videoSize) {
  auto m = std::make_unique<MovieInfo>();
  SetText(m->videoCodecName, codec);
  m->videoSize = videoSize;
  return m;
}

// Captions of the rows in list order, as narrow text.
std::vector<std::string> Captions(const FileList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.RowCount(); ++i) out.push_back(sys::ToNative(list.Row(i).caption));
  return out;
}

// Records what a view would be told.
struct RecordingListener : FileListListener {
  void BeginInsertRow(int row) override { events.push_back("insert " + std::to_string(row)); }
  void BeginRemoveRow(int row) override { events.push_back("remove " + std::to_string(row)); }
  void BeginReset() override { events.push_back("reset"); }
  // Entry i is the new position of the row that was at i, so old a,b,c,d reordered to c,a,d,b is
  // written "reorder 1 3 0 2".
  void EndReorder(const std::vector<int>& newIndexOfOld) override {
    std::string e = "reorder";
    for (int i : newIndexOfOld) e += " " + std::to_string(i);
    events.push_back(e);
  }
  void CellsChanged() override { events.push_back("cells"); }
  std::vector<std::string> events;
};

class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetListTexts();
    // Columns: name, video codec name (A), video size (N), empty ...
    ListColumns().columnSlots = {0, 2, 10, -1, -1, -1, -1, -1, -1};
    // The listener is attached before any row is added, so a test sees the insert events of its
    // own Add calls unless it clears them.
    list.SetListener(&events);
  }
  // Column names are reset too, because one test renames a catalogue entry.
  void TearDown() override {
    test::ResetGlobalState();
    ResetColumnNamesForTests();
  }
  // Returns the index at which the row was inserted. Every row gets icon 5.
  int Add(const char* caption, const char* codec, uint32_t videoSize) {
    return list.AddRow(test::Wide(caption), Record(codec, videoSize), 5);
  }

  RecordingListener events;
  FileList list;
};

TEST_F(FileListTest, RowsComeInCaptionOrderAndGetTheirCellsWhenAdded) {
  EXPECT_EQ(Add("/m/b.avi", "Xvid", 2048), 0);
  EXPECT_EQ(Add("/m/c.avi", "DivX", 100), 1);
  // "a" sorts before "b", so the third row goes in at index 0, and the listener is told "insert 0"
  // again.
  EXPECT_EQ(Add("/m/a.avi", "H.264", 1536), 0);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/a.avi", "/m/b.avi", "/m/c.avi"}));
  const FileRow& row = list.Row(0);
  EXPECT_EQ(row.cells[0], "H.264");
  // 1536 bytes is 1536/1024 = 1.50 KB.
  EXPECT_EQ(row.cells[1], "1.50 KB");
  EXPECT_EQ(row.cells[2], "");
  EXPECT_EQ(row.icon, 5);
  EXPECT_EQ(events.events, (std::vector<std::string>{"insert 0", "insert 1", "insert 0"}));
}

TEST_F(FileListTest, HeaderClicksSortDescendingFirstThenAscendingAndNumbersIgnoreUnits) {
  Add("/m/a.avi", "A", 734003200);  // 700 MB
  Add("/m/b.avi", "B", 1258291);    // 1.20 MB
  Add("/m/c.avi", "C", 1024 * 900); // 900 KB
  Add("/m/d.avi", "D", 20480);      // 20 KB
  events.events.clear();

  list.SetCurrentRow(3);  // d.avi, the file analysed last
  // The sort compares the leading integer of each printed size: c "900 KB" gives 900, a "700 MB"
  // gives 700, d "20 KB" gives 20 and b "1.20 MB" gives 1. Descending order is therefore c,a,d,b.
  list.LVColumnClick(2);
  EXPECT_EQ(list.SortState().listSortColumn, 2);
  EXPECT_TRUE(list.SortState().listSortDescending[2]);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/c.avi", "/m/a.avi", "/m/d.avi", "/m/b.avi"}));
  EXPECT_EQ(events.events, (std::vector<std::string>{"reorder 1 3 0 2"}));
  EXPECT_EQ(list.CurrentRow(), 2) << "the last analysed file's row moves with it";

  // A second click on the same column flips it to ascending.
  list.LVColumnClick(2);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/b.avi", "/m/d.avi", "/m/a.avi", "/m/c.avi"}));

  // Another column starts from its own flag; the video size column keeps its own.
  list.LVColumnClick(1);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/d.avi", "/m/c.avi", "/m/b.avi", "/m/a.avi"}));
  EXPECT_FALSE(list.SortState().listSortDescending[2]);
}

TEST_F(FileListTest, RowsAddedToASortedListGoToTheirPlace) {
  // The sort state is set before any row exists, so each Add has to insert its row at its sorted
  // place.
  list.LVColumnClick(2);  // video size, descending
  for (uint32_t size : {500u, 300u, 900u, 100u, 700u}) Add("/m/x.avi", "X", size);
  std::vector<std::string> sizes;
  for (int i = 0; i < list.RowCount(); ++i) sizes.push_back(list.Row(i).cells[1]);
  EXPECT_EQ(sizes, (std::vector<std::string>{"900 B", "700 B", "500 B", "300 B", "100 B"}));

  // Rows that compare equal keep the order they came in.
  Add("/m/first.avi", "X", 300);
  Add("/m/second.avi", "X", 300);
  EXPECT_EQ(Captions(list)[3], "/m/x.avi");
  EXPECT_EQ(Captions(list)[4], "/m/first.avi");
  EXPECT_EQ(Captions(list)[5], "/m/second.avi");
}

TEST_F(FileListTest, InsertingEachRowGivesTheOrderOfAFullStableSort) {
  list.LVColumnClick(2);  // video size, descending
  std::vector<std::pair<uint32_t, std::string>> added;  // in the order they came in
  uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    // A linear congruential step. Unsigned arithmetic wraps it modulo 2^32, so the same 300 sizes
    // come out on every run.
    x = x * 1103515245u + 12345u;
    // (x >> 16) % 9 is 0 to 8, so each size is one of 100, 200, …, 900.
    const uint32_t size = 100 + (x >> 16) % 9 * 100;  // nine values: many rows compare equal
    added.emplace_back(size, "/m/" + std::to_string(i) + ".avi");
    Add(added.back().second.c_str(), "X", size);
  }
  // Sorting by size alone, with a stable sort, gives the order the list must reach through one
  // insertion per row.
  std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> expected;
  for (const auto& [size, caption] : added) expected.push_back(caption);
  EXPECT_EQ(Captions(list), expected);
}

TEST_F(FileListTest, ClickingAnEmptyColumnLeavesTheOrder) {
  Add("/m/b.avi", "B", 1);
  Add("/m/a.avi", "A", 2);
  // Column 5 has slot -1, so clicking it must not reorder the rows.
  list.LVColumnClick(5);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/a.avi", "/m/b.avi"}));
}

TEST_F(FileListTest, NumericColumnsCompareWithoutOverflow) {
  // Leading spaces are skipped, a sign is taken, and parsing stops at the first non-digit. Text
  // with no digits gives 0, and values beyond the int32 range are clamped to its limits.
  EXPECT_EQ(LeadingInteger("  -12abc"), -12);
  EXPECT_EQ(LeadingInteger("+7"), 7);
  EXPECT_EQ(LeadingInteger("abc"), 0);
  EXPECT_EQ(LeadingInteger(""), 0);
  EXPECT_EQ(LeadingInteger("99999999999999999999"), 2147483647);
  EXPECT_EQ(LeadingInteger("-99999999999999999999"), -2147483648);
  // Frame counts past 2^31 print negative; the order must still follow the printed numbers.
  ListColumns().columnSlots = {0, 6, -1, -1, -1, -1, -1, -1, -1};
  for (uint32_t frames : {2000000000u, 3000000000u, 5u}) {
    auto m = std::make_unique<MovieInfo>();
    m->frameCount = frames;
    list.AddRow(u"/m/x.avi", std::move(m), -1);
  }
  list.LVColumnClick(1);  // descending
  EXPECT_EQ(list.Row(0).cells[0], "2000000000");
  EXPECT_EQ(list.Row(1).cells[0], "5");
  // 3000000000 prints as 3000000000 − 2^32 = −1294967296, so in descending order it comes last.
  EXPECT_EQ(list.Row(2).cells[0], "-1294967296");
}

TEST_F(FileListTest, CaptionsCollateCaseSensitivelyInTheUserLocale) {
  // In the C locale the collation is the byte order: capitals first, and "a" and "A" never tie.
  Add("/m/b.avi", "", 0);
  Add("/m/B.avi", "", 0);
  Add("/m/a.avi", "", 0);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/B.avi", "/m/a.avi", "/m/b.avi"}));
  // A negative result means the first text sorts first.
  EXPECT_LT(CollateText("a", "b"), 0);
  EXPECT_NE(CollateText("a", "A"), 0);
}

TEST_F(FileListTest, RemovingAColumnShiftsTheSlotsKeepsWidthsAndRebuildsTheCells) {
  ListColumns().columnSlots = {0, 2, 14, 37, 5, -1, -1, -1, -1};
  // Builds the headers from the slots before a width is set on header 3.
  list.RefreshColumnHeaders(false);
  list.SetHeaderWidth(3, 150);
  auto m = Record("Xvid", 0);
  m->videoByteRate = 16000;
  SetText(m->infoText, "info");
  list.AddRow(u"/m/a.avi", std::move(m), 0);
  // Column 3 holds type 37, which shows the info text in cells[2].
  EXPECT_EQ(list.Row(0).cells[2], "info");

  test::CapturedMessages messages;
  // Answering No leaves every slot as it was and returns no row to reselect.
  messages.answer = sys::MessageAnswer::No;
  EXPECT_FALSE(LVColumnRightClick(list, 3, 0).has_value());
  EXPECT_EQ(ListColumns().columnSlots[3], 37);

  messages.answer = sys::MessageAnswer::Yes;
  const auto reselect = LVColumnRightClick(list, 3, 0);
  // The first message came from the No attempt, the second from the Yes attempt.
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[1].title, "Column setting");
  EXPECT_EQ(messages.messages[1].text, "Do you want to remove this column ?");
  EXPECT_EQ(messages.messages[1].buttons, sys::MessageButtons::YesNo);
  // The removed slot's followers shift one place left, and the last slot becomes -1.
  EXPECT_EQ(ListColumns().columnSlots, (std::array<int32_t, 9>{0, 2, 14, 5, -1, -1, -1, -1, -1}));
  EXPECT_EQ(list.HeaderCaption(3), "name5");
  // Header 3 now shows type 5 but keeps the width the user set for that position.
  EXPECT_EQ(list.HeaderWidth(3), 150);
  // 16000 bytes/s × 8 = 128000 bits/s, which prints as 128 kb/s.
  EXPECT_EQ(list.Row(0).cells[2], "128 kb/s");
  EXPECT_EQ(list.HeaderCaption(4), "");
  EXPECT_EQ(list.HeaderWidth(4), 0);
  EXPECT_EQ(list.Row(0).cells[3], "");
  // The returned index is the row to reselect, and it matches CurrentRow.
  EXPECT_EQ(reselect, 0);
  EXPECT_EQ(list.CurrentRow(), 0);

  // The file-name column is not offered for removal.
  EXPECT_FALSE(LVColumnRightClick(list, 0, 0).has_value());
  EXPECT_EQ(messages.messages.size(), 2u);
}

TEST_F(FileListTest, HeadersTakeNamesAndDefaultOrStoredWidths) {
  ListColumns().columnSlots = {0, 2, -1, 37, -1, -1, -1, -1, -1};
  // storedWidths is indexed by header position. Headers without a stored width get their catalogue
  // default: 260 for the name column and 110 for type 37.
  ListColumns().storedWidths[1] = 333;
  list.RefreshColumnHeaders(false);
  list.ApplyStoredColumnWidths();
  EXPECT_EQ(list.HeaderCaption(0), "name0");
  EXPECT_EQ(list.HeaderWidth(0), 260);
  EXPECT_EQ(list.HeaderWidth(1), 333);
  EXPECT_EQ(list.HeaderCaption(2), "");
  EXPECT_EQ(list.HeaderWidth(2), 0);
  EXPECT_EQ(list.HeaderWidth(3), 110);
  // Keeping widths: a new name, the same width.
  ColumnCatalogue()[2].name = "Video codec";
  list.RefreshColumnHeaders(true);
  EXPECT_EQ(list.HeaderCaption(1), "Video codec");
  EXPECT_EQ(list.HeaderWidth(1), 333);
}

TEST_F(FileListTest, ANewColumnChoiceResetsOnlyTheColumnsWhoseTypeChanged) {
  ListColumns().columnSlots = {0, 2, 14, 37, -1, -1, -1, -1, -1};
  list.RefreshColumnHeaders(false);
  list.SetHeaderWidth(1, 321);  // the user's widths, then the Options dialog's OK in another language
  list.SetHeaderWidth(2, 123);
  // Only slot 2 changes type (14 to 5), so only header 2 goes back to its catalogue width. Header
  // 1 keeps the 321 the user set.
  ListColumns().columnSlots = {0, 2, 5, 37, -1, -1, -1, -1, -1};
  list.RefreshColumnHeaders(false);
  EXPECT_EQ(list.HeaderWidth(1), 321);
  EXPECT_EQ(list.HeaderWidth(2), ColumnCatalogue()[5].width);
  EXPECT_EQ(list.HeaderWidth(3), ColumnCatalogue()[37].width);
}

TEST_F(FileListTest, RebuildKeepsTheSelectionAndTheNextRowSortsAfresh) {
  list.LVColumnClick(1);  // codec name, descending
  Add("/m/a.avi", "A", 300);
  Add("/m/b.avi", "B", 100);
  Add("/m/c.avi", "C", 200);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/c.avi", "/m/b.avi", "/m/a.avi"}));
  // Column 1 now shows the video size: the rows stay where they are until the next row comes.
  ListColumns().columnSlots[1] = 10;
  // The rows keep their places and the selected index 2 is returned. Their cells are refilled, so
  // row 0 (c.avi) now shows "200 B".
  EXPECT_EQ(list.RebuildRows(2), 2);
  EXPECT_EQ(list.CurrentRow(), 2);
  EXPECT_EQ(list.Row(0).cells[0], "200 B");
  // Inserting a row sorts by what column 1 now shows, descending: a 300, d 250, c 200, b 100.
  Add("/m/d.avi", "D", 250);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/a.avi", "/m/d.avi", "/m/c.avi", "/m/b.avi"}));

  FileList empty;
  // With no rows there is nothing to select, and -1 is returned.
  EXPECT_EQ(empty.RebuildRows(0), -1);
}

TEST_F(FileListTest, DeletingAndClearingFreeTheRecords) {
  Add("/m/a.avi", "A", 1);
  Add("/m/b.avi", "B", 2);
  list.DeleteRow(1);
  // An index beyond the rows sends no event.
  list.DeleteRow(7);  // ignored
  list.ClearList();
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(events.events, (std::vector<std::string>{"insert 0", "insert 1", "remove 1", "reset"}));
}

TEST_F(FileListTest, TheAnalysisAddsItsRowHereAndRemembersItsIndex) {
  test::TempDir dir;
  // A RIFF/AVI header followed by zeros. The harness reader below fills in the record rather than
  // a real AVI reader.
  const auto b = dir.Write("b.avi", test::Bytes().text("RIFF").u32(100).text("AVI ").zeros(40).data());
  const auto a = dir.Write("a.avi", test::Bytes().text("RIFF").u32(100).text("AVI ").zeros(40).data());
  test::AnalysisHarness harness;
  harness.SetReader(kContainerAvi, [](ReaderContext&, MovieInfo& info) {
    SetText(info.videoCodecName, "Read by hand");
    return ReadResult{};
  });
  ListAnalysis analysis(list, harness.services);
  ASSERT_EQ(analysis.AnalyseFile(test::Wide(b), false), kRowAdded);
  EXPECT_EQ(list.CurrentRow(), 0);
  ASSERT_EQ(analysis.AnalyseFile(test::Wide(a), false), kRowAdded);
  // a.avi sorts before b.avi, so the row just added is again at index 0 and becomes the current
  // row.
  EXPECT_EQ(list.CurrentRow(), 0);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{a.string(), b.string()}));
  EXPECT_EQ(list.Row(1).cells[0], "Read by hand");

  // With hide path the caption is the bare name; the row still knows the whole path.
  AppSettings().ChHidePath = 1;
  const auto c = dir.Write("sub/c.avi", test::Bytes().text("RIFF").u32(100).text("AVI ").zeros(40).data());
  ASSERT_EQ(analysis.AnalyseFile(test::Wide(c), false), kRowAdded);
  EXPECT_EQ(list.Row(list.CurrentRow()).caption, u"c.avi");
  EXPECT_EQ(list.Row(list.CurrentRow()).narrowCaption, "c.avi");
  EXPECT_EQ(list.Row(list.CurrentRow()).path, test::Wide(c));
}

// The stream columns fill their cells from each row's streams and sort as texts.
TEST_F(FileListTest, StreamColumnsTakeTheirCellsFromTheRowsStreamsAndSort) {
  // Column 1 shows the audio languages of the row's streams, and column 2 shows a stream value
  // that is "PQ" for the rich test streams.
  ListColumns().columnSlots = {0, kFirstStreamColumnType, kFirstStreamColumnType + 2, -1, -1, -1, -1, -1, -1};
  const auto withLanguages = [](std::initializer_list<const char*> languages) {
    auto streams = std::make_unique<StreamList>();
    for (const char* language : languages) streams->AddStream(MediaKind::Audio).language = language;
    return streams;
  };
  list.AddRow(u"/m/a.mkv", Record("A", 1), 5, {}, withLanguages({"jpn", "eng"}));
  list.AddRow(u"/m/b.mkv", Record("B", 1), 5, {}, test::RichStreams());
  list.AddRow(u"/m/c.avi", Record("C", 1), 5);  // a row without a stream list
  list.AddRow(u"/m/d.mkv", Record("D", 1), 5, {}, withLanguages({"eng"}));
  // The third audio stream has no language and is shown as "?".
  EXPECT_EQ(list.Row(1).cells[0], "ger, eng, ?");
  EXPECT_EQ(list.Row(1).cells[1], "PQ");
  // A row without a stream list gets an empty cell.
  EXPECT_EQ(list.Row(2).cells[0], "");
  list.LVColumnClick(1);  // descending first
  // Descending text order: "jpn, eng" > "ger, eng, ?" > "eng" > "".
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/a.mkv", "/m/b.mkv", "/m/d.mkv", "/m/c.avi"}));
  list.LVColumnClick(1);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"/m/c.avi", "/m/d.mkv", "/m/b.mkv", "/m/a.mkv"}));
}

}  // namespace
}  // namespace mv
