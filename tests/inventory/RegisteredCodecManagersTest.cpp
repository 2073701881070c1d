/*
 * Tests the codec managers that turn a media framework's codec report into codec registrations
 * kept in a store of their own, and into the inventory lists. The user's disable choices are kept
 * apart from them, in the settings. SetUp loads the codec database and installs two in-memory
 * registries: settings as the system registry and a write-counting one for the registrations. Run
 * stands for one run of the program: it resets the inventory, installs fresh managers over a
 * report that ReportInventory returns, gathers every list and uninstalls the managers. Tests
 * change the report or the stores between runs and check which registrations are rebuilt, which
 * are dropped and which choices survive.
 */
#include <gtest/gtest.h>

#include "codecdb/CodecDatabase.h"
#include "text/TextField.h"
#include "inventory/CodecMarkers.h"
#include "inventory/SystemInfo.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "support/TestSupport.h"
#include "sys/CodecRegistryKeys.h"
#include "sys/MemoryRegistry.h"
#include "sys/RegistryValueText.h"
#include "sys/linux/RegisteredCodecManagers.h"

namespace mv {
namespace {

using sys::RegRoot;

// The x264 plugin shares the Ugly plugins' description, and only the libav plugin's file is moved
// in the rebuild test.
constexpr const char* kLibav = "/usr/lib/gstreamer-1.0/libgstlibav.so";
constexpr const char* kUgly = "/usr/lib/gstreamer-1.0/libgstmpg123.so";
constexpr const char* kX264 = "/usr/lib/gstreamer-1.0/libgstx264.so";

// Report returns a copy of the member, so a test can edit the report between runs; calls counts
// how many times the inventory was gathered.
class ReportInventory final : public sys::CodecInventory {
 public:
  sys::CodecReport report;
  int calls = 0;
  sys::CodecReport Report() override {
    ++calls;
    return report;
  }
};

// Counts the values written, so a test can tell that an unchanged inventory writes nothing.
class CountingRegistry final : public sys::MemoryRegistry {
 public:
  // Every SetValue call counts, even one that writes a value the store already holds, so a count
  // of zero means nothing was written.
  bool SetValue(RegRoot root, std::string_view key, std::string_view name, const sys::RegValue& value) override {
    ++writes;
    return MemoryRegistry::SetValue(root, key, name, value);
  }
  int writes = 0;
};

// AC-3 is decoded by avdec_ac3 under two format tags, 0x2000 and 0x92, so one element stands
// behind two audio entries.
sys::CodecReport SampleReport() {
  sys::CodecReport r;
  r.pluginFolder = "/usr/lib/gstreamer-1.0";
  r.plugins = {{kLibav, "1.22.0", "GStreamer libav Plugins (Debian)"},
               {kUgly, "1.22.0", "GStreamer Ugly Plugins (Debian)"},
               {kX264, "1.22.0", "GStreamer Ugly Plugins (Debian)"}};
  r.videoDecoders = {{"H264", 0, "", "avdec_h264", kLibav}, {"XVID", 0, "", "avdec_mpeg4", kLibav}};
  r.audioDecoders = {{"", 0x50, "MPEG-1 Layer 1/2", "avdec_mp2float", kLibav},
                     {"", 0x55, "MPEG-1 Layer 3", "mpg123audiodec", kUgly},
                     {"", 0x2000, "AC-3", "avdec_ac3", kLibav},
                     {"", 0x92, "AC-3 (SPDIF)", "avdec_ac3", kLibav}};
  r.playbackElements = {{"avdec_h264", "libav H.264 decoder", kLibav},
                        {"mpg123audiodec", "mpg123 decoder", kUgly},
                        {"tee", "Tee pipe fitting", kLibav}};
  r.otherElements = {{"x264enc", "x264 H.264 Encoder", kX264}};
  return r;
}

class RegisteredCodecManagersTest : public ::testing::Test {
 protected:
  // Global state and the inventory are reset before the database loads, and the settings key
  // exists before a test records any choice.
  void SetUp() override {
    test::ResetGlobalState();
    ResetInventoryForTests();
    ASSERT_EQ(LoadCodecDatabase(MORVELIN_DATA_DIR), 0);
    inventory.report = SampleReport();
    settings.CreateKey(kSettingsRoot, kSettingsKey);
    sys::SetSystemRegistry(&settings);
    sys::SetCodecRegistrations(&registry);
  }
  // Managers are uninstalled first, because a test may leave its own managers installed when it
  // ends.
  void TearDown() override {
    sys::SetCodecManagers(nullptr);
    sys::SetCodecRegistrations(nullptr);
    sys::SetSystemRegistry(nullptr);
    ResetInventoryForTests();
    test::ResetGlobalState();
  }

