// Every GStreamer object a probe makes is released again, on every path. GStreamer's own "leaks"
// tracer (switched on for this test program through GST_TRACERS) lists the objects made and released
// between checkpoints.
// LeakSanitizer cannot see this: the framework's idle streaming
// threads keep pointers to released and leaked objects alike on their stacks.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "support/TestSupport.h"
#include "sys/linux/gst/GstMediaFramework.h"

namespace mv::sys {
namespace {

using namespace std::chrono_literals;

GstTracer* LeaksTracer() {
  GList* tracers = gst_tracing_get_active_tracers();
  GstTracer* found = nullptr;
  for (GList* t = tracers; t; t = t->next) {
    if (!found && G_OBJECT_TYPE_NAME(t->data) == std::string_view("GstLeaksTracer"))
      found = GST_TRACER(gst_object_ref(t->data));
  }
  g_list_free_full(tracers, gst_object_unref);
  return found;
}

// Adds +1 (created) or -1 (released) per object address listed under field.
void Count(const GstStructure* checkpoint, const char* field, int step, std::map<std::string, int>& balance) {
  const GValue* list = gst_structure_get_value(checkpoint, field);
  const guint size = list ? gst_value_list_get_size(list) : 0;
  for (guint i = 0; i < size; ++i) {
    const GstStructure* object = gst_value_get_structure(gst_value_list_get_value(list, i));
    const char* address = object ? gst_structure_get_string(object, "address") : nullptr;
    if (address) balance[address] += step;
  }
}

// Objects that run() made and did not release. run() goes once untracked first, so that what
// GStreamer loads and keeps on first use (plugins, element classes, our caps tables) is not counted.
int ObjectsLeftBy(GstTracer* tracer, const std::function<void()>& run) {
  run();
  g_signal_emit_by_name(tracer, "activity-start-tracking");
  run();
  // The framework's pool threads drop their last reference to a finished task a moment later, so
  // the checkpoints go on for a while until everything made is released.
  std::map<std::string, int> balance;
  int left = 0;
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  do {
    GstStructure* checkpoint = nullptr;
    g_signal_emit_by_name(tracer, "activity-get-checkpoint", &checkpoint);
    Count(checkpoint, "objects-created-list", +1, balance);
    Count(checkpoint, "objects-removed-list", -1, balance);
    gst_structure_free(checkpoint);
    left = 0;
    for (const auto& [address, count] : balance) left += std::max(count, 0);
    if (left > 0) std::this_thread::sleep_for(20ms);
  } while (left > 0 && std::chrono::steady_clock::now() < deadline);
  g_signal_emit_by_name(tracer, "activity-stop-tracking");
  return left;
}

TEST(GstRelease, EveryProbeReleasesWhatItMade) {
  GstMediaFramework media;
  test::TempDir dir;
  const WidePath noise = test::Wide(dir.Write("noise.bin", std::string(2000, '\x7f')));
  const WidePath mp4 = test::Wide(test::FixturePath("probe/h264-aac.mp4"));
  const WidePath avi = test::Wide(test::FixturePath("probe/mpeg4-yamaha-adpcm.avi"));
  ASSERT_TRUE(media.Render(mp4, {}).rendered);  // starts GStreamer, which makes the tracer
  GstTracer* tracer = LeaksTracer();
  if (!tracer) GTEST_SKIP() << "GStreamer's leaks tracer is not active (GST_TRACERS=leaks)";
  RenderOptions instant;
  instant.timeout = 0ms;
  RenderOptions skipH264;
  skipH264.skipDecoder = [](std::string_view factory) { return factory == "avdec_h264"; };

  const struct {
    const char* what;
    std::function<void()> run;
  } paths[] = {
      {"render, played", [&] { media.Render(mp4, {}); }},
      {"render, partly played", [&] { media.Render(avi, {}); }},
      {"render, decoder skipped", [&] { media.Render(mp4, skipH264); }},
      {"render, not recognised", [&] { media.Render(noise, {}); }},
      {"render, timed out", [&] { media.Render(mp4, instant); }},
      {"discover, found", [&] { media.Discover(mp4, 5s); }},
      {"discover, missing decoder", [&] { media.Discover(avi, 5s); }},
      {"discover, not recognised", [&] { media.Discover(noise, 5s); }},
  };
  for (const auto& path : paths) EXPECT_EQ(ObjectsLeftBy(tracer, path.run), 0) << path.what;
  gst_object_unref(tracer);
}

}  // namespace
}  // namespace mv::sys
