/*
 * Tests loading and saving the program's settings through a registry, either the in-memory one or
 * the file-backed one. LoadSettings fills the global AppSettings, CheckBoxes, ListColumns and
 * MainWindowBounds from the settings key, SaveSettings writes them back, and RegisterInstallation
 * records the program folder there. Because these are globals, the fixture resets them before and
 * after every test, and Set writes one value under the settings key, failing the test if it
 * cannot.
 */
#include <gtest/gtest.h>

#include "settings/Installation.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "support/TestSupport.h"
#include "sys/MemoryRegistry.h"
#include "sys/linux/FileRegistry.h"

namespace mv {
namespace {

using sys::RegValue;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGlobalState(); }
  void TearDown() override { test::ResetGlobalState(); }
  void Set(const std::string& name, const RegValue& value) {
    ASSERT_TRUE(registry.SetValue(kSettingsRoot, kSettingsKey, name, value));
  }

  sys::MemoryRegistry registry;
};

TEST_F(SettingsStoreTest, WithoutTheKeyTheDefaultsHoldAndNothingIsSaved) {
  LoadSettings(registry, "/opt/morvelin");
  EXPECT_EQ(AppSettings().programFolder, "/opt/morvelin");
  EXPECT_EQ(AppSettings().listFontName, "MS Sans Serif");
  EXPECT_TRUE(AppSettings().languageName.empty());
  // With no settings key the ChClearList box is ticked although its stored number stays 0.
  EXPECT_TRUE(CheckBoxes().ChClearList);
  EXPECT_FALSE(CheckBoxes().ChScanRec);
  EXPECT_EQ(AppSettings().ChClearList, 0);
  EXPECT_EQ(ListColumns().columnSlots, kDefaultColumnSlots);
  // Saving returns false and creates no key when the key was never there.
  EXPECT_FALSE(SaveSettings(registry));
  EXPECT_FALSE(registry.KeyExists(kSettingsRoot, kSettingsKey));
}

TEST_F(SettingsStoreTest, AnEmptyKeyUnticksEveryBoxAndReceivesEveryValueAtExit) {
  registry.CreateKey(kSettingsRoot, kSettingsKey);
  LoadSettings(registry, "/opt/morvelin");
  EXPECT_FALSE(CheckBoxes().ChClearList);
  EXPECT_EQ(AppSettings().programFolder, "/opt/morvelin");
  EXPECT_TRUE(SaveSettings(registry));
  // The order SaveSettings writes values in: the names, the boxes, Jobs, then an id and a width
  // for each of the nine column slots, then the window's bounds.
  std::vector<std::string> expected = {"szInitDir", "szLang", "szFontName", "ChScanRec", "ChSaveHeader",
                                       "ChClearList", "ChSilent", "ChHidePath", "ChDisableDMO", "ChFastScan",
                                       "ChAssocFiles", "ChAssocDir", "ChExpCol", "Jobs"};
  for (int k = 0; k < 9; ++k) {
    expected.push_back("colId" + std::to_string(k));
    expected.push_back("colWidth" + std::to_string(k));
  }
  for (const char* name : {"WindowLeft", "WindowTop", "WindowWidth", "WindowHeight"}) expected.push_back(name);
  EXPECT_EQ(registry.ValueNames(kSettingsRoot, kSettingsKey), expected);
}

