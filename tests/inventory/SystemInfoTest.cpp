/*
 * Tests how SystemInfo gathers the codec inventory from table-driven codec managers and a memory
 * registry set up in the test environment. Video codecs take their names from the version
 * resources of their files, audio entries are paired with cached driver aliases, filters come from
 * monikers and media objects from their own list. A leading ':' on a registration marks its entry
 * as disabled. Gather walks Get until it stops returning 0 and copies CurrentCodec each time. The
 * inventory is gathered once per run, so ResetInventoryForTests stands for a new run.
 */
#include <gtest/gtest.h>

#include "codecdb/CodecDatabase.h"
#include "text/TextField.h"
#include "inventory/SystemInfo.h"
#include "inventory/TableCodecManagers.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"
#include "sys/CodecRegistryKeys.h"
#include "sys/MemoryRegistry.h"
#include "sys/RegistryValueText.h"

namespace mv {
namespace {

using sys::RegRoot;

// Builds a resource with the given translations and one string table under the given table name.
sys::VersionResource Resource(std::vector<sys::VersionTranslation> translations, std::string table,
                              std::vector<sys::VersionString> strings) {
  sys::VersionResource r;
  r.translations = std::move(translations);
  r.stringTables = {{std::move(table), std::move(strings)}};
  return r;
}

class SystemInfoTest : public ::testing::Test {
 protected:
  // The "No version information" text is what a codec whose file has no resource shows as its
  // company. Relative driver names are joined to the "/sys32" folder, so xvid.dll becomes
  // /sys32/xvid.dll.
  void SetUp() override {
    ASSERT_EQ(LoadCodecDatabase(MORVELIN_DATA_DIR), 0);
    test::SetLangText(TextId::kNoPluginVersion, "No version information");
    managers.systemFolder = "/sys32";
  }

  void SetText(RegRoot root, const std::string& key, const std::string& name, const std::string& text) {
    registry.CreateKey(root, key);
    sys::SetText(registry, root, key, name, text);
  }
  // Writes a tag count, plus a cache holding a pair of 32-bit values (the tag, then 0x20) for each
  // tag. The count may claim more tags than the cache holds.
  void CacheTags(const std::string& alias, uint32_t count, std::vector<uint32_t> tags) {
    const std::string key = std::string(sys::kAcmDriverCacheKey) + "\\" + alias;
    registry.CreateKey(RegRoot::LocalMachine, key);
    registry.SetValue(RegRoot::LocalMachine, key, "cFormatTags", sys::RegValue::Dword(count));
    test::Bytes cache;
    for (uint32_t tag : tags) cache.u32(tag).u32(0x20);
    registry.SetValue(RegRoot::LocalMachine, key, "aFormatTagCache", sys::RegValue::Binary(cache.data()));
  }

  // CurrentCodec holds only the entry that the last Get filled in, so it is copied after every
  // call.
  static std::vector<CodecInfo> Gather(CodecKind kind) {
    SystemInfo info;
    std::vector<CodecInfo> out;
    for (int i = 0; info.Get(kind, i) == 0; ++i) out.push_back(CurrentCodec());
    return out;
  }

