// The Options dialog as the user meets it: its controls, where it opens, and how each way of closing
// it ends.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/AnalysisHarness.h"
#include "support/TestSupport.h"
#include "core/MovieInfo.h"
#include "list/FileList.h"
#include "window/MainForm.h"
#include "window/OptionsForm.h"
#include "window/OptionsTestSetup.h"

namespace mv {
namespace {

class OptionsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    AppSettings().programFolder = dir.path().string();
    AppSettings().languageName = "English";
    // Only .txt files count as languages, so Notes.md is left out and the combo lists two entries,
    // Deutsch ahead of English.
    dir.Write("lang/English.txt", "x");
    dir.Write("lang/Deutsch.txt", "x");
    dir.Write("lang/Notes.md", "x");
  }
  void TearDown() override {
    // The dialog goes first, then global settings are reset. ResetColumnNamesForTests undoes the
    // renaming that FakeLanguages::Load does in the column catalogue.
    form.reset();
    test::ResetGlobalState();
    ResetColumnNamesForTests();
  }
  // Builds the dialog over the shared list with a loader that reloads texts for the current
  // languageName. Settings must be changed before Build, because the first test's switches only
  // show checked when set beforehand.
  void Build() { form = std::make_unique<TOptionsForm>(list, [this] { return languages.Load(); }); }
  template <typename T>
  T* Find(const char* name) const {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    // On a miss, the failure names the control, but the caller still gets the null pointer.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Shows the dialog modally over a main window and runs `act` inside it; returns the dialog's result.
  int ShowAndDo(const std::function<void()>& act) {
    QWidget main;
    // The main window has fixed geometry so the dialog's position can be checked as a fixed offset
    // from its frame's top-left corner.
    main.setGeometry(100, 50, 633, 373);
    main.show();
    bool acted = false;
    QTimer::singleShot(0, form.get(), [&] {
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(form->pos(), main.frameGeometry().topLeft() + QPoint(45, 120));
      act();
      acted = true;
    });
    form->ShowModal(&main);
    EXPECT_TRUE(acted);
    EXPECT_FALSE(form->isVisible());
    return form->result();
  }

  test::TempDir dir;
  test::TempDesktop desktop;
  test::FakeLanguages languages;
  FileList list;
  std::unique_ptr<TOptionsForm> form;
};

TEST_F(OptionsFormTest, ShowsTheLanguageTheColumnsAndTheSwitchesOfTheSettings) {
  AppSettings().ChDisableDMO = 1;
  AppSettings().ChAssocDir = 1;
  Build();
  EXPECT_EQ(form->windowTitle(), "Options");
  // The label text "Column n" has n replaced by the column number, so Label1 shows 2 and Label8
  // shows 9.
  EXPECT_EQ(Find<QLabel>("Label1")->text(), "Column 2");
  EXPECT_EQ(Find<QLabel>("Label8")->text(), "Column 9");
  EXPECT_EQ(Find<QLabel>("LabelLang")->text(), "Language");
  auto* col2 = Find<QComboBox>("Col2");
  EXPECT_EQ(col2->count(), 40);
  // A box's index is its slot value minus one, as the next test shows: index 4 in Col2 stores slot
  // 5.
  EXPECT_EQ(col2->currentIndex(), 1);  // the default slots: 2, 14, 37, then empty
  EXPECT_EQ(Find<QComboBox>("Col3")->currentText(), "Audio Codec 1");
  EXPECT_EQ(Find<QComboBox>("Col5")->currentIndex(), -1);
  auto* lang = Find<QComboBox>("ComboLang");
  EXPECT_TRUE(lang->isEditable());
  EXPECT_EQ(lang->currentText(), "English");
  EXPECT_EQ(lang->count(), 2);
  EXPECT_EQ(lang->itemText(0), "Deutsch");
  EXPECT_TRUE(Find<QCheckBox>("ChDisableDMO")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("ChAssocDir")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("ChAssocFiles")->isChecked());
  // Caption and hint come from consecutive text ids, 145 and 146, filled in by FakeLanguages.
  EXPECT_EQ(Find<QCheckBox>("ChExpCol")->text(), "en145");
  EXPECT_EQ(Find<QCheckBox>("ChExpCol")->toolTip(), "en146");
  EXPECT_EQ(Find<QPushButton>("Ok")->text(), "&OK");
  EXPECT_TRUE(std::filesystem::exists(desktop.FolderEntry()));  // written again at start-up
}

TEST_F(OptionsFormTest, OkStoresTheColumnChoiceAndAnEmptyBoxEmptiesItsColumn) {
  Build();
  const int result = ShowAndDo([&] {
    Find<QComboBox>("Col2")->setCurrentIndex(4);
    // Index -1 leaves the box empty. That stores -1 for the column, and its header shrinks to zero
    // width.
    Find<QComboBox>("Col3")->setCurrentIndex(-1);
    QTest::mouseClick(Find<QPushButton>("Ok"), Qt::LeftButton);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(ListColumns().columnSlots, (std::array<int32_t, 9>{0, 5, -1, 37, -1, -1, -1, -1, -1}));
  EXPECT_EQ(list.HeaderWidth(2), 0);
}

// Cancel, Escape and the window's close button all go back to the language of start-up and drop the
// column choice, but keep what the switches did.
TEST_F(OptionsFormTest, EveryOtherCloseRestoresTheSavedLanguage) {
  const std::vector<std::pair<const char*, std::function<void(TOptionsForm&)>>> closes = {
      {"Cancel", [this](TOptionsForm&) { QTest::mouseClick(Find<QPushButton>("Cancel"), Qt::LeftButton); }},
      {"Escape", [](TOptionsForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
      {"close button", [](TOptionsForm& f) { f.close(); }},
  };
  for (const auto& [name, close] : closes) {
    SCOPED_TRACE(name);
    Build();
    // A structured binding cannot be captured directly by a lambda before C++20, hence the
    // init-capture of `close`.
    ShowAndDo([&, close = close] {
      Find<QComboBox>("Col2")->setCurrentIndex(9);
      // Choosing a language applies it at once: the settings, the title and the labels change
      // while the dialog is still open.
      Find<QComboBox>("ComboLang")->setCurrentIndex(0);  // Deutsch
      EXPECT_EQ(AppSettings().languageName, "Deutsch");
      EXPECT_EQ(form->windowTitle(), "Optionen");
      EXPECT_EQ(Find<QLabel>("Label1")->text(), "Spalte 2");
      // The switch writes to the settings straight away, so it stays on even though the dialog is
      // not accepted.
      Find<QCheckBox>("ChExpCol")->click();
      close(*form);
    });
    EXPECT_EQ(AppSettings().languageName, "English");
    // Closing reloads the language of start-up, and the unsaved column choice leaves slot 2 in
    // place.
    EXPECT_EQ(languages.lastLoaded, "English");
    EXPECT_EQ(form->windowTitle(), "Options");
    EXPECT_EQ(Find<QComboBox>("ComboLang")->currentText(), "English");
    EXPECT_EQ(ListColumns().columnSlots[1], 2);
    EXPECT_EQ(AppSettings().ChExpCol, 1);
    // SetUp does not run between loop passes, so the switch is turned off here by hand.
    AppSettings().ChExpCol = 0;
  }
}

TEST_F(OptionsFormTest, TypingALanguageNameAppliesItAsItIsTyped) {
  Build();
  QLineEdit* edit = Find<QComboBox>("ComboLang")->lineEdit();
  // Selecting all makes the typed text replace "English" instead of adding to it.
  edit->selectAll();
  const int loadsBefore = languages.loads;
  QTest::keyClicks(edit, "Deutsch");
  EXPECT_EQ(edit->text(), "Deutsch");
  EXPECT_EQ(edit->cursorPosition(), 7);
  // Each keystroke reloads, so the seven letters of "Deutsch" give seven loads. Partial names such
  // as "D" load English, which is what FakeLanguages falls back to. The cursor still ends at 7,
  // after the last letter.
  EXPECT_EQ(languages.loads - loadsBefore, 7);  // one language change per keystroke
  EXPECT_EQ(AppSettings().languageName, "Deutsch");
  EXPECT_EQ(form->windowTitle(), "Optionen");
}

TEST_F(OptionsFormTest, TheMainWindowsOptionsButtonOpensItAndTheRowsFollowTheChoice) {
  Build();
  test::AnalysisHarness analysis;
  TMainForm main(list, analysis.services);
  main.move(100, 50);
  main.show();
  // Hooks the dialog to the main window's OptionsBtn, so clicking that button opens it modally.
  form->ServeOptionsButton(main);
  auto record = std::make_unique<MovieInfo>();
  record->width = 640;
  record->height = 480;
  list.AddRow(test::Wide("clip.avi"), std::move(record), 0);
  // Cells start at column 2, so cells[3] belongs to column 5, which is empty by default.
  ASSERT_EQ(list.Row(0).cells[3], "");  // column 5 is empty

  bool shown = false;
  QTimer::singleShot(0, form.get(), [&] {
    shown = form->isVisible();
    EXPECT_EQ(form->pos(), main.frameGeometry().topLeft() + QPoint(45, 120));
    Find<QComboBox>("Col5")->setCurrentIndex(3);  // the resolution
    QTest::mouseClick(Find<QPushButton>("Ok"), Qt::LeftButton);
  });
  // The click blocks in the modal loop, where the timer queued above fires, sets Col5 and presses
  // OK. Index 3 stores slot 4, and the row's cell is then rebuilt as the resolution.
  QTest::mouseClick(main.findChild<QPushButton*>("OptionsBtn"), Qt::LeftButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(ListColumns().columnSlots[4], 4);
  EXPECT_EQ(list.Row(0).cells[3], "640 * 480");  // the rows were rebuilt after the close
}

}  // namespace
}  // namespace mv
