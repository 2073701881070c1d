/*
 * Loads the first existing candidate module and returns one exported function, leaving a message
 * in reason on every failure.
 */
#include "sys/linux/SharedModule.h"

#include <dlfcn.h>
#include <unistd.h>

namespace mv::sys {

void* LoadModuleEntry(const std::vector<std::string>& candidates, const char* entry, std::string* reason) {
  for (const std::string& path : candidates) {
    // Only a missing file moves the search on; a file that exists but fails to load ends it.
    if (::access(path.c_str(), F_OK) != 0) continue;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* error = ::dlerror();
      *reason = "Cannot load " + path + ": " + (error ? error : "unknown error");
      return nullptr;
    }
    void* function = ::dlsym(module, entry);
    if (!function) *reason = path + " has no function " + entry;
    return function;
  }
  *reason = "Cannot find the module. Searched:";
  for (const std::string& path : candidates) *reason += "\n  " + path;
  return nullptr;
}

}  // namespace mv::sys
