/*
 * Tests how startup builds the main state from the settings, the language files, the codec
 * database and the command line, and when it ends the run. The fixture points the system registry
 * at an in-memory store, moves into an empty current folder and pins the locale to C, so each test
 * chooses its inputs through Install, Avi and Args. BuildMainState fills the list and returns a
 * StartupResult, whose endProgram, exitCode and paths the tests check alongside the captured
 * messages, the list's rows and files written to the current folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "readers/ContainerTable.h"
#include "codecdb/ExtensionList.h"
#include "core/Analysis.h"
#include "core/ReadContainerFile.h"
#include "text/TextField.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "support/AnalysisHarness.h"
#include "support/TestSupport.h"
#include "sys/MemoryRegistry.h"
#include "list/ColumnCatalogue.h"
#include "list/FileListExport.h"
#include "app/Startup.h"

namespace mv {
namespace {

// Runs the test in a fresh current folder with a chosen locale and an in-memory settings store.
class StartupTest : public ::testing::Test {
 protected:
  // Global state is reset before the registry is installed, so a previous test's settings cannot
  // leak in; the current folder becomes an empty temporary one, which is what the is_empty checks
  // rely on.
  void SetUp() override {
    test::ResetGlobalState();
    sys::SetSystemRegistry(&registry);
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    // Each locale variable is saved, with nullopt when unset, so TearDown can restore or unset it
    // exactly; clearing all three and setting LC_ALL to C gives a known locale unless a test
    // overrides it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      savedLocale.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("LC_ALL", "C", 1);
    // The AVI reader is replaced by one that only sets the video codec name and returns a default
    // result, so the stub files below analyse without the real reader.
    analysis.SetReader(kContainerAvi, [](ReaderContext&, MovieInfo& info) {
      SetText(info.videoCodecName, "read by hand");
      return ReadResult{};
    });
  }
  // Undoes SetUp: the folder is restored before the temporary one is removed, the locale variables
  // are put back, and the registry is unhooked before the global state is reset.
  void TearDown() override {
    std::filesystem::current_path(previousFolder);
    for (const auto& [name, value] : savedLocale) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    sys::SetSystemRegistry(nullptr);
    ResetColumnNamesForTests();
    test::ResetGlobalState();
  }
  // The settings key's unnamed value holds the program folder where startup looks for the language
  // files and codec database; with no language given, szLang stays absent and the locale decides.
  void Install(const std::string& programFolder, const char* language = nullptr) {
    registry.CreateKey(kSettingsRoot, kSettingsKey);
    registry.SetValue(kSettingsRoot, kSettingsKey, "", sys::RegValue::String(programFolder));
    if (language) registry.SetValue(kSettingsRoot, kSettingsKey, "szLang", sys::RegValue::String(language));
  }
  // Writes 52 bytes: the "RIFF" tag, a size field, the "AVI " tag and 40 zeros, enough to be taken
  // as an AVI container.
  std::filesystem::path Avi(const std::string& name) {
    return media.Write(name, test::Bytes().text("RIFF").u32(100).text("AVI ").zeros(40).data());
  }
  static std::vector<sys::WidePath> Args(std::initializer_list<std::string> args) {
    std::vector<sys::WidePath> out;
    for (const std::string& a : args) out.push_back(sys::FromNative(a));
    return out;
  }

  // The registry is the one startup reads; cwd is the current folder during a test, media holds
  // the AVI files.
  sys::MemoryRegistry registry;
  test::TempDir cwd, media;
  std::filesystem::path previousFolder;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedLocale;
  test::CapturedMessages messages;
  FileList list;
  test::AnalysisHarness analysis;
};

// A folder followed by "/e" analyses both files, writes the export under the language's export
// file name into the current folder, ends with -1 and stores the folder as the last path.
TEST_F(StartupTest, APathAndSlashEAnalyseWriteTheExportHereAndEnd) {
  Install(MORVELIN_DATA_DIR, "English");
  Avi("b.avi");
  Avi("a.avi");
  const StartupResult result = BuildMainState(list, Args({media.path().string(), "/e"}), "/unused", analysis.services);
  EXPECT_TRUE(result.endProgram);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_EQ(list.RowCount(), 2);
  EXPECT_FALSE(ExtensionList().empty());  // the codec database was read
  const std::string name = LangText(TextId::kListExportFileName);
  ASSERT_FALSE(name.empty());
  const auto bytes = test::ReadFileBytes(cwd.path() / name);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), FileListExportText(list, false));
  EXPECT_EQ(AppSettings().lastPath, test::Wide(media.path()));
}

// Each locale below starts from reset global state, so the language chosen for the previous one
// does not stay loaded.
TEST_F(StartupTest, WithoutAStoredLanguageTheLocaleChooses) {
  Install(MORVELIN_DATA_DIR);
  setenv("LC_ALL", "de_AT.UTF-8", 1);
  EXPECT_FALSE(BuildMainState(list, {}, "/unused", analysis.services).endProgram);
  EXPECT_EQ(AppSettings().languageName, "Deutsch");
  const std::string german = LangText(TextId::kListExportFileName);

  // No regional file ships for these: the language's own file stands in, not English (the hint of
  // Select files tells them apart).
  const struct {
    const char* locale;
    const char* language;
    const char* loaded;
  } regional[] = {{"es_AR.UTF-8", "Espa\xC3\xB1ol-SudA", "Elegir los archivos multimedia que se van a analizar"},
                  {"pt_BR.UTF-8", "Brasileiro", "Selecionar ficheiros multim\xC3\xA9" "dia para analisar"},
                  {"ja_JP.UTF-8", "English", "Select media files to analyse"}};
  for (const auto& r : regional) {
    SCOPED_TRACE(r.locale);
    test::ResetGlobalState();
    setenv("LC_ALL", r.locale, 1);
    EXPECT_FALSE(BuildMainState(list, {}, "/unused", analysis.services).endProgram);
    EXPECT_EQ(AppSettings().languageName, r.language);
    EXPECT_EQ(LangText(TextId::kSelectFilesHint), r.loaded);
  }
  EXPECT_NE(german, LangText(TextId::kListExportFileName));
}

// The program folder is empty at first, so the language file fails to open: one message, and the
// export run ends with kExitExportNotWritten.
TEST_F(StartupTest, StartUpErrorsAreShownAndEndTheRun) {
  test::TempDir program;
  Install(program.path().string(), "English");
  Avi("a.avi");
  StartupResult result = BuildMainState(list, Args({media.path().string(), "/e"}), "/unused", analysis.services);
  EXPECT_TRUE(result.endProgram);
  EXPECT_EQ(result.exitCode, kExitExportNotWritten);  // an export run's -1 says its export was written
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error on opening language file");

  // A language but no codec database.
  std::filesystem::create_directories(program.path() / "lang");
  std::filesystem::copy_file(std::filesystem::path(MORVELIN_DATA_DIR) / "lang" / "English.txt",
                             program.path() / "lang" / "English.txt");
  result = BuildMainState(list, Args({media.path().string(), "/e"}), "/unused", analysis.services);
  EXPECT_TRUE(result.endProgram);
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[1].text, LangText(TextId::kCannotReadCodecDatabase));
  EXPECT_EQ(result.exitCode, kExitExportNotWritten);
  // With no arguments the same failure still ends the run, but with -1, leaving no rows and
  // writing nothing here.
  result = BuildMainState(list, {}, "/unused", analysis.services);  // the window's start
  EXPECT_TRUE(result.endProgram);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

// A path without "/e" after it is only handed back in paths, in the given order, for the window to
// analyse.
TEST_F(StartupTest, PathsAreLeftToTheWindowAndSwitchesAreExact) {
  Install(MORVELIN_DATA_DIR, "English");
  const auto file = Avi("a.avi");
  StartupResult result = BuildMainState(list, Args({file.string(), "/media"}), "/unused", analysis.services);
  EXPECT_FALSE(result.endProgram);
  EXPECT_EQ(result.paths, Args({file.string(), "/media"}));
  EXPECT_EQ(list.RowCount(), 0);  // the window analyses them once it shows

  // "/u" with a second argument is a path that does not exist: nothing happens.
  int removed = 0;
  // The braced callback is the removal action; "/u" runs it only when it stands alone, as the next
  // call shows by counting one.
  result = BuildMainState(list, Args({"/u", "x"}), "/unused", analysis.services, {[&] { ++removed; }});
  EXPECT_FALSE(result.endProgram);
  EXPECT_EQ(removed, 0);
  result = BuildMainState(list, Args({"/u"}), "/unused", analysis.services, {[&] { ++removed; }});
  EXPECT_TRUE(result.endProgram);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_EQ(removed, 1);
  // "/E" is not the export switch, nor a path: the command line is wrong, as is "/e" anywhere but
  // after its one path.
  EXPECT_FALSE(BuildMainState(list, Args({file.string(), "/E"}), "/unused", analysis.services).endProgram);
  // Each of these must yield a non-empty error; the ones after it must yield an empty one.
  for (const auto& wrong : {Args({file.string(), "/E"}), Args({"/e"}), Args({"/e", file.string()}),
                            Args({file.string(), "/e", "x"}), Args({file.string(), "x", "/e"})})
    EXPECT_NE(CommandLineError(wrong), "") << sys::ToNative(wrong[0]);
  for (const auto& right : {Args({file.string(), "/e"}), Args({file.string()}), Args({"/u"}), Args({"/u", "x"}), Args({})})
    EXPECT_EQ(CommandLineError(right), "");
  // Only a path followed by "/e", and a lone "/u", count as batch runs here.
  EXPECT_TRUE(IsBatchRun(Args({file.string(), "/e"})));
  EXPECT_TRUE(IsBatchRun(Args({"/u"})));
  EXPECT_FALSE(IsBatchRun(Args({"/u", "x"})));
  EXPECT_FALSE(IsBatchRun(Args({file.string(), "/E"})));
  EXPECT_FALSE(IsBatchRun({}));
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

// Stored widths: colWidth4 sets header 4 to 90, while header 5 stays 0 although colWidth5 holds
// 55, and header 0, with no stored width, gets 260.
TEST_F(StartupTest, ColumnHeadersStartWithTheStoredWidths) {
  Install(MORVELIN_DATA_DIR, "English");
  registry.SetValue(kSettingsRoot, kSettingsKey, "colId4", sys::RegValue::Dword(5));
  registry.SetValue(kSettingsRoot, kSettingsKey, "colWidth4", sys::RegValue::Dword(90));
  registry.SetValue(kSettingsRoot, kSettingsKey, "colWidth5", sys::RegValue::Dword(55));
  BuildMainState(list, {}, "/unused", analysis.services);
  EXPECT_EQ(list.HeaderWidth(0), 260);
  EXPECT_EQ(list.HeaderWidth(4), 90);
  EXPECT_EQ(list.HeaderWidth(5), 0);
  EXPECT_FALSE(ColumnCatalogue()[5].name.empty());  // named now; the headers take it with the Options dialog
}

}  // namespace
}  // namespace mv