  // One run of the program: fresh managers over the same store, the inventory gathered anew.
  std::array<std::vector<CodecInfo>, kCodecKindCount> Run() {
    // Without this reset, the inventory would be gathered only once, and later runs would not see
    // a changed report.
    ResetInventoryForTests();
    sys::RegisteredCodecManagers managers(inventory, &IsVideoCodecDisabled, &IsFilterDisabled);
    sys::SetCodecManagers(&managers);
    // Constructing SystemInfo gathers the inventory through the managers installed just above.
    SystemInfo info;
    std::array<std::vector<CodecInfo>, kCodecKindCount> lists;
    for (int kind = 0; kind < kCodecKindCount; ++kind) lists[kind] = InventoryList(static_cast<CodecKind>(kind));
    // The managers are a local object, so they are uninstalled before they go out of scope.
    sys::SetCodecManagers(nullptr);
    return lists;
  }
  std::optional<std::string> Text(RegRoot root, const std::string& key, const std::string& name) const {
    return sys::QueryText(registry, root, key, name);
  }

  ReportInventory inventory;
  CountingRegistry registry;  // the registrations
  sys::MemoryRegistry settings;
};

// One run gathers the report exactly once. Video entries take the plugin's version, company and
// file, and the XVID driver value is the plugin's path.
TEST_F(RegisteredCodecManagersTest, ListsWhatTheFrameworkReportsWithPluginVersionsAndFiles) {
  const auto lists = Run();
  EXPECT_EQ(inventory.calls, 1);

  const auto& video = lists[0];
  ASSERT_EQ(video.size(), 2u);
  EXPECT_STREQ(video[0].id, "H264");
  EXPECT_STREQ(video[0].fileName, kLibav);
  EXPECT_STREQ(video[0].version, "1.22.0");
  EXPECT_STREQ(video[0].company, "GStreamer libav Plugins (Debian)");
  // The database's name: the plugin's description speaks of all its elements, not of this one.
  EXPECT_STREQ(video[0].name, "H.264 / MPEG-4 AVC");
  EXPECT_EQ(Text(RegRoot::LocalMachine, std::string(sys::kDrivers32Key), "vidc.XVID"), kLibav);

  // Each decoder element is a driver listing PCM first: PCM once, the others with alias and file.
  const auto& audio = lists[1];
  // Ids are "0x", then the tag as four hex digits, then "." and the element name: tag 0x50 with
  // avdec_mp2float gives "0x0050.avdec_mp2float". PCM alone has no element part and no file.
  std::vector<std::string> ids;
  for (const CodecInfo& c : audio) ids.emplace_back(c.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"0x0001", "0x0050.avdec_mp2float", "0x0055.mpg123audiodec",
                                           "0x2000.avdec_ac3", "0x0092.avdec_ac3"}));
  EXPECT_STREQ(audio[0].name, "PCM");
  EXPECT_STREQ(audio[0].fileName, "");
  EXPECT_STREQ(audio[2].name, "MPEG-1 Layer 3");
  EXPECT_STREQ(audio[2].version, "1.22.0");
  EXPECT_STREQ(audio[2].company, "GStreamer Ugly Plugins (Debian)");
  EXPECT_STREQ(audio[2].fileName, kUgly);

  const auto& filters = lists[2];
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_STREQ(filters[0].id, "avdec_h264");
  EXPECT_STREQ(filters[0].name, "libav H.264 decoder");
  EXPECT_STREQ(filters[0].fileName, kLibav);
  EXPECT_STREQ(filters[0].version, "1.22.0");
  EXPECT_STREQ(filters[2].name, "Tee pipe fitting") << "an id of four characters is no FourCC";

  // Index 3 is the list of other elements, which holds only the encoder.
  ASSERT_EQ(lists[3].size(), 1u);
  EXPECT_STREQ(lists[3][0].id, "x264enc");
  EXPECT_STREQ(lists[3][0].fileName, kX264);
}

