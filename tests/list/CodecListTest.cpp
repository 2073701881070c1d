/*
 * Exercises CodecList against table codec managers and an in-memory registry, which
 * InventoryEnvironment installs and removes around each test. SetUp gives three video codecs (one
 * path with a leading colon), one audio driver with two formats, three filters, and a version
 * resource for one library. It also enters the XVID driver under the drivers key. The tests check
 * sorting per list kind, column clicks that flip a per-column direction, enabling and disabling
 * through the registry, and export text and file names.
 */
#include <gtest/gtest.h>

#include "inventory/SystemInfo.h"
#include "inventory/TableCodecManagers.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"
#include "sys/CodecRegistryKeys.h"
#include "sys/MemoryRegistry.h"
#include "sys/RegistryValueText.h"
#include "list/CodecList.h"

namespace mv {
namespace {

using sys::RegRoot;

class CodecListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetLangText(TextId::kEnabled, "Enabled");
    test::SetLangText(TextId::kDisabled, "Disabled");
    // The four export file names follow kVideoCodecsExportFileName in the text table, one per
    // codec kind. Each is named after its index, so a test can tell them apart.
    for (int kind = 0; kind < 4; ++kind)  // video, audio, playback elements, other elements
      test::SetLangText(test::TextAfter(TextId::kVideoCodecsExportFileName, kind), "list" + std::to_string(kind) + ".csv");
    managers.video = {{"XVID", "/lib/xvid.so"}, {"DIVX", ":/lib/divx.so"}, {"H264", "/lib/libav.so"}};
    managers.audio = {{0x01000000, "plug", true, 2, {{0x55, "MP3"}, {0x50, "MP2"}}}};
    managers.filters = {{true, "zz", "Alpha; the first"}, {true, "aa", "Beta"}, {true, "mm", "Gamma"}};
    managers.versions["/lib/libav.so"].stringTables = {{"040904E4", {{"FileVersion", "1.22.0"}}}};
    registry.CreateKey(RegRoot::LocalMachine, sys::kDrivers32Key);
    sys::SetText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, "vidc.XVID", "/lib/xvid.so");
  }

  static std::vector<std::string> Captions(const CodecList& list) {
    std::vector<std::string> out;
    for (const CodecRow& row : list.Rows()) out.push_back(row.caption);
    return out;
  }
  static int RowOf(const CodecList& list, const std::string& caption) {
    for (size_t i = 0; i < list.Rows().size(); ++i)
      if (list.Rows()[i].caption == caption) return static_cast<int>(i);
    return -1;
  }

  test::InventoryEnvironment env;
  sys::MemoryRegistry& registry = env.registry;
  test::TableCodecManagers& managers = env.managers;
};

TEST_F(CodecListTest, BuildsRowsSortedByIdForCodecsAndByNameForFilters) {
  CodecList list;
  list.Build(CodecKind::Video);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"DIVX", "H264", "XVID"}));
  const CodecRow& divx = list.Rows()[0];
  // DIVX's path begins with a colon. The row shows it as Disabled with data 1, and the last
  // sub-item shows the path without the colon.
  EXPECT_EQ(divx.subItems[0], "Disabled");
  EXPECT_EQ(divx.data, 1);
  EXPECT_EQ(divx.subItems[4], "/lib/divx.so");
  // H264 takes its version from the FileVersion entry of the string table in the resource kept for
  // its library path.
  EXPECT_EQ(list.Rows()[1].subItems[2], "1.22.0");
  EXPECT_EQ(list.Rows()[2].subItems[0], "Enabled");

  list.Build(CodecKind::Filter);
  // Filters come out as zz, aa, mm because they are sorted by the Name column, index 2, whose
  // texts Alpha, Beta, Gamma give that order.
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"zz", "aa", "mm"}));
  EXPECT_EQ(list.SortState().sortColumn, 2);
  list.Build(CodecKind::Audio);
  // The audio list has one row per format of the driver, captioned by the tag in four hex digits
  // and sorted by it: 0x50 before 0x55.
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"0x0050", "0x0055"}));
}

