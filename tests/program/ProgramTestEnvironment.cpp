// What this test program needs in place before GStreamer starts: a plugin registry of its own, rebuilt
// from the installed plugins, so no test depends on the user's cache (the framework's workers inherit
// it); the built program as the framework's worker, this test program being none; and the built
// GStreamer module, which the program finds beside itself.
#include <cstdlib>

#include "app/ProgramFrameworkModule.h"
#include "app/ProgramMediaFramework.h"

namespace {

const bool kEnvironmentSet = [] {
  mv::SetFrameworkWorkerProgram(MORVELIN_BINARY);
  mv::SetFrameworkModuleFile(MORVELIN_GSTREAMER_MODULE);
  return setenv("GST_REGISTRY", MORVELIN_GST_TEST_REGISTRY, 1) == 0;
}();

}  // namespace