// Choices are recorded in the settings subkeys DisabledVideoCodecs and DisabledElements, while an
// other element's description stays unmarked. After the plugin's file moves, or after the
// registrations are cleared, the next run still reports the choices and marks the rebuilt
// description again. Enabling every entry removes the emptied subkey.
TEST_F(RegisteredCodecManagersTest, ChoicesShowAtTheNextRunAndSurviveARebuildOfTheRegistrations) {
  Run();
  DisableCodecEntry(CodecKind::Video, "H264");
  DisableCodecEntry(CodecKind::Filter, "avdec_h264");
  DisableCodecEntry(CodecKind::Dmo, "x264enc");  // other elements cannot be disabled
  EXPECT_EQ(Text(RegRoot::ClassesRoot, sys::ClassKey("x264enc"), ""), "x264 H.264 Encoder");

  // Only the choices are settings; the registrations are a store of their own.
  EXPECT_EQ(settings.ValueNames(kSettingsRoot, std::string(kSettingsKey) + "\\DisabledVideoCodecs"),
            std::vector<std::string>{"H264"});
  EXPECT_EQ(settings.ValueNames(kSettingsRoot, std::string(kSettingsKey) + "\\DisabledElements"),
            std::vector<std::string>{"avdec_h264"});
  EXPECT_FALSE(settings.KeyExists(RegRoot::ClassesRoot, sys::kClassRegistrationsKey));

  // The first pass moves the libav file in the report; the second pass also clears every
  // registration, so each rebuild is checked on its own.
  for (const char* change : {"the plugins moved", "the registrations were lost"}) {
    SCOPED_TRACE(change);
    if (std::string_view(change) == "the plugins moved") {
      const std::string moved = "/opt/gst/libgstlibav.so";
      for (auto& d : inventory.report.videoDecoders) d.file = moved;
      inventory.report.plugins[0].file = moved;
    } else {
      registry.Clear();
    }
    const auto lists = Run();
    EXPECT_EQ(lists[0][0].disabled, 1);
    EXPECT_EQ(lists[0][1].disabled, 0);
    EXPECT_STREQ(lists[2][0].id, "avdec_h264");
    EXPECT_EQ(lists[2][0].disabled, 1);
    EXPECT_EQ(lists[2][1].disabled, 0);
    EXPECT_EQ(lists[3][0].disabled, 0);
    EXPECT_EQ(Text(RegRoot::ClassesRoot, sys::ClassKey("avdec_h264"), ""), ":libav H.264 decoder");
    EXPECT_TRUE(IsVideoCodecDisabled("H264"));
    EXPECT_TRUE(IsFilterDisabled("avdec_h264"));
  }
  // The rebuilt registration follows the report's new path.
  EXPECT_STREQ(Run()[0][0].fileName, "/opt/gst/libgstlibav.so");

  EnableCodecEntry(CodecKind::Video, "H264");
  EnableCodecEntry(CodecKind::Filter, "avdec_h264");
  const auto enabled = Run();
  EXPECT_EQ(enabled[0][0].disabled, 0);
  EXPECT_EQ(enabled[2][0].disabled, 0);
  EXPECT_FALSE(settings.KeyExists(kSettingsRoot, std::string(kSettingsKey) + "\\DisabledVideoCodecs"));
}

// Both stores start out with the same registrations. Moving them removes the registration keys
// from the settings but keeps the settings key, and every marker becomes a choice: ":" on
// vidc.XVID disables XVID and ":tee" disables the tee filter. The unmarked vidc.H264 records
// nothing, and the marked msacm.x adds nothing to the disabled video codecs.
TEST_F(RegisteredCodecManagersTest, RegistrationsInOldSettingsMoveOutWithTheirMarkersAsChoices) {
  for (sys::Registry* store : {static_cast<sys::Registry*>(&settings), static_cast<sys::Registry*>(&registry)}) {
    store->CreateKey(RegRoot::LocalMachine, sys::kDrivers32Key);
    sys::SetText(*store, RegRoot::LocalMachine, sys::kDrivers32Key, "vidc.XVID", ":" + std::string(kLibav));
    sys::SetText(*store, RegRoot::LocalMachine, sys::kDrivers32Key, "vidc.H264", kLibav);
    sys::SetText(*store, RegRoot::LocalMachine, sys::kDrivers32Key, "msacm.x", ":odd");
    store->CreateKey(RegRoot::ClassesRoot, sys::FilterInstanceKey("tee"));
    sys::SetText(*store, RegRoot::ClassesRoot, sys::FilterInstanceKey("tee"), "CLSID", ":tee");
  }
  sys::SetCodecRegistrations(nullptr);
  MoveRegistrationsOutOfSettings();  // one store for both: nothing moves
  EXPECT_TRUE(settings.KeyExists(RegRoot::LocalMachine, sys::kDrivers32Key));
  sys::SetCodecRegistrations(&registry);

  MoveRegistrationsOutOfSettings();
  // Both registration roots are removed from the settings.
  EXPECT_FALSE(settings.KeyExists(RegRoot::LocalMachine, sys::kMachineRegistrationsKey));
  EXPECT_FALSE(settings.KeyExists(RegRoot::ClassesRoot, sys::kClassRegistrationsKey));
  EXPECT_TRUE(settings.KeyExists(kSettingsRoot, kSettingsKey));
  EXPECT_EQ(DisabledVideoCodecs(), std::vector<std::string>{"XVID"});
  EXPECT_TRUE(IsFilterDisabled("tee"));
  EXPECT_TRUE(registry.KeyExists(RegRoot::LocalMachine, sys::kDrivers32Key)) << "the registrations' store is left alone";
}

