/*
 * Tests how disabling and enabling a codec entry marks its registration with a leading ':' and
 * records the user's choice in the settings. The fixture creates the settings key, installs an
 * in-memory registry as the system registry for each test and removes it again afterwards. Put
 * writes text values and Get reads them back, so each test sets up a registration, calls
 * DisableCodecEntry or EnableCodecEntry, then checks the marked text and what IsVideoCodecDisabled
 * or IsFilterDisabled report. The cases cover repeated calls, entries that were never registered,
 * kinds that cannot be disabled and a store with no settings key.
 */
#include <gtest/gtest.h>

#include "inventory/CodecMarkers.h"
#include "settings/SettingsStore.h"
#include "sys/CodecRegistryKeys.h"
#include "sys/MemoryRegistry.h"
#include "sys/RegistryValueText.h"

namespace mv {
namespace {

using sys::RegRoot;

// One id serves as both the filter instance name and the class key name in the filter tests.
const std::string kId = "{DDDDDDDD-0000-0000-0000-000000000004}";

class CodecMarkersTest : public ::testing::Test {
 protected:
  // The settings key must exist for a choice to be recorded; WithoutSettingsNoChoiceIsKept deletes
  // it to show what happens when it is missing.
  void SetUp() override {
    registry.CreateKey(kSettingsRoot, kSettingsKey);
    sys::SetSystemRegistry(&registry);
  }
  // The registry is a fixture member and is destroyed with the fixture, so the global pointer is
  // cleared here and no later code reaches it.
  void TearDown() override { sys::SetSystemRegistry(nullptr); }

  // Creates the key before writing, so the value has a key to go under even on a fresh registry.
  void Put(RegRoot root, const std::string& key, const std::string& name, const std::string& text) {
    registry.CreateKey(root, key);
    sys::SetText(registry, root, key, name, text);
  }
  std::optional<std::string> Get(RegRoot root, const std::string& key, const std::string& name) const {
    return sys::QueryText(registry, root, key, name);
  }
  // Reads the Drivers32 value that DisableCodecEntry(CodecKind::Video, "XVID") marks and
  // EnableCodecEntry restores.
  std::optional<std::string> VideoDriver() const {
    return Get(RegRoot::LocalMachine, std::string(sys::kDrivers32Key), "vidc.XVID");
  }
  std::optional<std::string> InstanceClsid() const {
    return Get(RegRoot::ClassesRoot, sys::FilterInstanceKey(kId), "CLSID");
  }
  std::optional<std::string> Description() const { return Get(RegRoot::ClassesRoot, sys::ClassKey(kId), ""); }

