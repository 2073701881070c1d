#include "settings/ConfigPaths.h"

#include <cstdlib>

namespace mv {
namespace {

// $<variable>/morvelin, or ~/<fallback>/morvelin when the variable is not set or not absolute.
std::string UserFolder(const char* variable, const char* fallback) {
  const char* base = std::getenv(variable);
  if (base && base[0] == '/') return std::string(base) + "/morvelin";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/" + fallback + "/morvelin";
  return {};
}

}  // namespace

std::string UserConfigFolder() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserCacheFolder() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

}  // namespace mv
