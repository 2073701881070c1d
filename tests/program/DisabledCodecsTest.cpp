// What disabling on the codecs page does to the analysis: the codec checks and the playback test
// both leave the disabled codec out, on this machine's GStreamer.
#include <gtest/gtest.h>

#include "app/RunEnvironment.h"
#include "core/Analysis.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "support/TestSupport.h"
#include "sys/CodecRegistryKeys.h"
#include "sys/MemoryRegistry.h"
#include "sys/RegistryValueText.h"
#include "ui/FileList.h"
#include "ui/ListAnalysis.h"

namespace mv {
namespace {

using sys::RegRoot;

struct Case {
  const char* disabledDriver;  // data of "vidc.XVID"; nullptr: not registered
  uint16_t videoSupported;
};

TEST(DisabledCodecs, ADisabledVideoCodecStaysUnsupportedThroughThePlaybackTest) {
  for (const Case c : {Case{nullptr, 1}, Case{"libgstlibav.so", 1}, Case{":libgstlibav.so", 0}}) {
    SCOPED_TRACE(c.disabledDriver ? c.disabledDriver : "not registered");
    test::ResetGlobalState();
    sys::MemoryRegistry registry;
    registry.CreateKey(kSettingsRoot, kSettingsKey);
    if (c.disabledDriver) {
      registry.CreateKey(RegRoot::LocalMachine, sys::kDrivers32Key);
      sys::SetText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, "vidc.XVID", c.disabledDriver);
    }
    RunEnvironment environment(MORVELIN_DATA_DIR, &registry);
    AppSettings().ChSilent = 1;  // fast analyse stays off: the playback test runs
    FileList list;
    ListAnalysis(list, environment.Analysis())
        .AnalyseFile(test::Wide(std::string(MORVELIN_DATA_DIR) + "/samples/clip-xvid-mp3.avi"), false);
    ASSERT_EQ(list.RowCount(), 1);
    const MovieInfo& m = *list.Row(0).record;
    EXPECT_EQ(m.videoSupported, c.videoSupported);
    EXPECT_EQ(m.audio[0].supported, 1) << "the audio still plays";
  }
  test::ResetGlobalState();
}

}  // namespace
}  // namespace mv
