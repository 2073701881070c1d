// What this test program needs in place before GStreamer starts.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
  // A registry of its own, rebuilt from the installed plugins, so no test depends on the user's cache.
  setenv("GST_REGISTRY", MORVELIN_GST_TEST_REGISTRY, 1);
  // GStreamer's own object tracker: the release tests count what a probe made and did not release.
  setenv("GST_TRACERS", "leaks", 1);
  return true;
}();

}  // namespace
