// What this test program needs in place before the program's worker starts GStreamer: a plugin
// registry of its own, rebuilt from the installed plugins, so no test depends on the user's cache.
// The workers inherit it.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] { return setenv("GST_REGISTRY", MORVELIN_GST_TEST_REGISTRY, 1) == 0; }();

}  // namespace
