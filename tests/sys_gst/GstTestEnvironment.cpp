// What this test program needs in place before GStreamer starts.
#include <cstdlib>

#include "sys/linux/DecoderTable.h"
#include "sys/linux/gst/GstFrameworkModule.h"

namespace {

mv::sys::FrameworkModule* LinkedGStreamer() {
  static mv::sys::gst::GstFrameworkModule module;
  return &module;
}

const bool kEnvironmentSet = [] {
  // A registry of its own, rebuilt from the installed plugins, so no test depends on the user's cache.
  setenv("GST_REGISTRY", MORVELIN_GST_TEST_REGISTRY, 1);
  // GStreamer's own object tracker: the release tests count what a probe made and did not release.
  setenv("GST_TRACERS", "leaks", 1);
  // The decoder table asks the GStreamer linked into this program, not a module.
  mv::sys::DescribeDecodersWith(&LinkedGStreamer);
  return true;
}();

}  // namespace
