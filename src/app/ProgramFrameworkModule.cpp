/*
 * Loads the GStreamer module once per process, from a file named beforehand or else from the
 * program's module candidates. Either the module or the failure reason is kept for all later
 * calls.
 */
#include "app/ProgramFrameworkModule.h"

#include <mutex>

#include "app/ProgramModules.h"
#include "sys/ProgramPath.h"
#include "sys/linux/SharedModule.h"

namespace mv {
namespace {

std::string& ModuleFile() {
  static std::string file;
  return file;
}

}  // namespace

void SetFrameworkModuleFile(std::string path) { ModuleFile() = std::move(path); }

sys::FrameworkModule* ProgramFrameworkModule(std::string* reason) {
  static std::once_flag once;
  static sys::FrameworkModule* module = nullptr;
  static std::string failure;
  // call_once makes concurrent first callers wait for a single load. The override file is read
  // inside it, so naming one after the first call has no effect.
  std::call_once(once, [] {
    const std::vector<std::string> candidates =
        ModuleFile().empty() ? ModuleCandidates(sys::ProgramPath(), sys::kFrameworkModuleFile) : std::vector{ModuleFile()};
    const auto entry = reinterpret_cast<sys::FrameworkModuleEntry>(
        sys::LoadModuleEntry(candidates, sys::kFrameworkModuleEntry, &failure));
    if (entry) module = entry(sys::kFrameworkModuleInterface);
    // An entry that refuses this interface version returns null; every failure then gets the
    // "GStreamer is unavailable: " prefix.
    if (entry && !module) failure = "The GStreamer module was built for another version of the program";
    if (!module) failure = "GStreamer is unavailable: " + failure;
  });
  if (!module && reason) *reason = failure;
  return module;
}

}  // namespace mv
