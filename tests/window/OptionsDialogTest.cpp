// The Options dialog's rules without its widgets: the language list, the column items, OK, Cancel and
// closing, and the language change.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "list/ColumnCatalogue.h"
#include "list/ColumnChoice.h"
#include "list/FileList.h"
#include "app/LanguageList.h"
#include "window/OptionsDialog.h"
#include "window/OptionsTestSetup.h"

namespace mv {
namespace {

// ListLanguages looks in the lang folder under the given path. Of these names it keeps only
// regular files whose extension has three or more characters. The two-byte pair after "Short."
// counts as two characters, so that file is left out. English.lng would repeat English and does
// not. The expected order ignores case, with Copy before copy.
TEST(LanguageList, ListsTheFilesWhoseExtensionHasThreeOrMoreCharacters) {
  test::TempDir dir;
  for (const char* name : {"English.txt", "Deutsch.txt", "Fran\xC3\xA7" "ais.txt", "Klingon.lang", "Copy.txt",
                           "copy.txt", "README.md", "Two.tx", "Short.\xC3\xA9\xC3\xA9", "noextension",
                           ".hidden.txt", "English.lng"})
    dir.Write(std::string("lang/") + name, "x");
  // A folder whose name ends in .txt must not be taken for a language.
  std::filesystem::create_directories(dir.path() / "lang/Folder.txt");
  EXPECT_EQ(ListLanguages(dir.path().string()),
            (std::vector<std::string>{"Copy", "copy", "Deutsch", "English", "Fran\xC3\xA7" "ais", "Klingon"}));
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(ListLanguages((dir.path() / "missing").string()).empty());
}

TEST(ColumnChoice, ReplacesTheGroupLetterWithItsWord) {
  // The names changed below are shared state; ResetColumnNamesForTests restores them at the end.
  test::ResetGlobalState();
  test::SetLangText(TextId::kVideoColumnGroup, "Video");
  test::SetLangText(TextId::kAudioColumnGroup, "Audio");
  test::SetLangText(TextId::kFileColumnGroup, "File");
  // ColumnCatalogue returns a reference, so these assignments change the names that
  // ColumnChoiceText reads.
  auto& names = ColumnCatalogue();
  names[2].name = "V. Codec";
  names[12].name = "A. Size";
  // There is no space after the point here, yet the item still reads "Audio Codec 1": the word is
  // always followed by one space.
  names[14].name = "A.Codec 1";
  names[31].name = "F. Container";
  // The cases show that V and A get their own words, and that F, X, Q and a two-byte letter all
  // become File.
  names[32].name = "X. Size";
  names[33].name = "Plain name";
  // Nothing follows the point, so the item ends in the space after File.
  names[34].name = "Q.";
  names[35].name = "\xC3\x89. Date";  // a first letter of two bytes: its second character is the point
  names[36].name = "";
  struct Case {
    int type;
    const char* item;
  };
  // Types 0 and 41 lie outside the forty items and give empty text, as the empty name of type 36
  // does.
  const Case cases[] = {{2, "Video Codec"}, {12, "Audio Size"}, {14, "Audio Codec 1"}, {31, "File Container"},
                        {32, "File Size"},  {33, "Plain name"}, {34, "File "},         {35, "File Date"},
                        {36, ""},           {0, ""},            {41, ""}};
  for (const Case& c : cases) EXPECT_EQ(ColumnChoiceText(c.type), c.item) << c.type;
  // Forty items for types 1 to 40, so a box's selection is always its type minus one.
  EXPECT_EQ(ColumnChoiceItems().size(), 40u);
  EXPECT_EQ(ColumnChoiceItems()[1], "Video Codec");  // item k is type k + 1
  ResetColumnNamesForTests();
}

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    AppSettings().programFolder = dir.path().string();
    AppSettings().languageName = "English";
    dir.Write("lang/English.txt", "x");
    dir.Write("lang/Deutsch.txt", "x");
    // Slot i backs Column i+1, so the eight boxes cover slots 1 to 8. Slot 0 is kept out of the
    // dialog, and -1 marks an empty slot.
    ListColumns().columnSlots = {0, 2, 14, 37, -1, -1, -1, -1, -1};
    ListColumns().columnWidths = {300, 111, 122, 133, 0, 0, 0, 0, 0};  // as stored at start-up
  }
  void TearDown() override {
    test::ResetGlobalState();
    ResetColumnNamesForTests();
  }
  std::unique_ptr<OptionsDialog> Build() {
    // FakeLanguages counts each load and remembers the last language, so tests can see how often
    // the dialog applies a language.
    return std::make_unique<OptionsDialog>(list, [this] { return languages.Load(); });
  }

