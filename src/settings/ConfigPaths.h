#pragma once
// Where the user's own files of the program live.
#include <string>

namespace mv {

// $XDG_CONFIG_HOME/morvelin, or ~/.config/morvelin when that is not set (or not an absolute path);
// empty when neither can be found.
std::string UserConfigFolder();

// $XDG_CACHE_HOME/morvelin, or ~/.cache/morvelin, likewise: files the program can make again.
std::string UserCacheFolder();

}  // namespace mv
