#pragma once
// The base folders of the XDG Base Directory rules, from the environment at the time of the call.
#include <string>
#include <vector>

namespace mv::sys {

// $XDG_DATA_HOME, or $HOME/.local/share when that is unset, empty or not absolute. Empty when
// neither gives an absolute folder.
std::string DataHome();
// $XDG_CONFIG_HOME, or $HOME/.config; empty as DataHome.
std::string ConfigHome();
// $XDG_DATA_DIRS (absolute entries only), or /usr/local/share and /usr/share when it gives none; in
// order of importance.
std::vector<std::string> DataDirs();

}  // namespace mv::sys