  test::TempDir dir;
  test::TempDesktop desktop;
  test::FakeLanguages languages;
  FileList list;
};

TEST_F(OptionsDialogTest, ConstructionAppliesThePresentLanguageOnce) {
  auto options = Build();
  EXPECT_EQ(languages.loads, 1);
  EXPECT_EQ(options->Languages(), (std::vector<std::string>{"Deutsch", "English"}));
  EXPECT_EQ(options->LanguageText(), "English");
  EXPECT_EQ(options->SavedLanguage(), "English");
  const OptionsTexts& texts = options->Texts();
  EXPECT_EQ(texts.caption, "Options");
  // Label index i names Column i+2, so index 7 is Column 9.
  EXPECT_EQ(texts.columnLabels[0], "Column 2");
  EXPECT_EQ(texts.columnLabels[7], "Column 9");
  EXPECT_EQ(texts.cancel, "&Cancel");
  EXPECT_EQ(texts.checkBoxCaptions[kChAssocFiles], "en139");
  EXPECT_EQ(texts.checkBoxHints[kChExpCol], "en146");
  EXPECT_EQ(options->ColumnItems().size(), 40u);
  EXPECT_EQ(options->ColumnItems()[13], "Audio Codec 1");
  // Each box shows its column's type: slots 2, 14, 37, then empty.
  const int selected[kColumnBoxCount] = {1, 13, 36, -1, -1, -1, -1, -1};
  for (int box = 0; box < kColumnBoxCount; ++box) EXPECT_EQ(options->ColumnSelection(box), selected[box]) << box;
  // The headers got their names and kept the widths of start-up.
  EXPECT_EQ(list.HeaderCaption(2), "A.Codec 1");
  EXPECT_EQ(list.HeaderWidth(2), 122);
}

// ColumnLabel drops the last character of the kColumnLabel text and appends the number. For
// example, "n" gives "2", and an empty text gives just the number.
TEST_F(OptionsDialogTest, LabelsDifferOnlyInTheirLastCharacter) {
  auto options = Build();
  for (const char* label : {"Spalte \xC3\xA4", "n", ""}) {  // a last letter of two bytes; one letter; none
    test::SetLangText(TextId::kColumnLabel, label);
    std::string expected = label;
    // A last byte with its high bit set is taken to end a two-byte letter, which holds for the
    // labels used here.
    expected = expected.substr(0, expected.empty() ? 0 : expected.size() - (expected.back() & 0x80 ? 2 : 1));
    EXPECT_EQ(ColumnLabel(2), expected + "2");
    EXPECT_EQ(ColumnLabel(9), expected + "9");
  }
}

TEST_F(OptionsDialogTest, OkStoresTheChoiceWithAnEmptyBoxAsMinusOne) {
  auto options = Build();
  options->PrepareShow();
  // Box 0 is slot 1, and item 4 is type 5; box 4 is slot 5, and item 0 is type 1.
  options->SelectColumnItem(0, 4);   // Column 2: type 5
  options->SelectColumnItem(1, -1);  // Column 3: nothing
  options->SelectColumnItem(4, 0);   // Column 6: type 1
  options->OkClick();
  EXPECT_TRUE(options->ClosedByButton());
  // Slot 0 and the untouched slot 3 keep their values.
  EXPECT_EQ(ListColumns().columnSlots, (std::array<int32_t, 9>{0, 5, -1, 37, -1, 1, -1, -1, -1}));
  // The used columns come back with their types' widths, the empty ones with none.
  EXPECT_EQ(list.HeaderWidth(1), ColumnCatalogue()[5].width);
  EXPECT_EQ(list.HeaderWidth(2), 0);
  EXPECT_EQ(list.HeaderCaption(2), "");
  EXPECT_EQ(list.HeaderWidth(5), ColumnCatalogue()[1].width);
  // languages.loads stays 1: closing after OK reloads nothing.
  options->FormClose();  // closing after OK keeps the choice and the language
  EXPECT_EQ(ListColumns().columnSlots[1], 5);
  EXPECT_EQ(languages.loads, 1);
  // PrepareShow clears the closed-by-button flag and refills the boxes from the stored slots, so
  // box 1 shows nothing.
  options->PrepareShow();
  EXPECT_FALSE(options->ClosedByButton());
  EXPECT_EQ(options->ColumnSelection(1), -1);
}

