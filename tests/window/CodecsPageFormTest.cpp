/*
 * Checks TCodecsPage, the codecs list on a tab of the options window, against a test inventory
 * environment whose video codecs, audio codec and filters are set in SetUp. The page builds its
 * rows only when its tab becomes current and switches between codec kinds by radio button. It
 * filters and sorts through the tree view's model, disables or enables a selected entry by
 * rewriting its registry value, and exports the shown rows as lines of fields separated by
 * semicolons. The file chooser is a lambda that records the proposed name and returns chosenFile;
 * an empty optional means the choice was cancelled.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "inventory/SystemInfo.h"
#include "inventory/TableCodecManagers.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"
#include "sys/CodecRegistryKeys.h"
#include "sys/MemoryRegistry.h"
#include "sys/RegistryValueText.h"
#include "window/CodecsPageForm.h"

namespace mv {
namespace {

using sys::RegRoot;

class CodecsPageFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetLangText(TextId::kEnabled, "Enabled");
    test::SetLangText(TextId::kDisabled, "Disabled");
    test::SetLangText(TextId::kVideoCodecsExportFileName, "video-codecs.csv");
    managers.video = {{"XVID", "/lib/xvid.so"}, {"DIVX", "/lib/divx.so"}};
    managers.audio = {{0x01000000, "plug", true, 1, {{0x55, "MP3"}}}};
    managers.filters = {{true, "matroskademux", "Matroska demuxer"}, {true, "avdec_h264", "H.264 decoder"}};
    // Only XVID gets a Drivers32 value, so that disabling and enabling it can be seen in the
    // registry.
    registry.CreateKey(RegRoot::LocalMachine, sys::kDrivers32Key);
    sys::SetText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, "vidc.XVID", "/lib/xvid.so");

    // The codecs page is the second tab, so it is not current until a test selects it.
    tabs.addTab(new QWidget, QStringLiteral("Media files"));
    pageCodecs = new QWidget;
    tabs.addTab(pageCodecs, QStringLiteral("Codecs"));
    page = std::make_unique<TCodecsPage>(pageCodecs, [this](QWidget*, const QString& proposed) {
      proposedNames << proposed;
      return chosenFile;
    });
  }

  // Reads through the view's model, so after filtering or sorting the row numbers are those of the
  // shown rows.
  QString Cell(int row, int column) const {
    const QAbstractItemModel* model = page->LVvc()->model();
    return model->data(model->index(row, column)).toString();
  }
  int Rows() const { return page->LVvc()->model()->rowCount(); }
  void SelectRow(int row) {
    page->LVvc()->selectionModel()->select(page->LVvc()->model()->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  test::InventoryEnvironment env;
  sys::MemoryRegistry& registry = env.registry;
  test::TableCodecManagers& managers = env.managers;
  QTabWidget tabs;
  QWidget* pageCodecs = nullptr;
  std::unique_ptr<TCodecsPage> page;
  QStringList proposedNames;
  std::optional<QString> chosenFile;
};

TEST_F(CodecsPageFormTest, ShowingThePageBuildsTheCheckedKindAndRadiosSwitchIt) {
  page->PCChange();
  EXPECT_EQ(Rows(), 0) << "another page is active";
  EXPECT_FALSE(InventoryGathered()) << "nothing is gathered before the page is shown";
  tabs.setCurrentWidget(pageCodecs);
  // Video rows sort by identifier, so DIVX comes before XVID.
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(0, 0), "DIVX");
  EXPECT_EQ(Cell(1, 1), "Enabled");
  EXPECT_EQ(page->LVvc()->model()->headerData(5, Qt::Horizontal).toString(), "Filename");
  EXPECT_TRUE(page->HasContextMenu());

  page->RadioButton(CodecKind::Audio)->click();
  ASSERT_EQ(Rows(), 1);
  // Audio identifiers are shown as 0x followed by four hexadecimal digits.
  EXPECT_EQ(Cell(0, 0), "0x0055");
  EXPECT_FALSE(page->HasContextMenu()) << "audio entries have no context menu";

  page->RadioButton(CodecKind::Dmo)->click();
  EXPECT_FALSE(page->HasContextMenu()) << "other elements cannot be disabled";

  // Filter rows sort by the Name column, index 2, so H.264 decoder comes before Matroska demuxer.
  page->RadioButton(CodecKind::Filter)->click();
  EXPECT_TRUE(page->HasContextMenu());
  EXPECT_EQ(Cell(0, 2), "H.264 decoder") << "filters sort by Name";
  EXPECT_EQ(page->LVvc()->header()->sortIndicatorSection(), 2);
  // The identifier column fits the longest identifier of the kind shown, uncut.
  EXPECT_GT(page->LVvc()->columnWidth(0), page->LVvc()->fontMetrics().horizontalAdvance(QStringLiteral("matroskademux")));

  // A click on the Name header sorts it descending.
  tabs.resize(900, 400);
  tabs.show();
  // The tabs are shown and exposed first, so the header has real section positions to click in.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
  QHeaderView* header = page->LVvc()->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, 5));
  EXPECT_EQ(Cell(0, 2), "Matroska demuxer");
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(CodecsPageFormTest, MediaObjectButtonIsDisabledForTheRunOnceTheSettingWasSeen) {
  // The setting is read when the page is first shown; clearing it afterwards and switching kinds
  // leaves the button disabled.
  AppSettings().ChDisableDMO = 1;
  tabs.setCurrentWidget(pageCodecs);
  EXPECT_FALSE(page->RadioButton(CodecKind::Dmo)->isEnabled());
  AppSettings().ChDisableDMO = 0;
  page->RadioButton(CodecKind::Video)->click();
  EXPECT_FALSE(page->RadioButton(CodecKind::Dmo)->isEnabled());
}

TEST_F(CodecsPageFormTest, MenuStatesFollowTheSelectedRowAndDisablingMarksIt) {
  tabs.setCurrentWidget(pageCodecs);
  // With no row selected, DisableClick leaves every row as it was.
  page->DisableClick();  // nothing selected: nothing happens
  EXPECT_EQ(Cell(1, 1), "Enabled");

  SelectRow(1);  // XVID
  EXPECT_TRUE(page->Disable()->isEnabled());
  EXPECT_FALSE(page->Enable()->isEnabled());
  page->Disable()->trigger();
  EXPECT_EQ(Cell(1, 1), "Disabled");
  EXPECT_TRUE(page->LVvc()->selectionModel()->selectedRows().isEmpty());
  // Disabling puts a colon in front of the stored driver path, and enabling removes it again; the
  // selection is cleared after each change.
  EXPECT_EQ(sys::QueryText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, "vidc.XVID"), ":/lib/xvid.so");

  SelectRow(1);
  EXPECT_FALSE(page->Disable()->isEnabled());
  EXPECT_TRUE(page->Enable()->isEnabled());
  page->Enable()->trigger();
  EXPECT_EQ(Cell(1, 1), "Enabled");
  EXPECT_EQ(sys::QueryText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, "vidc.XVID"), "/lib/xvid.so");
}

TEST_F(CodecsPageFormTest, ExportProposesTheKindsNameAndWritesTheShownRows) {
  test::TempDir dir;
  tabs.setCurrentWidget(pageCodecs);
  page->ExpVCListBtn()->click();  // cancelled
  // A cancelled chooser has still been offered the proposed name, and nothing was written.
  ASSERT_EQ(proposedNames, QStringList{"video-codecs.csv"});
  chosenFile = QString::fromStdString((dir.path() / "out.csv").string());
  page->ExpVCListBtnClick();
  // Each row is six fields joined by semicolons and ended with CRLF, in the shown order of DIVX
  // and then XVID, with empty fields for the columns these entries leave blank.
  EXPECT_EQ(test::ReadFileBytes(dir.path() / "out.csv"),
            std::vector<uint8_t>({'D', 'I', 'V', 'X', ';', 'E', 'n', 'a', 'b', 'l', 'e', 'd', ';', ';', ';', ';', '/', 'l',
                                  'i', 'b', '/', 'd', 'i', 'v', 'x', '.', 's', 'o', '\r', '\n', 'X', 'V', 'I', 'D', ';',
                                  'E', 'n', 'a', 'b', 'l', 'e', 'd', ';', ';', ';', ';', '/', 'l', 'i', 'b', '/', 'x',
                                  'v', 'i', 'd', '.', 's', 'o', '\r', '\n'}));
  // A file that cannot be created is said, with its name and why, unless silent mode is on.
  test::SetLangText(TextId::kExportNotWritten, "Cannot write %s: %s");
  test::CapturedMessages messages;
  const std::string missing = (dir.path() / "missing" / "out.csv").string();
  chosenFile = QString::fromStdString(missing);
  page->ExpVCListBtnClick();
  ASSERT_EQ(messages.messages.size(), 1u);
  // The message ends with the system's text for why the file could not be opened.
  EXPECT_EQ(messages.messages[0].text, "Cannot write " + missing + ": No such file or directory");
  AppSettings().ChSilent = 1;
  page->ExpVCListBtnClick();
  EXPECT_EQ(messages.messages.size(), 1u);
  // Silent mode drops the message, and the export never creates the missing folder.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST_F(CodecsPageFormTest, TheFilterShowsTheMatchingRowsAndTheExportWritesThem) {
  managers.video.push_back({"H264", "/lib/libav.so"});
  tabs.setCurrentWidget(pageCodecs);
  ASSERT_EQ(Rows(), 3);
  // The filter matches any column and ignores case: LIB/X occurs only in XVID's path /lib/xvid.so.
  page->FilterField()->setText(QStringLiteral("LIB/X"));  // any text of a row, letters of either case
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 0), "XVID");
  // The filter text stays in place for the next kind, which has no row that matches it.
  page->RadioButton(CodecKind::Filter)->click();  // the filter stays for another kind
  EXPECT_EQ(Rows(), 0);
  page->FilterField()->setText(QStringLiteral("decoder"));
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 0), "avdec_h264");
  // Disabling the shown row marks that entry, not the row at its place in the whole list.
  SelectRow(0);
  page->Disable()->trigger();
  // Filtered row 0 maps back to avdec_h264, the first entry of the full list because that list
  // sorts by Name, and only that entry's data changes.
  EXPECT_EQ(page->List().Rows()[0].caption, "avdec_h264");
  EXPECT_EQ(page->List().Rows()[0].data, 1);
  EXPECT_EQ(page->List().Rows()[1].data, 0);

  test::TempDir dir;
  chosenFile = QString::fromStdString((dir.path() / "shown.csv").string());
  page->ExpVCListBtnClick();
  // The export writes only the rows that pass the filter.
  EXPECT_EQ(test::ReadFileText(dir.path() / "shown.csv"), "avdec_h264;Disabled;H.264 decoder;;;\r\n");
  page->FilterField()->clear();
  EXPECT_EQ(Rows(), 2);
}

TEST_F(CodecsPageFormTest, TheSelectedRowStaysSelectedWhenTheListIsSorted) {
  managers.video.push_back({"H264", "/lib/libav.so"});
  tabs.setCurrentWidget(pageCodecs);
  SelectRow(2);  // XVID
  // A click on the Id column, which is sorted ascending, sorts it descending and moves XVID from
  // row 2 to row 0.
  page->LVvcColumnClick(0);  // descending by Id: XVID first
  EXPECT_EQ(Cell(0, 0), "XVID");
  const QModelIndexList selected = page->LVvc()->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  // The selection follows the entry to its new row, so Disable acts on XVID.
  EXPECT_EQ(selected[0].row(), 0);
  EXPECT_TRUE(page->Disable()->isEnabled());
  page->Disable()->trigger();
  EXPECT_EQ(Cell(0, 1), "Disabled");
}

}  // namespace
}  // namespace mv
