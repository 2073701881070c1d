/*
 * Checks that LoadLanguage fills the language texts and the column names from the file that
 * languageName names under the program folder's lang folder. It notifies the language listener
 * once for each successful load and lets a shorter file overwrite only the entries it reaches.
 * When no file exists it returns -1 without notifying.
 */
#include <gtest/gtest.h>

#include "core/ReadContainerFile.h"
#include "core/DeriveValues.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"
#include "list/ColumnCatalogue.h"
#include "app/LoadLanguage.h"

namespace mv {
namespace {

int notified = 0;

class LoadLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    // The counter and the listener are global, so each test starts from zero with a fresh
    // listener; TearDown detaches it before the global state is reset.
    notified = 0;
    SetLanguageListener([] { ++notified; });
  }
  void TearDown() override {
    SetLanguageListener(nullptr);
    ResetColumnNamesForTests();
    test::ResetGlobalState();
  }
};

TEST_F(LoadLanguageTest, FillsTheTextsAndTheColumnNamesThenTellsTheWindow) {
  AppSettings().programFolder = MORVELIN_DATA_DIR;
  AppSettings().languageName = "Deutsch";
  ASSERT_EQ(LoadLanguage(), 0);
  EXPECT_FALSE(LangText(TextId::kListExportFileName).empty());
  EXPECT_FALSE(ColumnCatalogue()[0].name.empty());
  EXPECT_FALSE(ColumnCatalogue()[37].name.empty());
  // Exactly one notification for one load.
  EXPECT_EQ(notified, 1);
  // The stored column types keep their meaning: the stream columns came after the record's.
  AppSettings().languageName = "English";
  ASSERT_EQ(LoadLanguage(), 0);
  const std::pair<int, const char*> names[] = {{2, "V. Codec"}, {14, "A.Codec 1"}, {37, "F. Info"},
                                               {38, "A. Languages"}, {39, "F. Subtitles"}, {40, "V. HDR"}};
  for (const auto& [type, name] : names) EXPECT_EQ(ColumnCatalogue()[type].name, name) << type;
  EXPECT_EQ(AspectText(240), LangText(TextId::kWidestAspectLabel).substr(0, 7)) << "the widest aspect range is named by kWidestAspectLabel";
}

TEST_F(LoadLanguageTest, ALaterFileReplacesOnlyTheSlotsItReaches) {
  test::TempDir dir;
  dir.Write("lang/English.txt", "<Other strings>\nyes\nno\n<Column name>\nFile\nFourCC\n");
  // Short.txt has one line under <Other strings>, so only the first slot changes: "oui" replaces
  // "yes", while "no" and the column name "FourCC" stay from English.txt.
  dir.Write("lang/Short.txt", "<Other strings>\noui\n");
  AppSettings().programFolder = dir.path().string();
  AppSettings().languageName = "English";
  ASSERT_EQ(LoadLanguage(), 0);
  AppSettings().languageName = "Short";
  ASSERT_EQ(LoadLanguage(), 0);
  EXPECT_EQ(LangText(TextId::kSupported), "oui");
  EXPECT_EQ(LangText(TextId::kNotSupported), "no");
  EXPECT_EQ(ColumnCatalogue()[1].name, "FourCC");
}

TEST_F(LoadLanguageTest, NoFileAtAllIsAnErrorWithItsFixedText) {
  test::TempDir dir;
  AppSettings().programFolder = dir.path().string();
  AppSettings().languageName = "Deutsch";
  // Only a load that succeeds reaches the listener.
  EXPECT_EQ(LoadLanguage(), -1);
  EXPECT_EQ(notified, 0);
}

}  // namespace
}  // namespace mv
