#include "settings/ConfigPaths.h"

#include <cstdlib>

namespace mv {

std::string UserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/morvelin";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/morvelin";
  return {};
}

}  // namespace mv
