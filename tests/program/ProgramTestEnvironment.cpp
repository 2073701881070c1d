// What this test program needs in place before GStreamer starts: a plugin registry of its own, rebuilt
// from the installed plugins, so no test depends on the user's cache (the framework's workers inherit
// it); and the built program as the framework's worker, this test program being none.
#include <cstdlib>

#include "app/ProgramMediaFramework.h"

namespace {

const bool kEnvironmentSet = [] {
  mv::SetFrameworkWorkerProgram(MORVELIN_BINARY);
  return setenv("GST_REGISTRY", MORVELIN_GST_TEST_REGISTRY, 1) == 0;
}();

}  // namespace