  sys::MemoryRegistry registry;
};

// Trace: "/usr/lib/xvid.so" becomes ":/usr/lib/xvid.so" on the first disable and stays that way on
// the second. One enable gives back "/usr/lib/xvid.so", and a second enable changes nothing. So a
// video driver carries at most one marker.
TEST_F(CodecMarkersTest, VideoDriverGetsOneMarkerAndLosesIt) {
  Put(RegRoot::LocalMachine, std::string(sys::kDrivers32Key), "vidc.XVID", "/usr/lib/xvid.so");
  DisableCodecEntry(CodecKind::Video, "XVID");
  EXPECT_EQ(VideoDriver(), ":/usr/lib/xvid.so");
  EXPECT_TRUE(IsVideoCodecDisabled("xvid")) << "FourCC handlers are matched without regard to case";
  DisableCodecEntry(CodecKind::Video, "XVID");
  EXPECT_EQ(VideoDriver(), ":/usr/lib/xvid.so") << "a marked driver stays as it is";
  EnableCodecEntry(CodecKind::Video, "XVID");
  EXPECT_EQ(VideoDriver(), "/usr/lib/xvid.so");
  EXPECT_FALSE(IsVideoCodecDisabled("XVID"));
  EnableCodecEntry(CodecKind::Video, "XVID");
  EXPECT_EQ(VideoDriver(), "/usr/lib/xvid.so");
}

// For every kind, an id with no registration behind it creates no key, writes no value and is not
// reported as disabled.
TEST_F(CodecMarkersTest, UnregisteredEntriesWriteNothing) {
  registry.CreateKey(RegRoot::LocalMachine, sys::kDrivers32Key);
  for (CodecKind kind : {CodecKind::Video, CodecKind::Audio, CodecKind::Filter, CodecKind::Dmo}) {
    DisableCodecEntry(kind, "XVID");
    EnableCodecEntry(kind, "XVID");
  }
  EXPECT_TRUE(registry.ValueNames(RegRoot::LocalMachine, sys::kDrivers32Key).empty());
  EXPECT_FALSE(registry.KeyExists(RegRoot::ClassesRoot, sys::ClassKey("XVID")));
  EXPECT_FALSE(registry.KeyExists(RegRoot::ClassesRoot, sys::FilterInstanceKey("XVID")));
  EXPECT_FALSE(IsVideoCodecDisabled("XVID"));
  EXPECT_FALSE(IsFilterDisabled("XVID"));
}

// The instance's CLSID value and the class's description are both marked. The description gains
// one ':' per disable and loses one per enable, so two disables followed by one enable leave
// ":Splitter".
TEST_F(CodecMarkersTest, FilterMarksItsInstanceAndItsClassDescription) {
  Put(RegRoot::ClassesRoot, sys::FilterInstanceKey(kId), "CLSID", kId);
  Put(RegRoot::ClassesRoot, sys::ClassKey(kId), "", "Splitter");
  DisableCodecEntry(CodecKind::Filter, kId);
  EXPECT_EQ(InstanceClsid(), ":" + kId);
  EXPECT_EQ(Description(), ":Splitter");
  EXPECT_TRUE(IsFilterDisabled(kId));
  EnableCodecEntry(CodecKind::Filter, kId);
  EXPECT_EQ(InstanceClsid(), kId);
  EXPECT_EQ(Description(), "Splitter");
  EXPECT_FALSE(IsFilterDisabled(kId));
  // Enabling again leaves a description without a marker as it is.
  EnableCodecEntry(CodecKind::Filter, kId);
  EXPECT_EQ(Description(), "Splitter");
  // The description collects one marker per disable; one enable takes one away.
  DisableCodecEntry(CodecKind::Filter, kId);
  DisableCodecEntry(CodecKind::Filter, kId);
  EXPECT_EQ(Description(), "::Splitter");
  EnableCodecEntry(CodecKind::Filter, kId);
  EXPECT_EQ(Description(), ":Splitter");
}

// With no instance key and a class key that has no default value, no instance key is created. The
// description becomes ":" followed by the id itself.
TEST_F(CodecMarkersTest, FilterWithoutInstanceOrDescriptionChangesWhatIsThere) {
  registry.CreateKey(RegRoot::ClassesRoot, sys::ClassKey(kId));  // no default value
  DisableCodecEntry(CodecKind::Filter, kId);
  EXPECT_FALSE(registry.KeyExists(RegRoot::ClassesRoot, sys::FilterInstanceKey(kId)));
  EXPECT_EQ(Description(), ":" + kId);
}

// Audio codecs and media objects report that they cannot be disabled, and disabling them leaves
// the class description "Resampler" untouched.
TEST_F(CodecMarkersTest, OnlyVideoCodecsAndPlaybackElementsCanBeDisabled) {
  Put(RegRoot::ClassesRoot, sys::ClassKey(kId), "", "Resampler");
  for (CodecKind kind : {CodecKind::Audio, CodecKind::Dmo}) {
    EXPECT_FALSE(CanBeDisabled(kind));
    DisableCodecEntry(kind, kId);
  }
  EXPECT_EQ(Description(), "Resampler");
  EXPECT_TRUE(CanBeDisabled(CodecKind::Video));
  EXPECT_TRUE(CanBeDisabled(CodecKind::Filter));
}

// With the settings key gone, the driver is still marked, but no choice is recorded and the
// settings key is not created again.
TEST_F(CodecMarkersTest, WithoutSettingsNoChoiceIsKept) {
  registry.DeleteKey(kSettingsRoot, kSettingsKey);
  Put(RegRoot::LocalMachine, std::string(sys::kDrivers32Key), "vidc.XVID", "/usr/lib/xvid.so");
  DisableCodecEntry(CodecKind::Video, "XVID");
  EXPECT_EQ(VideoDriver(), ":/usr/lib/xvid.so");
  EXPECT_FALSE(IsVideoCodecDisabled("XVID"));
  EXPECT_FALSE(registry.KeyExists(kSettingsRoot, kSettingsKey));
}

}  // namespace
}  // namespace mv
