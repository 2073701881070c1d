// The offers in the desktop's "open with" choices, written to a temporary desktop and checked with
// desktop-file-validate.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "sys/ProgramPath.h"
#include "sys/linux/DesktopEntry.h"
#include "ui/Associations.h"
#include "ui/FileList.h"
#include "ui/OptionsDialog.h"
#include "ui/OptionsTestSetup.h"

namespace mv {
namespace {

std::optional<sys::DesktopEntry> ReadEntry(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return sys::ParseDesktopEntry(std::string(std::istreambuf_iterator<char>(in), {}));
}

void ExpectValid(const std::filesystem::path& entry) {
  if (!test::ProgramInPath("desktop-file-validate")) return;
  std::string output;
  EXPECT_EQ(test::RunProgram({"desktop-file-validate", entry.string()}, &output), 0) << output;
  EXPECT_EQ(output, "");
}

class AssociationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    languages.Load();
  }
  void TearDown() override {
    test::ResetGlobalState();
    ResetColumnNamesForTests();
  }
  test::TempDesktop desktop;
  test::FakeLanguages languages;
};

TEST_F(AssociationsTest, FilesAreOfferedForTheTypesOfTheKnownExtensions) {
  UpdateAssoc(kAssocFiles, 1);
  EXPECT_EQ(AppSettings().ChAssocFiles, 1);
  const auto entry = ReadEntry(desktop.FilesEntry());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "Analyse with Morvelin");
  EXPECT_EQ(entry->exec, sys::ExecLine(sys::ProgramPath()));
  // .MPEG and .MPG share one type, listed once; .OGG has two; .M1V, .RM ... are unknown here and
  // bring nothing.
  EXPECT_EQ(entry->mimeTypes, (std::vector<std::string>{"application/vnd.ms-asf", "video/x-msvideo", "video/mpeg",
                                                        "audio/ogg", "video/ogg"}));
  EXPECT_FALSE(std::filesystem::exists(desktop.FolderEntry()));
  ExpectValid(desktop.FilesEntry());

  UpdateAssoc(kAssocFiles, 0);
  EXPECT_EQ(AppSettings().ChAssocFiles, 0);
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
  UpdateAssoc(kAssocFiles, 0);  // nothing left: no error, nothing made
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
}

TEST_F(AssociationsTest, FoldersAreOfferedAsDirectories) {
  UpdateAssoc(kAssocFolders, 1);
  EXPECT_EQ(AppSettings().ChAssocDir, 1);
  const auto entry = ReadEntry(desktop.FolderEntry());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "Analyse folder with Morvelin");
  EXPECT_EQ(entry->mimeTypes, std::vector<std::string>{"inode/directory"});
  ExpectValid(desktop.FolderEntry());
}

TEST_F(AssociationsTest, AFailingDesktopStillTakesTheSetting) {
  LangTexts()[143] = "bad \xFF";  // cannot be written in an entry
  UpdateAssoc(kAssocFiles, 1);
  EXPECT_EQ(AppSettings().ChAssocFiles, 1);
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
}

TEST_F(AssociationsTest, TheUninstallSwitchRemovesBothOffers) {
  UpdateAssoc(kAssocFiles, 1);
  UpdateAssoc(kAssocFolders, 1);
  RemoveAssociations();
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
  EXPECT_FALSE(std::filesystem::exists(desktop.FolderEntry()));
  EXPECT_EQ(AppSettings().ChAssocFiles, 0);
  EXPECT_EQ(AppSettings().ChAssocDir, 0);
}

// The dialog with the shipped language files: switched on, then each language in turn leaves one
// entry per kind, named by that language's texts.
TEST_F(AssociationsTest, ALanguageChangeRenamesTheOffers) {
  AppSettings().programFolder = MORVELIN_DATA_DIR;
  AppSettings().languageName = "English";
  FileList list;
  OptionsDialog options(list);
  options.CheckBoxClick(kChAssocFiles, true);
  options.CheckBoxClick(kChAssocDir, true);
  const auto applications = desktop.FilesEntry().parent_path();
  ASSERT_GE(options.Languages().size(), 2u);
  std::set<std::string> fileVerbs;
  for (const std::string& language : options.Languages()) {
    SCOPED_TRACE(language);
    options.ComboLangChange(language);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(applications), {}), 2);
    const auto files = ReadEntry(desktop.FilesEntry());
    const auto folders = ReadEntry(desktop.FolderEntry());
    ASSERT_TRUE(files && folders);
    EXPECT_EQ(files->name, LangText(143));
    EXPECT_EQ(files->mimeTypes.size(), 5u);
    EXPECT_EQ(folders->name, LangText(144));
    ExpectValid(desktop.FilesEntry());
    ExpectValid(desktop.FolderEntry());
    fileVerbs.insert(files->name);
  }
  EXPECT_EQ(fileVerbs.size(), options.Languages().size());  // each language its own text
  EXPECT_EQ(AppSettings().ChAssocFiles, 1);

  options.CheckBoxClick(kChAssocFiles, false);
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
  options.CancelClick();  // back to English; a switched-off offer stays off
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
  EXPECT_EQ(ReadEntry(desktop.FolderEntry())->name, "Analyse folder with Morvelin");
}

TEST_F(AssociationsTest, AnOfferThatIsOnIsWrittenAgainAtStartUp) {
  AppSettings().ChAssocDir = 1;  // on in the settings, but its entry was removed meanwhile
  FileList list;
  OptionsDialog options(list, [this] { return languages.Load(); });
  EXPECT_TRUE(options.Checked(kChAssocDir));
  EXPECT_FALSE(options.Checked(kChAssocFiles));
  ASSERT_TRUE(ReadEntry(desktop.FolderEntry()));
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
}

}  // namespace
}  // namespace mv
