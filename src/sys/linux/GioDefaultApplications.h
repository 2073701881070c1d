#pragma once
// The application that opens a file type on double-click, as GLib works it out from the XDG folders
// of the environment (the user's and the system's mimeapps.list files, the installed desktop
// entries, the type's parents): asked of GLib's own tool, `gio mime`, in a process of its own, so that
// the answer always reflects the folders as they are now.
#include <optional>
#include <string>
#include <vector>

namespace mv::sys {

// For each type in order: the default application's desktop id ("vlc.desktop"), an empty text when
// the type has none, nullopt when the tool could not be run or gave no answer.
std::vector<std::optional<std::string>> GioDefaultApplications(const std::vector<std::string>& fileTypes);

}  // namespace mv::sys