TEST_F(CodecListTest, ColumnClicksFlipEachColumnsOwnDirection) {
  CodecList list;
  list.Build(CodecKind::Filter);
  list.ColumnClick(2);  // just built ascending by Name: a click sorts it descending
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"mm", "aa", "zz"}));
  list.ColumnClick(2);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"zz", "aa", "mm"}));
  // Column 0 has not been clicked before, so its first click sorts descending by Id.
  list.ColumnClick(0);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"zz", "mm", "aa"}));
  // A build resets only its default column: Id keeps its descending flag, so the next click on it
  // sorts ascending.
  list.Build(CodecKind::Filter);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"zz", "aa", "mm"}));
  list.ColumnClick(0);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"aa", "mm", "zz"}));
  // Columns below zero or at kCodecColumnCount are ignored: the sort column stays 0, the last one
  // clicked.
  list.ColumnClick(-1);
  list.ColumnClick(kCodecColumnCount);
  EXPECT_EQ(list.SortState().sortColumn, 0);
}

TEST_F(CodecListTest, DisableAndEnableChangeTheRowAndTheRegistryButNotTheGatheredEntry) {
  CodecList list;
  list.Build(CodecKind::Video);
  const int xvid = RowOf(list, "XVID");
  EXPECT_TRUE(list.CanDisable(xvid));
  EXPECT_FALSE(list.CanEnable(xvid));
  // Disabling writes the path back with a leading colon, the same mark DIVX carries in SetUp.
  list.Disable(xvid);
  EXPECT_EQ(list.Rows()[static_cast<size_t>(xvid)].subItems[0], "Disabled");
  EXPECT_TRUE(list.CanEnable(xvid));
  EXPECT_EQ(sys::QueryText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, "vidc.XVID"), ":/lib/xvid.so");

  list.Build(CodecKind::Video);  // the same run: the state found at gathering time again
  // Data 0, so the row reads as enabled, although the registry now holds the colon. The rebuilt
  // row comes from the gathered entry, not from the registry.
  EXPECT_EQ(list.Rows()[static_cast<size_t>(RowOf(list, "XVID"))].data, 0);
  list.Enable(RowOf(list, "XVID"));
  EXPECT_EQ(sys::QueryText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, "vidc.XVID"), "/lib/xvid.so");

  // Nothing selected, or an audio row: nothing happens.
  list.Disable(-1);
  list.Enable(99);
  EXPECT_FALSE(list.CanDisable(-1));
  list.Build(CodecKind::Audio);
  // Disabling an audio row changes neither its data nor its Enabled word.
  list.Disable(0);
  EXPECT_EQ(list.Rows()[0].data, 0);
  EXPECT_EQ(list.Rows()[0].subItems[0], "Enabled");
}

TEST_F(CodecListTest, ExportsOneLinePerRowInTheShownOrder) {
  CodecList list;
  // Before any build there are no rows, so the export is empty.
  EXPECT_EQ(list.ExportText(), "");
  list.Build(CodecKind::Filter);
  list.ColumnClick(0);  // descending by Id
  // Fields are joined by semicolons, and the name containing a semicolon is quoted. The three
  // empty trailing fields are kept, and each line ends in CRLF.
  EXPECT_EQ(list.ExportText(),
            "zz;Enabled;\"Alpha; the first\";;;\r\n"
            "mm;Enabled;Gamma;;;\r\n"
            "aa;Enabled;Beta;;;\r\n");
  EXPECT_EQ(CodecExportFileName(CodecKind::Video), "list0.csv");
  EXPECT_EQ(CodecExportFileName(CodecKind::Dmo), "list3.csv");
  // A text holding directories yields only its last component as the file name.
  test::SetLangText(test::TextAfter(TextId::kVideoCodecsExportFileName, 2), "../../elsewhere/filters.csv");
  EXPECT_EQ(CodecExportFileName(CodecKind::Filter), "filters.csv");
}

}  // namespace
}  // namespace mv