TEST_F(SettingsStoreTest, EverySettingSurvivesARoundTripThroughTheSettingsFile) {
  test::TempDir dir;
  const std::string path = (dir.path() / "registry.txt").string();
  const sys::WidePath lastPath = u"/home/user/Vidéos/\xDCFF-odd byte";  // a name byte that is not UTF-8
  {
    sys::FileRegistry file(path);
    // Registering records the temporary folder as the program folder, which loading later prefers
    // over the /elsewhere it is handed.
    ASSERT_TRUE(RegisterInstallation(file, dir.path().string()));
    Settings& s = AppSettings();
    s.lastPath = lastPath;
    s.languageName = "Français";
    s.listFontName = "DejaVu Sans";
    s.ChScanRec = s.ChSaveHeader = s.ChClearList = s.ChHidePath = s.ChSilent = 1;
    s.ChFastScan = s.ChDisableDMO = s.ChAssocFiles = s.ChAssocDir = s.ChExpCol = 1;
    ListColumns().columnSlots = {0, 5, -1, 37, 12, -1, -1, -1, 1};
    // Empty slots carry width 0 here, and after loading w[2] holds no width at all.
    ListColumns().columnWidths = {300, 90, 0, 111, 70, 0, 0, 0, 42};
    MainWindowBounds() = {-20, 30, 800, 600};
    s.analysisJobs = 3;
    ASSERT_TRUE(SaveSettings(file));
  }
  test::ResetGlobalState();
  // The first FileRegistry has gone out of scope before this one reads the same file.
  sys::FileRegistry file(path);
  LoadSettings(file, "/elsewhere");
  const Settings& s = AppSettings();
  EXPECT_EQ(s.programFolder, dir.path().string());
  EXPECT_EQ(s.lastPath, lastPath);
  EXPECT_EQ(s.languageName, "Français");
  EXPECT_EQ(s.listFontName, "DejaVu Sans");
  for (int32_t flag : {s.ChScanRec, s.ChSaveHeader, s.ChClearList, s.ChHidePath, s.ChSilent, s.ChFastScan,
                       s.ChDisableDMO, s.ChAssocFiles, s.ChAssocDir, s.ChExpCol})
    EXPECT_EQ(flag, 1);
  const CheckBoxStates& b = CheckBoxes();
  EXPECT_TRUE(b.ChScanRec && b.ChSaveHeader && b.ChClearList && b.ChHidePath && b.ChSilent && b.ChFastScan);
  EXPECT_EQ(ListColumns().columnSlots, (std::array<int32_t, 9>{0, 5, -1, 37, 12, -1, -1, -1, 1}));
  const auto& w = ListColumns().storedWidths;
  EXPECT_EQ(w[0], 300);
  EXPECT_EQ(w[1], 90);
  EXPECT_FALSE(w[2].has_value());
  EXPECT_EQ(w[8], 42);
  EXPECT_EQ(MainWindowBounds().left, -20);
  EXPECT_EQ(MainWindowBounds().height, 600);
  EXPECT_EQ(s.analysisJobs, 3);
}

TEST_F(SettingsStoreTest, StoredSlotsOutsideTheCatalogueAreEmptyColumnsAndTheirWidthsAreIgnored) {
  registry.CreateKey(kSettingsRoot, kSettingsKey);
  Set("colId4", RegValue::Dword(5));
  Set("colWidth4", RegValue::Dword(90));
  Set("colId5", RegValue::Dword(static_cast<uint32_t>(-1)));
  Set("colWidth5", RegValue::Dword(77));
  Set("colId6", RegValue::Dword(41));
  Set("colWidth6", RegValue::Dword(66));
  Set("colId7", RegValue::Dword(static_cast<uint32_t>(-2)));
  Set("colId1", RegValue::Dword(37));
  LoadSettings(registry, "/opt/morvelin");
  // Slots 0, 2, 3 and 8 were never written and keep their defaults; colId4=5 and colId1=37 are
  // kept, even with 37 also in slot 3, while -1, 41 and -2 all become -1, an empty slot.
  EXPECT_EQ(ListColumns().columnSlots, (std::array<int32_t, 9>{0, 37, 14, 37, 5, -1, -1, -1, -1}));
  // A width stays only beside a kept id: 90 for slot 4, while the widths stored for slots 5 and 6
  // are dropped.
  EXPECT_EQ(ListColumns().storedWidths[4], 90);
  EXPECT_FALSE(ListColumns().storedWidths[5].has_value());
  EXPECT_FALSE(ListColumns().storedWidths[6].has_value());
}