  test::InventoryEnvironment env;
  sys::MemoryRegistry& registry = env.registry;
  test::TableCodecManagers& managers = env.managers;
};

// xvid.dll has a translation, 0409/04B0, whose table exists, so the codec takes its name, version
// and company from the file. DIVX is marked: it is disabled and its absolute path is kept without
// the ':'. H264's file has no resource, so its company is the no-version text, though its path is
// still built.
TEST_F(SystemInfoTest, VideoCodecsTakeNamesFromTheirFilesAndReadTheMarker) {
  managers.video = {{"XVID", "xvid.dll"}, {"DIVX", ":/opt/divx/divx.dll"}, {"H264", "gone.dll"}};
  managers.versions["/sys32/xvid.dll"] =
      Resource({{0x0409, 0x04B0}}, "040904B0",
               {{"FileDescription", "Xvid MPEG-4 codec"}, {"FileVersion", "1.3.7"}, {"CompanyName", "Xvid team"}});
  // Neither the translated table nor the fallback table: the database name stays.
  managers.versions["/opt/divx/divx.dll"] =
      Resource({{0x0411, 0x04B0}}, "041204B0", {{"FileDescription", "DivX"}, {"CompanyName", "DivX"}});

  const auto video = Gather(CodecKind::Video);
  ASSERT_EQ(video.size(), 3u);
  EXPECT_STREQ(video[0].id, "XVID");
  EXPECT_STREQ(video[0].name, "Xvid MPEG-4 codec");
  EXPECT_STREQ(video[0].version, "1.3.7");
  EXPECT_STREQ(video[0].company, "Xvid team");
  EXPECT_STREQ(video[0].fileName, "/sys32/xvid.dll");
  EXPECT_EQ(video[0].disabled, 0);

  EXPECT_EQ(video[1].disabled, 1);
  EXPECT_STREQ(video[1].fileName, "/opt/divx/divx.dll");
  EXPECT_STREQ(video[1].name, VideoCodecName("DIVX"));
  EXPECT_STREQ(video[1].version, "");
  EXPECT_STREQ(video[1].company, "No company info");

  EXPECT_STREQ(video[2].name, VideoCodecName("H264"));
  EXPECT_STREQ(video[2].company, "No version information");
  EXPECT_STREQ(video[2].fileName, "/sys32/gone.dll");
}

// Trace of the pairing: PCM is listed once, from plugA, with no file, and plugA's other tags pair
// with msacm.a in cache order. "closed" adds nothing, plugB's PCM is skipped and its 0x55 pairs
// with msacm.b, and "nodot" is not taken as an alias. The version packs major, minor and a 16-bit
// build: 0x01160000 gives 1.22.0 and 0x04000001 gives 4.0.1.
TEST_F(SystemInfoTest, AudioListsPcmOnceAndPairsCacheAliasesByTagAndOrder) {
  managers.audio = {
      {0x01160000, "plugA", true, 3, {{1, "PCM"}, {0x55, "MPEG Layer-3"}, {0x2000, "AC-3"}}},
      {0x02000000, "closed", false, 1, {{0x161, "WMA"}}},
      {0x04000001, "plugB", true, 2, {{1, "PCM"}, {0x55, "MP3 too"}}},
      // States three tags but the details of the second cannot be read: the loop ends there.
      {0x00010002, "plugC", true, 3, {{0x11, "IMA ADPCM"}}},
  };
  CacheTags("msacm.a", 3, {1, 0x55, 0x2000});
  CacheTags("msacm.b", 1, {0x55});
  // The cache holds one tag while its count claims nine.
  CacheTags("msacm.c", 9, {0x11});  // counts more than it holds
  CacheTags("nodot", 1, {0x2000});  // not an alias
  SetText(RegRoot::LocalMachine, std::string(sys::kDrivers32Key), "msacm.a", "a.acm");
  SetText(RegRoot::LocalMachine, std::string(sys::kDrivers32Key), "msacm.b", "/usr/lib/b.so");

  const auto audio = Gather(CodecKind::Audio);
  ASSERT_EQ(audio.size(), 5u);
  struct Expected {
    const char* id;
    int32_t tag;
    const char* name;
    const char* version;
    const char* company;
    const char* file;
  };
  const Expected expected[] = {
      {"0x0001", 1, "PCM", "1.22.0", "plugA", ""},
      {"0x0055.a", 0x55, "MPEG Layer-3", "1.22.0", "plugA", "/sys32/a.acm"},
      {"0x2000.a", 0x2000, "AC-3", "1.22.0", "plugA", "/sys32/a.acm"},
      {"0x0055.b", 0x55, "MP3 too", "4.0.1", "plugB", "/usr/lib/b.so"},
      {"0x0011.c", 0x11, "IMA ADPCM", "0.1.2", "plugC", ""},
  };
  for (size_t i = 0; i < audio.size(); ++i) {
    EXPECT_STREQ(audio[i].id, expected[i].id) << i;
    EXPECT_EQ(audio[i].formatTag, expected[i].tag) << i;
    EXPECT_STREQ(audio[i].name, expected[i].name) << i;
    EXPECT_STREQ(audio[i].version, expected[i].version) << i;
    EXPECT_STREQ(audio[i].company, expected[i].company) << i;
    EXPECT_STREQ(audio[i].fileName, expected[i].file) << i;
    EXPECT_EQ(audio[i].disabled, 0) << i;
  }
}

// Monikers without a property bag, a CLSID or a name are skipped, so six monikers give three
// filters. A's marked CLSID disables it, and its file comes from the InprocServer32 key. B has no
// server key, so it gets no file and no company. tee takes its version from its file but keeps its
// moniker name.
TEST_F(SystemInfoTest, FiltersSkipUnreadableMonikersAndReadTheMarkerAndTheirFile) {
  const std::string a = "{AAAAAAAA-0000-0000-0000-000000000001}";
  const std::string b = "{BBBBBBBB-0000-0000-0000-000000000002}";
  managers.filters = {
      {true, ":" + a, "Filter A"},
      {false, b, "no property bag"},
      {true, std::nullopt, "no CLSID"},
      {true, b, std::nullopt},
      {true, b, "Filter B"},
      {true, "tee", "Tee pipe fitting"},  // an id as short as a FourCC: still not named by its file
  };
  SetText(RegRoot::ClassesRoot, sys::InprocServerKey(a), "", "/lib/a.ax");
  SetText(RegRoot::ClassesRoot, sys::InprocServerKey("tee"), "", "/lib/a.ax");
  managers.versions["/lib/a.ax"] =
      Resource({}, "040904E4", {{"FileDescription", "not used"}, {"FileVersion", "6.6"}, {"CompanyName", "A Inc."}});

  const auto filters = Gather(CodecKind::Filter);
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[0].id, a);
  EXPECT_EQ(filters[0].disabled, 1);
  EXPECT_STREQ(filters[0].name, "Filter A");
  EXPECT_STREQ(filters[0].fileName, "/lib/a.ax");
  EXPECT_STREQ(filters[0].version, "6.6");
  EXPECT_STREQ(filters[0].company, "A Inc.");
  EXPECT_EQ(filters[1].id, b);
  EXPECT_EQ(filters[1].disabled, 0);
  EXPECT_STREQ(filters[1].fileName, "");
  EXPECT_STREQ(filters[1].company, "");  // no file, so no version information was asked for
  EXPECT_STREQ(filters[2].name, "Tee pipe fitting");
  EXPECT_STREQ(filters[2].version, "6.6");
}

// When ChDisableDMO is set at the first gathering, the media objects are never asked for, and the
// list stays empty for the rest of the run even after the option is cleared. In a new run the
// object is listed, and its ':'-marked description does not disable it.
TEST_F(SystemInfoTest, MediaObjectsAreNeverDisabledAndCanBeLeftOutForTheRun) {
  managers.objects = {{"{CCCCCCCC-0000-0000-0000-000000000003}", "Media object C"}};
  SetText(RegRoot::ClassesRoot, sys::ClassKey(managers.objects[0].clsid), "", ":Media object C");
  AppSettings().ChDisableDMO = 1;
  EXPECT_TRUE(Gather(CodecKind::Dmo).empty());
  EXPECT_EQ(managers.mediaObjectCalls, 0);
  AppSettings().ChDisableDMO = 0;
  EXPECT_TRUE(Gather(CodecKind::Dmo).empty()) << "skipped at the first gathering: empty for the run";

  ResetInventoryForTests();  // a new run
  const auto objects = Gather(CodecKind::Dmo);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].disabled, 0);
  EXPECT_STREQ(objects[0].name, "Media object C");
}