// A second run over the same report writes nothing. Dropping mpg123audiodec, XVID and tee from the
// report removes their alias key, their driver values and their instance key, while the entries
// still present are written anew.
TEST_F(RegisteredCodecManagersTest, AnUnchangedInventoryWritesNothingAndGoneElementsLoseTheirRegistrations) {
  Run();
  registry.writes = 0;
  Run();
  EXPECT_EQ(registry.writes, 0);

  inventory.report.audioDecoders.erase(inventory.report.audioDecoders.begin() + 1);  // mpg123 removed
  inventory.report.videoDecoders.pop_back();                                       // XVID removed
  inventory.report.playbackElements.pop_back();                                    // tee removed
  Run();
  // There is one alias key per element, so avdec_ac3 appears once even though it serves two tags.
  const auto aliases = registry.SubKeyNames(RegRoot::LocalMachine, sys::kAcmDriverCacheKey);
  EXPECT_EQ(aliases, (std::vector<std::string>{"msacm.avdec_mp2float", "msacm.avdec_ac3"}));
  EXPECT_FALSE(Text(RegRoot::LocalMachine, std::string(sys::kDrivers32Key), "msacm.mpg123audiodec"));
  EXPECT_FALSE(Text(RegRoot::LocalMachine, std::string(sys::kDrivers32Key), "vidc.XVID"));
  EXPECT_FALSE(registry.KeyExists(RegRoot::ClassesRoot, sys::FilterInstanceKey("tee")));
  EXPECT_TRUE(Text(RegRoot::LocalMachine, std::string(sys::kDrivers32Key), "vidc.H264")) << "the others are made anew";
}

// With ChDisableDMO set, the other elements are neither listed nor given a class key.
TEST_F(RegisteredCodecManagersTest, OtherElementsAreNotRegisteredWhenLeftOut) {
  AppSettings().ChDisableDMO = 1;
  const auto lists = Run();
  EXPECT_TRUE(lists[3].empty());
  EXPECT_FALSE(registry.KeyExists(RegRoot::ClassesRoot, sys::ClassKey("x264enc")));
}

// Trace: plugin version "1.22.0" packs to 0x0001001600000000, from 1, 22 (0x16), 0 and 0. The
// company is the plugin's description, and there is no FileDescription. A file that belongs to no
// plugin and does not exist gives no resource, and the system folder is the report's plugin
// folder.
TEST_F(RegisteredCodecManagersTest, VersionResourcesOfPluginsComeFromTheReportOthersFromTheFile) {
  sys::RegisteredCodecManagers managers(inventory, &IsVideoCodecDisabled, &IsFilterDisabled);
  const auto plugin = managers.ReadVersionResource(kUgly);
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->fileVersion, 0x0001001600000000ull);
  EXPECT_EQ(plugin->QueryString("040904E4", "CompanyName"), "GStreamer Ugly Plugins (Debian)");
  EXPECT_FALSE(plugin->QueryString("040904E4", "FileDescription"));
  EXPECT_FALSE(managers.ReadVersionResource("/nonexistent/other.dll"));
  EXPECT_EQ(managers.SystemFolder(), "/usr/lib/gstreamer-1.0");
}

}  // namespace
}  // namespace mv
