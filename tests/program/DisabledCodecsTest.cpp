// What disabling on the codecs page does to the analysis: the codec checks and the playback test
// both leave the disabled codec out, on this machine's GStreamer.
#include <gtest/gtest.h>

#include "app/RunEnvironment.h"
#include "core/Analysis.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "support/TestSupport.h"
#include "sys/MemoryRegistry.h"
#include "list/FileList.h"
#include "list/ListAnalysis.h"

namespace mv {
namespace {

struct Case {
  const char* disabledVideoCodec;  // the user's choice; nullptr: none
  uint16_t videoSupported;
};

TEST(DisabledCodecs, ADisabledVideoCodecStaysUnsupportedThroughThePlaybackTest) {
  for (const Case c : {Case{nullptr, 1}, Case{"H264", 1}, Case{"xvid", 0}}) {
    SCOPED_TRACE(c.disabledVideoCodec ? c.disabledVideoCodec : "none disabled");
    test::ResetGlobalState();
    sys::MemoryRegistry registry;
    registry.CreateKey(kSettingsRoot, kSettingsKey);
    if (c.disabledVideoCodec) {
      const std::string choices = std::string(kSettingsKey) + "\\DisabledVideoCodecs";
      registry.CreateKey(kSettingsRoot, choices);
      registry.SetValue(kSettingsRoot, choices, c.disabledVideoCodec, sys::RegValue::Dword(1));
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