// The first construction gathers the inventory; later changes to the managers or to the cache go
// unseen. XVID stays the only video codec and stays disabled, and the audio id keeps no alias,
// "0x0055". Indexes out of range return -1.
TEST_F(SystemInfoTest, LaterConstructionsChangeNothing) {
  managers.video = {{"XVID", ":xvid.dll"}};
  managers.audio = {{0x01000000, "plug", true, 1, {{0x55, "MP3"}}}};
  EXPECT_FALSE(InventoryGathered());
  { SystemInfo first; }
  EXPECT_TRUE(InventoryGathered());
  managers.video.push_back({"DIVX", "divx.dll"});
  managers.video[0].driver = "xvid.dll";
  CacheTags("msacm.late", 1, {0x55});
  SystemInfo second;
  EXPECT_EQ(second.VideoCount(), 1);
  EXPECT_EQ(second.GetVideo(0), 0);
  EXPECT_EQ(CurrentCodec().disabled, 1);
  EXPECT_EQ(second.GetAudio(0), 0);
  EXPECT_STREQ(CurrentCodec().id, "0x0055");
  EXPECT_EQ(second.GetVideo(1), -1);
  EXPECT_EQ(second.GetAudio(-1), -1);
  EXPECT_EQ(second.FilterCount(), 0);
  EXPECT_EQ(second.GetDmo(0), -1);
}

// Without codec managers, the inventory still counts as gathered, and every kind has zero entries.
TEST_F(SystemInfoTest, WithoutCodecManagersNothingIsInstalled) {
  sys::SetCodecManagers(nullptr);
  SystemInfo info;
  EXPECT_TRUE(InventoryGathered());
  for (int kind = 0; kind < kCodecKindCount; ++kind) EXPECT_EQ(info.Count(static_cast<CodecKind>(kind)), 0);
}

}  // namespace
}  // namespace mv