// Cancel, and a close by the window's close button, go back to the language of start-up and drop the
// column choice.
TEST_F(OptionsDialogTest, CancelAndCloseRestoreTheSavedLanguage) {
  // SetUp and TearDown are called by hand so that each pass starts from the fixture's state.
  for (const bool byCloseButton : {false, true}) {
    SCOPED_TRACE(byCloseButton ? "close button" : "Cancel");
    SetUp();
    auto options = Build();
    options->PrepareShow();
    options->SelectColumnItem(0, 9);
    // The change takes effect at once, in the settings, the dialog texts and the header captions,
    // before any button is pressed.
    options->ComboLangChange("Deutsch");
    EXPECT_EQ(AppSettings().languageName, "Deutsch");
    EXPECT_EQ(options->Texts().caption, "Optionen");
    EXPECT_EQ(list.HeaderCaption(1), "V.-2");
    if (byCloseButton) options->FormClose();
    else options->CancelClick();
    EXPECT_TRUE(options->ClosedByButton());
    EXPECT_EQ(AppSettings().languageName, "English");
    EXPECT_EQ(languages.lastLoaded, "English");
    EXPECT_EQ(options->LanguageText(), "English");
    EXPECT_EQ(options->Texts().caption, "Options");
    EXPECT_EQ(list.HeaderCaption(1), "V. 2");
    // The unconfirmed choice of item 9 is dropped, and slot 1 still holds type 2.
    EXPECT_EQ(ListColumns().columnSlots[1], 2);
    TearDown();
  }
}

// SavedLanguage is the language at construction; OK does not move it, so this Cancel undoes the
// language that OK confirmed.
TEST_F(OptionsDialogTest, CancelGoesBackToTheStartUpLanguageEvenAfterAConfirmedChange) {
  auto options = Build();
  options->PrepareShow();
  options->ComboLangChange("Deutsch");
  options->OkClick();
  EXPECT_EQ(AppSettings().languageName, "Deutsch");
  options->PrepareShow();
  options->CancelClick();
  EXPECT_EQ(AppSettings().languageName, "English");
}

TEST_F(OptionsDialogTest, ALanguageChangeKeepsTheWidthsAndShowsTheSlotsAgain) {
  auto options = Build();
  // A width set on the header must survive the language change below.
  list.SetHeaderWidth(1, 77);
  options->PrepareShow();
  options->SelectColumnItem(0, 20);  // not confirmed
  options->ComboLangChange("Deutsch");
  EXPECT_EQ(list.HeaderCaption(1), "V.-2");
  EXPECT_EQ(list.HeaderWidth(1), 77);
  EXPECT_EQ(options->ColumnItems()[1], "Bild 2");
  EXPECT_EQ(options->ColumnItems()[13], "Ton Codec 1 de");
  // The box shows slot 1's stored type again, not the unconfirmed item 20.
  EXPECT_EQ(options->ColumnSelection(0), 1);
  EXPECT_EQ(options->Texts().columnLabels[3], "Spalte 5");
}

TEST_F(OptionsDialogTest, SwitchesActAtOnceAndFollowTheSettingsAtConstruction) {
  AppSettings().ChExpCol = 1;
  auto options = Build();
  EXPECT_TRUE(options->Checked(kChExpCol));
  EXPECT_FALSE(options->Checked(kChDisableDMO));
  // A check box writes its setting at once, so Cancel has nothing to undo.
  options->CheckBoxClick(kChDisableDMO, true);
  options->CheckBoxClick(kChExpCol, false);
  EXPECT_EQ(AppSettings().ChDisableDMO, 1);
  EXPECT_EQ(AppSettings().ChExpCol, 0);
  options->CancelClick();  // not undone by Cancel
  EXPECT_EQ(AppSettings().ChDisableDMO, 1);
  EXPECT_TRUE(options->Checked(kChDisableDMO));
}

}  // namespace
}  // namespace mv
