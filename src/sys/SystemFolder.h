#pragma once
// The Windows system folder, where the system's DLLs and drivers live. On Linux that is the system
// folder of the Wine prefix in use ($WINEPREFIX, else ~/.wine), when there is one.
#include <optional>
#include <string>

namespace mv::sys {

// The folder's path (UTF-8, no trailing '/'), or nothing when there is no such folder.
std::optional<std::string> WindowsSystemFolder();

}  // namespace mv::sys
