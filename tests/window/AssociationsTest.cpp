// The offers in the desktop's "open with" choices, written to a temporary desktop and checked with
// desktop-file-validate.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "codecdb/ExtensionList.h"
#include "settings/LangTexts.h"
#include "settings/SettingsStore.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "sys/MemoryRegistry.h"
#include "sys/ProgramPath.h"
#include "sys/linux/DesktopEntry.h"
#include "app/Associations.h"
#include "list/FileList.h"
#include "window/OptionsDialog.h"
#include "window/OptionsTestSetup.h"

namespace mv {
namespace {

std::optional<sys::DesktopEntry> ReadEntry(const std::filesystem::path& p) {
  if (!std::filesystem::exists(p)) return std::nullopt;
  return sys::ParseDesktopEntry(test::ReadFileText(p));
}

// The entries GLib's lookup lists for a file type (what GTK file managers offer), from
// "gio mime <type>"; nothing when gio is not installed.
std::optional<std::string> OfferedFor(const std::string& type) {
  if (!test::ProgramInPath("gio")) return std::nullopt;
  std::string output;
  test::RunProgram({"gio", "mime", type}, &output);
  return output;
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
    ExtensionList() = "*.asf;*.avi;*.divx;*.mpg;*.m1v;*.MPEG;*.ogg;*.ts;*.avi;*.[ab]vi;*.;avi";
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
  // The extensions of the extension list's plain patterns, each once: .MPEG and .MPG share one type,
  // listed once; .OGG has two; .M1V is unknown here and brings nothing; of .TS's two types only the
  // media one (not Qt Linguist's text) is offered.
  EXPECT_EQ(AssociatedExtensions(),
            (std::vector<std::string>{".ASF", ".AVI", ".DIVX", ".MPG", ".M1V", ".MPEG", ".OGG", ".TS"}));
  EXPECT_EQ(entry->mimeTypes, (std::vector<std::string>{"application/vnd.ms-asf", "video/x-msvideo", "video/mpeg",
                                                        "audio/ogg", "video/ogg", "video/mp2t"}));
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
  test::SetLangText(TextId::kFilesVerb, "bad \xFF");  // cannot be written in an entry
  UpdateAssoc(kAssocFiles, 1);
  EXPECT_EQ(AppSettings().ChAssocFiles, 1);
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
}

// The offers as GLib's lookup sees them: there after the choice, gone after "/u", which also stores
// both settings as off, so the next start does not make them again. The "/u" run has not loaded the
// extension list: the offer goes all the same.
TEST_F(AssociationsTest, GLibListsTheOffersAfterTheChoiceAndNoLongerAfterTheUninstallSwitch) {
  sys::MemoryRegistry settings;
  settings.CreateKey(kSettingsRoot, kSettingsKey);
  sys::SetSystemRegistry(&settings);
  UpdateAssoc(kAssocFiles, 1);
  UpdateAssoc(kAssocFolders, 1);
  if (const auto offered = OfferedFor("video/x-msvideo")) {
    EXPECT_NE(offered->find("morvelin-analyse-files.desktop"), std::string::npos) << *offered;
    EXPECT_NE(OfferedFor("inode/directory")->find("morvelin-analyse-folder.desktop"), std::string::npos);
  }
  ASSERT_TRUE(SaveSettings(settings));

  ExtensionList().clear();
  RemoveAssociations();
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
  EXPECT_FALSE(std::filesystem::exists(desktop.FolderEntry()));
  if (const auto offered = OfferedFor("video/x-msvideo")) {
    EXPECT_EQ(offered->find("morvelin"), std::string::npos) << *offered;
    EXPECT_EQ(OfferedFor("inode/directory")->find("morvelin"), std::string::npos);
  }
  for (const char* flag : {"ChAssocFiles", "ChAssocDir"})
    EXPECT_EQ(settings.QueryValue(kSettingsRoot, kSettingsKey, flag), sys::RegValue::Dword(0)) << flag;
  sys::SetSystemRegistry(nullptr);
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
    EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(applications), {},
                            [](const auto& file) { return file.path().extension() == ".desktop"; }),
              2);
    const auto files = ReadEntry(desktop.FilesEntry());
    const auto folders = ReadEntry(desktop.FolderEntry());
    ASSERT_TRUE(files && folders);
    EXPECT_EQ(files->name, LangText(TextId::kFilesVerb));
    EXPECT_EQ(files->mimeTypes.size(), 6u);
    EXPECT_EQ(folders->name, LangText(TextId::kFoldersVerb));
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