TEST_F(SettingsStoreTest, AThreadCountOutOfRangeMeansOnePerCore) {
  registry.CreateKey(kSettingsRoot, kSettingsKey);
  // Each pair is the stored number and what loading gives: 4 and 0 read back as they are, while
  // 0xFFFFFFFF and 5000 both become 0.
  for (const auto& [stored, read] : {std::pair{4u, 4}, std::pair{0u, 0}, std::pair{0xFFFFFFFFu, 0}, std::pair{5000u, 0}}) {
    Set("Jobs", RegValue::Dword(stored));
    LoadSettings(registry, "/opt/morvelin");
    EXPECT_EQ(AppSettings().analysisJobs, read) << stored;
  }
}

TEST_F(SettingsStoreTest, NamesThatDoNotFitKeepTheirDefaultsButAnyLastFolderIsReadBack) {
  registry.CreateKey(kSettingsRoot, kSettingsKey);
  Set("szLang", RegValue::String(std::string(20, 'x')));  // more than a language name holds
  Set("szFontName", RegValue::String(std::string(99, 'f')));
  LoadSettings(registry, "/opt/morvelin");
  EXPECT_TRUE(AppSettings().languageName.empty());
  // A font name of 99 characters is accepted and one of 100 is not, so the limit lies between
  // them.
  EXPECT_EQ(AppSettings().listFontName.size(), 99u);
  Set("szFontName", RegValue::String(std::string(100, 'f')));
  LoadSettings(registry, "/opt/morvelin");
  EXPECT_EQ(AppSettings().listFontName, "MS Sans Serif");

  // A last folder comes back as it was written, however long (a 256-byte buffer held 127 characters).
  for (const size_t length : {127u, 128u, 200u, 4095u}) {
    const sys::WidePath folder = u"/" + std::u16string(length - 1, u'\u00E9');
    AppSettings().lastPath = folder;
    SaveSettings(registry);
    LoadSettings(registry, "/opt/morvelin");
    EXPECT_EQ(AppSettings().lastPath, folder) << length;
  }
}

TEST_F(SettingsStoreTest, NumbersAreTheFirstFourBytesWhateverTheStoredType) {
  registry.CreateKey(kSettingsRoot, kSettingsKey);
  Set("ChScanRec", RegValue::String("1"));  // "1" and its terminator: 0x31
  Set("ChSilent", RegValue::Binary({1}));
  Set("WindowLeft", RegValue::Binary({0xff, 0xff, 0xff, 0xff, 9}));
  LoadSettings(registry, "/opt/morvelin");
  EXPECT_EQ(AppSettings().ChScanRec, 0x31);
  // Any nonzero number ticks its box, so 0x31 counts as ticked just as 1 does.
  EXPECT_TRUE(CheckBoxes().ChScanRec);
  EXPECT_EQ(AppSettings().ChSilent, 1);
  // Four 0xff bytes read as -1, and the fifth byte is ignored.
  EXPECT_EQ(MainWindowBounds().left, -1);
}

TEST_F(SettingsStoreTest, InstallationNamesTheProgramFolderOnceAndMendsAStaleOne) {
  test::TempDir dir;
  ASSERT_TRUE(RegisterInstallation(registry, dir.path().string()));
  // The value with the empty name holds the folder and one byte more, its terminator.
  EXPECT_EQ(registry.QueryValue(kSettingsRoot, kSettingsKey, "")->data.size(), dir.path().string().size() + 1);
  // Another copy of the program started later leaves the working installation alone.
  ASSERT_TRUE(RegisterInstallation(registry, "/tmp"));
  // LoadSettings takes the folder from the registry, not the /tmp passed in.
  LoadSettings(registry, "/tmp");
  EXPECT_EQ(AppSettings().programFolder, dir.path().string());
  // A folder that is gone is replaced.
  registry.SetValue(kSettingsRoot, kSettingsKey, "", RegValue::String(dir.path().string() + "/gone"));
  // Once the stored folder names a path that does not exist, registering again writes /tmp.
  ASSERT_TRUE(RegisterInstallation(registry, "/tmp"));
  LoadSettings(registry, "/opt");
  EXPECT_EQ(AppSettings().programFolder, "/tmp");
}

}  // namespace
}  // namespace mv
